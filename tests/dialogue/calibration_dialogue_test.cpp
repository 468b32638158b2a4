#include "dialogue/calibration_dialogue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/file_selection.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "model/model_state.h"
#include "model/model_test_helpers.h"
#include "model/two_stations.h"
#include "records/recorded_series.h"
#include "support/error_of.h"
#include "support/recorded_data.h"
#include "support/reference_math.h"
#include "support/run_io_fixture.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "support/worked_reach.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

const float kTolerance = std::bit_cast<float>(std::uint32_t{0x3727C5AC});

using testing::ErrorOf;
using testing::PowerLawRecord;
using testing::ReferenceNaturalLog;
using testing::ReferencePower;
using testing::Stored;
using Record = testing::StationRecord;

std::uint32_t Bits(Single value) { return testing::Bits(value.value()); }

// The station data of the worked reach, and records of it made for a true K
// (PowerLawRecord), so that the K the calibration finds is known.
class CalibrationTest : public testing::RunIoTest {
 protected:
  void SetUp() override { ClearPendingSignals(); }

  void WriteRecord(const Record& record) { WriteRecordText(testing::RecordText(record)); }
  void WriteRecordText(const std::string& text) { scratch.Write("record.dat", text); }

  // The attempt K, the first derivation, then the calibration with the
  // station-A dialogue answered once.
  CalibrationOutcome Calibrate(float attemptK, int maxPasses = kMaxCalibrationPasses) {
    model.K = attemptK;
    ComputeTwoStationParameters(model);
    keys.TypeLine(scratch.path().string());
    keys.TypeLine("record.dat");
    keys.TypeLine("corrected.dat");
    CalibrationOutcome outcome = CalibrateK(io, model, files, seriesA, fit, maxPasses);
    EXPECT_EQ(0u, keys.keysLeft());
    channels.CloseChannels({5});
    return outcome;
  }

  std::string CorrectedFile() {
    EXPECT_TRUE(scratch.Exists("corrected.dat")) << "the output file was not created";
    return scratch.Read("corrected.dat");
  }

  // The lines the settled calibration must write: the recorded time moved by
  // the final t (one rounding), the height as read, "%9.3f %8.3f" being the
  // layout of "#####.### ####.###" for these values.
  std::string ExpectedLines(const Record& record) {
    std::string text;
    char line[64];
    for (std::size_t k = 0; k < record.time.size(); ++k) {
      const float shifted =
          static_cast<float>(static_cast<long double>(record.time[k]) + model.t.value());
      std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", shifted, record.height[k]);
      text += line;
    }
    return text;
  }

  // The fit of a pass with the current t, written out: every sum and every
  // logarithm stored as a single, the means built term by term, the squares
  // and the root of r taken as powers (an even power of a negative base is
  // that of its magnitude).
  void ExpectFitOfThePass(const Record& record) {
    const long double n = static_cast<long double>(record.time.size());
    long double Sxy = 0, Sx = 0, Sy = 0, Mx = 0, My = 0, Sxx = 0, Syy = 0;
    for (std::size_t k = 0; k < record.time.size(); ++k) {
      const long double shifted =
          Stored(static_cast<long double>(record.time[k]) + model.t.value());
      const long double x = Stored(ReferenceNaturalLog(shifted));
      const long double y = Stored(ReferenceNaturalLog(record.height[k]));
      Sxy = Stored(Sxy + x * y);
      Sx = Stored(Sx + x);
      Sy = Stored(Sy + y);
      Mx = Stored(Mx + x / n);
      My = Stored(My + y / n);
      Sxx = Stored(Sxx + ReferencePower(x, 2));
      Syy = Stored(Syy + ReferencePower(std::fabs(y), 2));  // heights below 1 m: y < 0
    }
    const long double Cxy = Stored(Sxy - Sx * My);
    const long double Cxx = Stored(Sxx - Sx * Mx);
    const long double Cyy = Stored(Syy - Sy * My);
    const long double slope = Stored(Cxy / Cxx);
    EXPECT_EQ(static_cast<float>(slope), fit.slope.value());
    EXPECT_EQ(Stored(My - slope * Mx), fit.intercept.value());
    EXPECT_EQ(Stored(std::fabs(Cxy / ReferencePower(Cxx * Cyy, 0.5L))), fit.r.value());
  }

  // The derived parameters belong to the K the calibration left.
  void ExpectParametersOfK() {
    ModelState again = model;
    ComputeTwoStationParameters(again);
    EXPECT_EQ(Bits(again.t), Bits(model.t));
    EXPECT_EQ(Bits(again.C), Bits(model.C));
  }

  testing::TempDirectory scratch;
  ModelState model = testing::WorkedReach();  // K: the attempt of each calibration
  FileSelection files;
  RecordedSeries seriesA;
  LogLogFit fit;
};

// Fifteen times, each 1.6 times the one before, from 10 s to 2 hours (a
// count that is not a power of two, so that x / count rounds).
const std::vector<float> kWideTimes = {10,  16,  26,   41,   66,   105,  168, 268,
                                       429, 687, 1100, 1759, 2815, 4504, 7206};

// From the attempt 0.45 the estimates close in on 0.6 by a factor of about
// 0.13 a pass: |Knew - K| is 0.13, 0.017, 0.0022, 2.9e-4, 3.7e-5, then
// 4.1e-6. The sixth pass is the first within the tolerance, and neither
// neighbour is near it (the fifth is 3.7 times above, the sixth 2.5 times
// below), so six passes it is. The settled K is 4e-6 below 0.6.
TEST_F(CalibrationTest, PowerLawRecordGivesBackItsK) {
  const Record record = PowerLawRecord(0.6f, kWideTimes);
  WriteRecord(record);
  const CalibrationOutcome outcome = Calibrate(0.45f);
  EXPECT_TRUE(outcome.settled);
  EXPECT_FALSE(outcome.repeating);
  EXPECT_EQ(6, outcome.passes);
  EXPECT_NEAR(0.6f, model.K.value(), kTolerance);
  EXPECT_NEAR(1.0f, fit.r.value(), 1e-5f);
  EXPECT_NEAR(-1.0f / model.K.value(), fit.slope.value(), 1e-4f);
  ExpectParametersOfK();
  ASSERT_EQ(15, seriesA.count);
  EXPECT_EQ(ExpectedLines(record), CorrectedFile());
}

// The same calibration held to five passes stops one short of settling.
TEST_F(CalibrationTest, PassLimitEndsUnsettledWithNothingWritten) {
  WriteRecord(PowerLawRecord(0.6f, kWideTimes));
  const CalibrationOutcome outcome = Calibrate(0.45f, 5);
  EXPECT_FALSE(outcome.settled);
  EXPECT_FALSE(outcome.repeating);
  EXPECT_EQ(5, outcome.passes);
  ExpectParametersOfK();
  EXPECT_EQ("", CorrectedFile());
}

TEST_F(CalibrationTest, AttemptWithinToleranceIsKeptAfterOnePass) {
  const Record record = PowerLawRecord(0.6f, kWideTimes);
  WriteRecord(record);
  const CalibrationOutcome outcome = Calibrate(0.6f);
  EXPECT_TRUE(outcome.settled);
  EXPECT_EQ(1, outcome.passes);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(0.6f), Bits(model.K));
  // The estimate of that pass differs from the attempt and is dropped.
  const float Knew = static_cast<float>(-1.0L / fit.slope.value());
  EXPECT_NE(0.6f, Knew);
  EXPECT_NEAR(0.6f, Knew, kTolerance);
  EXPECT_EQ(ExpectedLines(record), CorrectedFile());
  ExpectFitOfThePass(record);
}

TEST_F(CalibrationTest, RecordWithoutALineIsAnUntrappedError) {
  struct Case {
    const char* name;
    const char* text;
    int error;
  };
  const Case cases[] = {
      {"no pairs: 0 / 0", "", kOverflow},
      {"a height of 0: its logarithm", "10,1\r\n20,0\r\n30,0.5\r\n", kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecordText(c.text);
    std::filesystem::remove(scratch.path() / "corrected.dat");
    EXPECT_EQ(c.error, ErrorOf([&] { Calibrate(0.5f); }));
    EXPECT_FALSE(errors.handlerInForce());
    channels.CloseChannels({5});
    EXPECT_EQ("", CorrectedFile());
  }
}

// Ten seconds of record against a t of about 220 s: the shifted times differ
// by under 5 %, the centred sums are mostly rounding, and the estimate
// wanders between about 0.55 and 0.63 (some 0.01 a pass) until, at pass 196
// here, it meets a K that an earlier pass used. One pass fewer allowed shows
// that no earlier estimate was taken for a repeat.
TEST_F(CalibrationTest, EstimatesThatCycleEndUnsettledWithNothingWritten) {
  WriteRecord(PowerLawRecord(0.6f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const CalibrationOutcome outcome = Calibrate(0.5f);
  EXPECT_FALSE(outcome.settled);
  EXPECT_TRUE(outcome.repeating);
  EXPECT_GT(outcome.passes, 2);
  EXPECT_LT(outcome.passes, kMaxCalibrationPasses);
  ExpectParametersOfK();
  EXPECT_EQ("", CorrectedFile());

  std::filesystem::remove(scratch.path() / "corrected.dat");
  const CalibrationOutcome shorter = Calibrate(0.5f, outcome.passes - 1);
  EXPECT_FALSE(shorter.settled);
  EXPECT_FALSE(shorter.repeating);
  EXPECT_EQ(outcome.passes - 1, shorter.passes);
}

}  // namespace
}  // namespace vardel
