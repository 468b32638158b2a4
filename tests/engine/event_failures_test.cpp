// The messages of a study the model cannot complete: the step, the formula
// and the inputs, in the words of the event file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/event_hydrograph.h"
#include "engine/event_model.h"
#include "engine/failure_text.h"
#include "engine/model_failure.h"
#include "support/recorded_data.h"
#include "textio/shortest_decimal.h"

namespace vardel {
namespace {

using testing::PowerLawRecord;
using testing::SeriesOf;

// The worked reach: D = 1000 m, S = 0.1, h1 = 3 m, h2 = 2 m, U = 5 m/s.
RecordedInputs Reach(float h1 = 3, float h2 = 2) { return {0.1f, 1000, 5, 0.5f, h1, h2}; }

const std::vector<float> kTimes = {10, 16, 26, 41, 66, 105, 168, 268, 429, 687};

RecordedSeries GoodRecord() { return SeriesOf(PowerLawRecord(0.6f, kTimes)); }

RecordedSeries RecordWith(int pair, float time, float height) {
  testing::StationRecord record = PowerLawRecord(0.6f, kTimes);
  record.time[static_cast<std::size_t>(pair - 1)] = time;
  record.height[static_cast<std::size_t>(pair - 1)] = height;
  return SeriesOf(record);
}

std::string FailureOf(const std::function<void()>& study) {
  try {
    study();
  } catch (const ModelFailure& failure) {
    return FailureText(failure.fault());
  }
  return "(completed)";
}

ModelState OwnModel(float K) { return OwnParameterModel({0.1f, K, 10, 2}); }

TEST(EventFailuresTest, EachFailureNamesItsStepFormulaAndInputs) {
  struct Case {
    const char* name;
    std::function<void()> study;
    std::string message;
  };
  const Case cases[] = {
      {"peak heights the wrong way round", [] { CalibrateEvent(Reach(2, 3), GoodRecord()); },
       "the two-station derivation failed: square root of a negative number in H; with 0 < K < 1 "
       "the peak_height of station B (3 m) must be below that of station A (2 m)"},
      {"equal peak heights", [] { CalibrateEvent(Reach(3, 3), GoodRecord()); },
       "the two-station derivation failed: division by zero in H; the peak_height of station A "
       "and of station B are both 3 m; they must differ"},
      {"a height of 0", [] { CalibrateEvent(Reach(), RecordWith(2, 16, 0)); },
       "the calibration failed in pass 1: logarithm of a number that is not above 0 in the "
       "logarithms and sums of the log-log fit; pair 2 of the station-A record has the height 0 "
       "m; every height must be above 0"},
      {"a time before the inception", [] { CalibrateEvent(Reach(), RecordWith(1, -1000, 3)); },
       "the calibration failed in pass 1: logarithm of a number that is not above 0 in the "
       "logarithms and sums of the log-log fit; pair 1 of the station-A record is at -763.26215 s "
       "after the shift by t = 236.73785 s; every shifted time must be above 0"},
      {"no pairs", [] { CalibrateEvent(Reach(), RecordedSeries{}); },
       "the calibration failed in pass 1: a result beyond the range of a single (or 0 / 0) in the "
       "log-log fit (slope, intercept, r and K = -1 / slope); the station-A record holds no "
       "pairs"},
      {"K = 1 at a distance",
       [] {
         HydrographAt(OwnModel(1), {HydrographPlace::Kind::kDistance, 40}, 5, {});
       },
       "the hydrograph at 40 m failed: a result beyond the range of a single (or 0 / 0) in the "
       "peak relation (xi = x / L, then hp); with K = 1, b = (1 - K) / (2K) is 0 and the peak "
       "relation has no root at a distance (the stations' own hydrographs need none)"},
      {"K = 2 at the inception, where no flow reaches",
       [] {
         HydrographAt(OwnModel(2), {HydrographPlace::Kind::kDistance, 0}, 5, {});
       },
       "the hydrograph at 0 m failed: upstream of the point of inception: x = 0 m is at or above "
       "it, "
       "and no flow reaches it"},
      {"inside the initial mass",
       [] {
         HydrographAt(OwnModel(2), {HydrographPlace::Kind::kDistance, 10}, 5, {});
       },
       "the hydrograph at 10 m failed: inside the initial mass: x = 10 m is within L = 20 m of the "
       "inception, where the flow is the wedge itself, highest at t = 0 (H x / L = 1 m), and no "
       "wave's peak passes"},
      {"H / S beyond a single",
       [] {
         OwnParameterModel({1e-30f, 0.5f, 10, 1e30f});
       },
       "the derivation of L and uH failed: a result beyond the range of a single (or 0 / 0) in L "
       "= H / S; with S = 1e-30, K = 0.5, C = 10, H = 1e+30 m"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, FailureOf(c.study)) << c.name;
}

// Ten seconds of record against a t of some 220 s: the estimates wander
// until one comes back (the dialogue's calibration tests show the same).
TEST(EventFailuresTest, UnsettledCalibrationSaysWhyWithItsLastEstimates) {
  const CalibratedEvent event =
      CalibrateEvent(Reach(), SeriesOf(PowerLawRecord(0.6f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  ASSERT_FALSE(event.outcome.settled);
  ASSERT_TRUE(event.outcome.repeating);
  ASSERT_EQ(4, event.outcome.estimates);
  const std::string text = UnsettledCalibrationText(event.outcome);
  EXPECT_TRUE(text.starts_with("the calibration did not settle: after " +
                               std::to_string(event.outcome.passes) +
                               " passes the estimate of K came back to a value it had before"))
      << text;
  EXPECT_NE(std::string::npos, text.find("; the last estimates of K: ")) << text;
  EXPECT_TRUE(text.ends_with("; try another attempt_k")) << text;
}

TEST(EventFailuresTest, CalibrationOfOnePassKeepsItsOnlyEstimate) {
  CalibratedEvent event = CalibrateEvent(Reach(), GoodRecord(), 1);
  ASSERT_EQ(1, event.outcome.passes);
  EXPECT_EQ(1, event.outcome.estimates);
  EXPECT_EQ(
      "the calibration did not settle: after 1 pass the estimates of K still differ by "
      "more than the tolerance of 0.00001; the last estimates of K: " +
          ShortestDecimal(event.outcome.lastEstimates[0]) + "; try another attempt_k",
      UnsettledCalibrationText(event.outcome));
}

}  // namespace
}  // namespace vardel
