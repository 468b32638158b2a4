#include "records/calibration.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "model/model_state.h"
#include "model/two_stations.h"
#include "records/file_selection.h"
#include "records/recorded_series.h"
#include "support/scripted_backend.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

const float kTolerance = std::bit_cast<float>(std::uint32_t{0x3727C5AC});

std::uint32_t Bits(Single value) { return std::bit_cast<std::uint32_t>(value.value()); }

struct Record {
  std::vector<float> time;
  std::vector<float> height;
};

// Station data of the worked reach: D = 1000 m, S = 0.1, h1 = 3 m, h2 = 2 m,
// U = 5 m/s. A record made for a true K follows h = h1 (t / (time + t))^(1/K),
// t being what the two-station derivation gives for that K, so that its
// shifted times and heights lie exactly on a line of slope -1/K in log-log.
class CalibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPendingSignals();
    char pattern[] = "/tmp/vardel_calibration_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir = pattern;
    model.D = 1000.0f;
    model.S = 0.1f;
    model.h1 = 3.0f;
    model.h2 = 2.0f;
    model.U = 5.0f;
  }
  void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

  Record PowerLawRecord(float trueK, const std::vector<float>& times) {
    ModelState truth = model;
    truth.K = trueK;
    ComputeTwoStationParameters(truth);
    const long double t = truth.t.value();
    Record record{times, {}};
    for (float time : times) {
      record.height.push_back(static_cast<float>(
          model.h1.value() * std::pow(t / (time + t), 1.0L / trueK)));
    }
    return record;
  }

  void WriteRecord(const Record& record) {
    std::string text;
    char line[64];
    for (std::size_t k = 0; k < record.time.size(); ++k) {
      std::snprintf(line, sizeof line, "%.9g,%.9g\r\n", record.time[k], record.height[k]);
      text += line;
    }
    WriteRecordText(text);
  }
  void WriteRecordText(const std::string& text) {
    std::ofstream(dir + "/record.dat", std::ios::binary) << text;
  }

  // The attempt K, the first derivation, then the calibration with the
  // station-A dialogue answered once.
  CalibrationOutcome Calibrate(float attemptK, int maxPasses = kMaxCalibrationPasses) {
    model.K = attemptK;
    ComputeTwoStationParameters(model);
    keys.TypeLine(dir);
    keys.TypeLine("record.dat");
    keys.TypeLine("corrected.dat");
    CalibrationOutcome outcome = CalibrateK(io, model, files, seriesA, fit, maxPasses);
    EXPECT_EQ(0u, keys.keysLeft());
    channels.CloseChannels({5});
    return outcome;
  }

  std::string CorrectedFile() {
    std::ifstream in(dir + "/corrected.dat", std::ios::binary);
    EXPECT_TRUE(in) << "the output file was not created";
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The lines the settled calibration must write: the recorded time moved by
  // the final t (one rounding), the height as read, "%9.3f %8.3f" being the
  // layout of "#####.### ####.###" for these values.
  std::string ExpectedLines(const Record& record) {
    std::string text;
    char line[64];
    for (std::size_t k = 0; k < record.time.size(); ++k) {
      const float shifted = static_cast<float>(static_cast<long double>(record.time[k]) +
                                               model.t.value());
      std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", shifted, record.height[k]);
      text += line;
    }
    return text;
  }

  // The derived parameters belong to the K the calibration left.
  void ExpectParametersOfK() {
    ModelState again = model;
    ComputeTwoStationParameters(again);
    EXPECT_EQ(Bits(again.t), Bits(model.t));
    EXPECT_EQ(Bits(again.C), Bits(model.C));
  }

  std::string dir;
  testing::ScriptedBackend keys;
  Console console{keys};
  ChannelTable channels;
  ErrorState errors;
  RunIo io{console, channels, errors};
  ModelState model;
  FileSelection files;
  RecordedSeries seriesA;
  LogLogFit fit;
};

// Sixteen times, each 1.6 times the one before, from 10 s to about 3 hours.
const std::vector<float> kWideTimes = {10,  16,  26,   41,   66,   105,  168,  268,
                                       429, 687, 1100, 1759, 2815, 4504, 7206, 11529};

// From the attempt 0.4 the estimates close in on 0.6 by a factor of about
// 0.12 a pass: |Knew - K| is 0.176, 0.021, 0.0024, 2.8e-4, 3.0e-5, then
// 1.7e-6. The sixth pass is the first within the tolerance (the fifth is
// three times above it, the sixth six times below), so six passes it is.
TEST_F(CalibrationTest, PowerLawRecordGivesBackItsK) {
  const Record record = PowerLawRecord(0.6f, kWideTimes);
  WriteRecord(record);
  const CalibrationOutcome outcome = Calibrate(0.4f);
  EXPECT_TRUE(outcome.settled);
  EXPECT_FALSE(outcome.repeating);
  EXPECT_EQ(6, outcome.passes);
  EXPECT_NEAR(0.6f, model.K.value(), kTolerance);
  EXPECT_NEAR(1.0f, fit.r.value(), 1e-5f);
  EXPECT_NEAR(-1.0f / model.K.value(), fit.slope.value(), 1e-4f);
  ExpectParametersOfK();
  ASSERT_EQ(16, seriesA.count);
  EXPECT_EQ(ExpectedLines(record), CorrectedFile());
}

// The same calibration held to five passes stops one short of settling.
TEST_F(CalibrationTest, PassLimitEndsUnsettledWithNothingWritten) {
  WriteRecord(PowerLawRecord(0.6f, kWideTimes));
  const CalibrationOutcome outcome = Calibrate(0.4f, 5);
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
    std::remove((dir + "/corrected.dat").c_str());
    try {
      Calibrate(0.5f);
      ADD_FAILURE() << "the calibration returned";
    } catch (const BasicError& error) {
      EXPECT_EQ(c.error, error.code);
    }
    EXPECT_FALSE(errors.handlerInForce());
    channels.CloseChannels({5});
    EXPECT_EQ("", CorrectedFile());
  }
}

// Ten seconds of record against a t of about 220 s: the shifted times differ
// by under 5 %, the centred sums are mostly rounding, and the estimate jumps
// about 0.6 by some 0.05 a pass until it meets a K it had before.
TEST_F(CalibrationTest, EstimatesThatCycleEndUnsettledWithNothingWritten) {
  WriteRecord(PowerLawRecord(0.6f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const CalibrationOutcome outcome = Calibrate(0.5f);
  std::printf("passes %d\n", outcome.passes);
  EXPECT_FALSE(outcome.settled);
  EXPECT_TRUE(outcome.repeating);
  EXPECT_LT(outcome.passes, kMaxCalibrationPasses);
  ExpectParametersOfK();
  EXPECT_EQ("", CorrectedFile());
}

}  // namespace
}  // namespace vardel
