#include "run/study_member.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/event_hydrograph.h"
#include "engine/failure_cause.h"
#include "engine/failure_text.h"
#include "errors/error_codes.h"
#include "run/event_reader.h"
#include "run/example_event.h"
#include "run/model_residuals.h"
#include "run/record_file.h"
#include "run/run_failure.h"
#include "run/study_failures.h"
#include "run/uncertainty_summary.h"

namespace vardel::run {
namespace {

// The example event and its record, run once as given.
class StudyMemberTest : public ::testing::Test {
 protected:
  void Load(const std::string& study) {
    event_ = ReadEvent(kExampleEvent + study, "event.toml");
    records_.stationA = ReadRecordFile(
        (std::filesystem::path(VARDEL_SOURCE_DIR) / "examples" / "station-a.dat").string());
    plain_ = RunPlain(event_, records_);
  }

  Event event_;
  EventRecords records_;
  PlainRun plain_;
};

// Members drawn with zero errors and the record as read are the plain run,
// bit for bit: the same singles of the model and of every place.
TEST_F(StudyMemberTest, ZeroErrorMemberIsThePlainRun) {
  Load(
      "[uncertainty]\nslope = { sd = 0 }\n\"stations.distance\" = { sd = 0 }\n"
      "\"stations.mean_velocity\" = { sd = \"0 %\" }\n\"stations.a.peak_height\" = { sd = 0 }\n"
      "\"stations.b.peak_height\" = { half_width = 0 }\n");
  const StudyMembers members(event_, records_, plain_);
  const ModelState& m = plain_.model;
  for (std::int64_t i = 0; i < 3; ++i) {
    const MemberResult result = members.Member(i, HydrographPoints::kKept);
    ASSERT_FALSE(result.failure) << ReasonText(*result.failure);
    const float model[] = {m.K.value(), m.H.value(), m.x.value(),
                           m.L.value(), m.t.value(), m.C.value()};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(model[k], result.model[k]) << kModelResults[k];
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(plain_.hydrographs[p].hp, result.places[p].hp) << p;
      EXPECT_EQ(plain_.hydrographs[p].peakTime, result.places[p].peakTime) << p;
    }
    EXPECT_EQ(0, result.places[0].leadTime);
    const double peakTimes[] = {plain_.hydrographs[0].peakTime, plain_.hydrographs[1].peakTime};
    EXPECT_EQ(peakTimes[1] - peakTimes[0], result.places[1].leadTime);
    // Every point of every place's hydrograph, times and heights, in the
    // corrected records' clock, which is the plain run's own.
    for (std::size_t p = 0; p < 2; ++p) {
      const HydrographEntry& entry = event_.hydrographs[p];
      const EventHydrograph own =
          HydrographAt(plain_.model, entry.place, entry.points, {false, false, true});
      ASSERT_EQ(own.time.size(), result.hydrographs[p].time.size());
      for (std::size_t k = 0; k < own.time.size(); ++k) {
        const std::size_t back = own.time.size() - 1 - k;
        EXPECT_EQ(own.time[back], static_cast<float>(result.hydrographs[p].time[k])) << p << k;
        EXPECT_EQ(own.height[back], static_cast<float>(result.hydrographs[p].height[k])) << p << k;
      }
    }
  }
}

// A member's kept hydrographs are in the corrected records' clock: its time
// after its own peak at station A plus the plain run's t, so that its front
// at station A is the plain run's t and its front further down is the
// member's lead time after it. The model's numbers stay the member's own.
TEST_F(StudyMemberTest, KeptHydrographsAreInTheRecordsClock) {
  Load(
      "[uncertainty]\n\"stations.a.peak_height\" = { half_width = \"3 %\" }\n"
      "\"stations.mean_velocity\" = { sd = \"1.5 %\" }\n"
      "record = { resample = \"block\", block = 5 }\n");
  const StudyMembers members(event_, records_, plain_);
  const double plainT = plain_.model.t.value();
  int moved = 0;
  for (std::int64_t i = 0; i < 10; ++i) {
    const MemberResult result = members.Member(i, HydrographPoints::kKept);
    if (result.failure) continue;
    const double ownT = result.model[4];
    moved += ownT != plainT;
    for (std::size_t p = 0; p < 2; ++p) {
      const double front = result.hydrographs[p].time.front();
      EXPECT_NEAR(plainT + result.places[p].peakTime - ownT, front, 1e-4) << i << " " << p;
      EXPECT_NEAR(plainT + result.places[p].leadTime, front, 1e-3) << i << " " << p;
    }
  }
  EXPECT_GT(moved, 5);
}

// An own-parameter event has no record: its members' hydrographs keep their
// time from their own inception.
TEST(StudyMemberOwnTest, OwnParameterHydrographsKeepTheirInception) {
  const Event event = ReadEvent(
      "slope = 0.1\n[model]\nk = 0.5\nc = 10\nh = 2\n[[hydrograph]]\ndistance = 40\n"
      "points = 150\n[uncertainty]\n\"model.h\" = { sd = \"10 %\" }\n",
      "own.toml");
  const EventRecords records;
  const PlainRun plain = RunPlain(event, records);
  const StudyMembers members(event, records, plain);
  for (std::int64_t i = 0; i < 5; ++i) {
    const MemberResult result = members.Member(i, HydrographPoints::kKept);
    ASSERT_FALSE(result.failure) << ReasonText(*result.failure);
    EXPECT_NE(plain.hydrographs[0].peakTime, result.places[0].peakTime) << i;
    EXPECT_EQ(result.places[0].peakTime, result.hydrographs[0].time.front()) << i;
    EXPECT_EQ(result.places[0].peakTime, result.places[0].bandTime) << i;
  }
}

// The model's error is the station-A record's ratio to the plain run's
// hydrograph there: a record 10 % above the model at every time gives
// factors of 1.1, whatever the blocks; the heights before a member's front
// stay 0.
TEST_F(StudyMemberTest, ModelErrorIsTheRecordsRatioToTheModelAtA) {
  Load("[uncertainty]\nslope = { sd = 0.005 }\n");
  const EventHydrograph model =
      HydrographAt(plain_.model, {HydrographPlace::Kind::kStationA, 0}, 150, {false, false, true});
  PlainRun scaled = plain_;
  RecordedSeries& record = scaled.shiftedA;
  record.count = 0;
  // The model's own points from its front on, 10 % higher.
  for (std::size_t i = model.time.size(); i-- > 0 && record.count < 40;) {
    ++record.count;
    record.time[record.count] = model.time[i];
    record.height[record.count] = static_cast<float>(1.1 * model.height[i]);
  }
  const ModelResiduals residuals = ModelResidualsAtA(scaled);
  ASSERT_EQ(40u, residuals.factors.size());
  for (double factor : residuals.factors) EXPECT_NEAR(1.1, factor, 1e-6);
  const ModelError error(residuals, 5, 1);
  const uncertainty::Hydrograph member{{100, 150, 400}, {2, 1, 0.5}};
  const double grid[] = {90, 100, 120, 300};
  std::vector<double> heights = {0, 2, 1.6, 0.7};
  error.Apply(3, member, grid, heights);
  const std::vector<double> expected = {0, 2.2, 1.76, 0.77};
  for (std::size_t g = 0; g < heights.size(); ++g) EXPECT_NEAR(expected[g], heights[g], 1e-5);
}

// The record is resampled from a stream of its own: the inputs a member
// draws are the same with and without it (hp at station A is the drawn h1).
TEST_F(StudyMemberTest, ResamplingTheRecordLeavesTheInputsDrawn) {
  Load("[uncertainty]\n\"stations.a.peak_height\" = { sd = \"3 %\" }\n");
  const Event inputsOnly = event_;
  const StudyMembers plainRecord(inputsOnly, records_, plain_);
  Load(
      "[uncertainty]\n\"stations.a.peak_height\" = { sd = \"3 %\" }\n"
      "record = { resample = \"block\", block = 5 }\n");
  const StudyMembers resampled(event_, records_, plain_);
  int moved = 0;
  for (std::int64_t i = 0; i < 20; ++i) {
    const MemberResult a = plainRecord.Member(i, HydrographPoints::kDropped);
    const MemberResult b = resampled.Member(i, HydrographPoints::kDropped);
    if (a.failure || b.failure) continue;
    EXPECT_EQ(a.places[0].hp, b.places[0].hp) << i;
    EXPECT_NE(static_cast<float>(plain_.model.h1.value()), a.places[0].hp) << i;
    moved += a.model[0] != b.model[0];
  }
  EXPECT_GT(moved, 15);  // and the resampled record moves K
}

// Without a hydrograph at station A the lead times still count from the
// peak at station A (as the example's uncertainty run asks).
TEST_F(StudyMemberTest, LeadTimesCountFromStationAWithoutItsHydrograph) {
  Load("");
  const double leadTime = double(plain_.hydrographs[1].peakTime) - plain_.hydrographs[0].peakTime;
  ASSERT_GT(leadTime, 0);
  const std::string atA = "[[hydrograph]]\nat = \"a\"\npoints = 120\n";
  std::string event = kExampleEvent;
  event.erase(event.find(atA), atA.size());
  event_ = ReadEvent(event + "[uncertainty]\nslope = { sd = 0 }\n", "event.toml");
  plain_ = RunPlain(event_, records_);
  const StudyMembers members(event_, records_, plain_);
  const MemberResult result = members.Member(0, HydrographPoints::kDropped);
  ASSERT_FALSE(result.failure) << ReasonText(*result.failure);
  ASSERT_EQ(1u, result.places.size());
  EXPECT_EQ(leadTime, result.places[0].leadTime);
}

// A record resampled in blocks keeps runs of the residuals of neighbouring
// pairs: of block 5, most neighbours of the resampled record are neighbours
// of the record as read.
TEST_F(StudyMemberTest, RecordIsResampledInBlocksOfTheAskedLength) {
  Load("[uncertainty]\nslope = { sd = 0 }\nrecord = { resample = \"block\", block = 5 }\n");
  const StudyMembers members(event_, records_, plain_);
  const RecordedSeries& shifted = plain_.shiftedA;
  const auto residuals = [&](const RecordedSeries& record) {
    std::vector<double> r;
    for (int k = 1; k <= record.count; ++k) {
      const double fitted = plain_.fit.intercept.value() +
                            plain_.fit.slope.value() * std::log(double(shifted.time[k].value()));
      r.push_back(std::log(double(record.height[k].value())) - fitted);
    }
    return r;
  };
  const std::vector<double> read = residuals(records_.stationA);
  const auto neighbours = [&read](double first, double second) {
    for (std::size_t j = 0; j + 1 < read.size(); ++j) {
      if (std::fabs(read[j] - first) < 1e-5 && std::fabs(read[j + 1] - second) < 1e-5) return true;
    }
    return false;
  };
  const std::size_t pairs = read.size() - 1;
  for (std::int64_t member = 0; member < 5; ++member) {
    const std::vector<double> resampled = residuals(members.MemberRecord(member));
    ASSERT_EQ(read.size(), resampled.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs; ++i) kept += neighbours(resampled[i], resampled[i + 1]);
    EXPECT_GE(kept, pairs - (pairs + 4) / 5) << member;  // all but the joins of the blocks
  }
}

// Failures are counted by their step, place, formula and cause: the
// passes of one step count together, the first derivation apart from one
// with a new estimate of K, and the words of a reason leave out the pass and
// the numbers that the failure's own sentence gives.
TEST(FailureReasonTest, LikeFailuresCountTogether) {
  ModelState model;
  model.K = 0.5f;
  model.h1 = 3;
  model.h2 = 3.2f;
  const RecordedSeries shifted;
  const BasicError fit{kDivisionByZero, 0, "FitLogLog"};
  const BasicError root{kIllegalFunctionCall, 0, "ComputeInitialHeight"};
  const BasicError step{kDivisionByZero, 0, "HeightStep"};
  const ModelFault faults[] = {
      CalibrationFailure(fit, model, shifted, 3),
      CalibrationFailure(fit, model, shifted, 4),
      CalibrationFailure({kOverflow, 0, "FitLogLog"}, model, shifted, 3),
      DerivationFailure(root, model, 0),
      DerivationFailure(root, model, 5),
      DerivationFailure(root, model, 12),
      HydrographFailure(step, model, "station A"),
      HydrographFailure(step, model, "1000 m below station A"),
  };
  std::vector<MemberResult> members(std::size(faults));
  for (std::size_t i = 0; i < members.size(); ++i) members[i].failure = faults[i].point;
  members.push_back({});
  const std::vector<FailureCount> counts = CountFailures(members);
  const std::vector<FailureCount> expected = {
      {"the calibration failed: division by zero in the log-log fit (slope, intercept, r and K = "
       "-1 / slope)",
       2},
      {"the two-station derivation failed with a new estimate of K: square root of a negative "
       "number in H",
       2},
      {"the calibration failed: a result beyond the range of a single (or 0 / 0) in the log-log "
       "fit (slope, intercept, r and K = -1 / slope)",
       1},
      {"the hydrograph at 1000 m below station A failed: division by zero in the height step hp / "
       "((n + 2) H)",
       1},
      {"the hydrograph at station A failed: division by zero in the height step hp / ((n + 2) H)",
       1},
      {"the two-station derivation failed: square root of a negative number in H", 1},
  };
  ASSERT_EQ(expected.size(), counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(expected[i].reason, counts[i].reason) << i;
    EXPECT_EQ(expected[i].runs, counts[i].runs) << i;
  }
  EXPECT_EQ(8, FailedRuns(counts));
  // Each failure's own sentence keeps its pass and its inputs.
  EXPECT_EQ(
      "the calibration failed in pass 4: division by zero in the log-log fit (slope, intercept, "
      "r and K = -1 / slope); the station-A record holds no pairs",
      FailureText(faults[1]));
  EXPECT_EQ(
      "the two-station derivation with the estimate of K of calibration pass 5 failed: square "
      "root of a negative number in H; with 0 < K < 1 the peak_height of station B (3.2 m) must "
      "be below that of station A (3 m)",
      FailureText(faults[4]));
}

TEST(FailureReasonTest, RunsWithoutAFaultHaveTheirOwnReasons) {
  EventEvaluation unsettled;
  unsettled.unsettled = true;
  unsettled.outcome.passes = 9;
  unsettled.outcome.repeating = true;
  EXPECT_EQ("the calibration did not settle: its estimates of K came back to an earlier one",
            ReasonText(ReasonOf(unsettled)));
  unsettled.outcome.repeating = false;
  EXPECT_EQ("the calibration did not settle: its estimates of K still differed after 9 passes",
            ReasonText(ReasonOf(unsettled)));
  // Repeating calibrations count together whatever their passes; those
  // that still differed, by their passes.
  std::vector<MemberResult> members(4);
  const std::pair<bool, int> outcomes[] = {{true, 7}, {true, 12}, {false, 100}, {false, 100}};
  for (std::size_t i = 0; i < members.size(); ++i) {
    EventEvaluation run;
    run.unsettled = true;
    run.outcome.repeating = outcomes[i].first;
    run.outcome.passes = outcomes[i].second;
    members[i].failure = ReasonOf(run);
  }
  const std::vector<FailureCount> counts = CountFailures(members);
  ASSERT_EQ(2u, counts.size());
  EXPECT_EQ(2, counts[0].runs);
  EXPECT_EQ(2, counts[1].runs);
  EXPECT_EQ("a drawn slope was beyond the range of a single",
            ReasonText(UnusableDraw{EventInput::kSlope, true}));
  // An own-parameter event has no calibration: its failure is its own.
  EventEvaluation own;
  own.modelKnown = true;
  ModelState model;
  model.K = 1.1f;
  own.fault =
      HydrographFailure({kIllegalFunctionCall, 0, "ComputePeakAtDistance"}, model, "1000 m");
  EXPECT_EQ(
      "the hydrograph at 1000 m failed: square root of a negative number in the peak relation "
      "(xi = x / L, then hp)",
      ReasonText(ReasonOf(own)));
}

// The members that failed are counted by reason, the most frequent first,
// and left out of every summary, which says over how many it stands.
TEST(UncertaintySummaryTest, FailedMembersAreCountedAndLeftOut) {
  const FailureReason kZeroSlope = UnusableDraw{EventInput::kSlope, false};
  const FailureReason kUnsettled = UnsettledCalibration{true, 9};
  Event event = ReadEvent(kExampleEvent + "[uncertainty]\nlevels = [0.5]\nslope = { sd = 0.01 }\n",
                          "event.toml");
  std::vector<MemberResult> members;
  for (int i = 0; i < 10; ++i) {
    MemberResult member;
    member.model = {0.5 + 0.01 * i, 18, 700, 90, 60, 9};
    member.places = {{3.1, 60, 0}, {1.3, 230, 170}};
    if (i == 2 || i == 5 || i == 7) member.failure = i == 5 ? kUnsettled : kZeroSlope;
    members.push_back(member);
  }
  const UncertaintySummary summary = SummariseUncertainty(event, members);
  EXPECT_EQ(10, summary.members);
  EXPECT_EQ(3, summary.failed);
  ASSERT_EQ(2u, summary.failures.size());
  EXPECT_EQ("a drawn slope was not above 0", summary.failures[0].reason);
  EXPECT_EQ(2, summary.failures[0].runs);
  EXPECT_EQ(7u, summary.model[0].members);
  EXPECT_DOUBLE_EQ(0.54, summary.model[0].median);  // of 0.50, 0.51, 0.53, 0.54, 0.56, 0.58, 0.59
  EXPECT_EQ(7u, summary.places[1].leadTime.members);
  EXPECT_TRUE(summary.bands.empty());

  for (MemberResult& member : members) member.failure = kZeroSlope;
  try {
    SummariseUncertainty(event, members);
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_STREQ(
        "every one of the 10 members of the uncertainty study failed (10: a drawn slope "
        "was not above 0)",
        failure.what());
  }
}

}  // namespace
}  // namespace vardel::run
