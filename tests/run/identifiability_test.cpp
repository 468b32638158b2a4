#include "run/identifiability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run/event_reader.h"
#include "run/example_event.h"
#include "run/identifiability_report.h"
#include "support/event_text.h"

namespace vardel::run {
namespace {

using testing::MessageOf;

const std::string kEvent = kTwoRecordEvent +
                           "[identifiability]\nfrom = 0.45\nto = 0.75\nsteps = 60\n"
                           "table = \"k.tsv\"\n";

class IdentifiabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    event_ = ReadEvent(kEvent, "event.toml");
    recordA_ = ExampleRecord("a");
    recordB_ = ExampleRecord("b");
  }
  Event event_;
  RecordedSeries recordA_, recordB_;
};

TEST_F(IdentifiabilityTest, TheExampleShowsEachObjectivesMinimumAndTheCalibrationsFixedPoint) {
  const Identifiability study =
      StudyIdentifiability(event_, *event_.identifiability, recordA_, &recordB_);
  ASSERT_EQ(61u, study.rows.size());
  // The fixed point is the calibration's K, and the map contracts there.
  ASSERT_EQ(1u, study.fixedPoints.size());
  EXPECT_NEAR(0.5819, study.fixedPoints[0].K, 5e-5);
  EXPECT_GT(1, std::fabs(study.fixedPoints[0].slope));
  const auto least = [&study](const std::string& what) {
    for (const ObjectiveMinimum& minimum : study.minima) {
      if (minimum.what == what) return minimum.K.value_or(-1);
    }
    return -2.0;
  };
  EXPECT_NEAR(0.550, least("RMSE at station A"), 0.002);
  EXPECT_NEAR(0.535, least("RMSE at station B"), 0.002);
  EXPECT_NEAR(least("RMSE at station A"), least("NSE at station A"), 1e-4);
  // The rows' misfits agree with the searched minimum: none below it.
  for (const IdentifiabilityRow& row : study.rows) {
    ASSERT_TRUE(row.derived && row.nextK && row.b) << row.K << row.error;
    EXPECT_LE(0.0298, row.a.rmse) << row.K;
  }
}

TEST_F(IdentifiabilityTest, TheTableStepsTheDecimalsAsWrittenAndLeavesStationBEmptyWithoutIt) {
  const Identifiability study =
      StudyIdentifiability(event_, *event_.identifiability, recordA_, nullptr);
  const std::string table = IdentifiabilityTable(study);
  EXPECT_TRUE(
      table.starts_with("k\tH_m\tx_m\tC_m^(1-K)/s\tt_s\trmse_a_m\tnse_a\tkge_a\t"
                        "peak_weighted_rmse_a_m\tloglog_next_k\tloglog_residual\t"
                        "rmse_b_m\tnse_b\tkge_b\tnote\n0.45\t"))
      << table.substr(0, 300);
  // 0.455, not the 0.45499998 of a single stepped from 0.45's single.
  EXPECT_NE(std::string::npos, table.find("\n0.455\t")) << table.substr(0, 600);
  EXPECT_NE(std::string::npos, table.find("\t\t\t\t\n0.455\t")) << "station B empty";
  EXPECT_TRUE(table.ends_with("\t\t\t\t\n")) << table.substr(table.size() - 200);
}

TEST(IdentifiabilityReaderTest, EachMistakeIsNamed) {
  const std::string& recorded = kTwoRecordEvent;
  struct Case {
    std::string table;
    std::string message;
  };
  const Case cases[] = {
      {"from = 0.7\nto = 0.5\nsteps = 10\ntable = \"k.tsv\"\n",
       "event.toml:15:6: to in [identifiability] (0.5) must be above from (0.7)"},
      {"from = 0.5\nto = 0.7\nsteps = 0\ntable = \"k.tsv\"\n",
       "event.toml:16:9: steps in [identifiability] must be from 1 to 10000, not 0"},
      {"from = 0.5\nto = 0.7\nsteps = 10\n",
       "event.toml:13:1: missing key 'table' in [identifiability] (the file of the rows, "
       "tab-separated)"},
      {"from = 0\nto = 0.7\nsteps = 10\ntable = \"k.tsv\"\n",
       "event.toml:14:8: from in [identifiability] must be above 0, not 0"},
      {"from = 0.5\nto = 0.7\nstep = 10\ntable = \"k.tsv\"\n",
       "event.toml:16:1: unknown key 'step' in [identifiability]; did you mean 'steps'?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.message, MessageOf(recorded + "[identifiability]\n" + c.table)) << c.table;
  }
  EXPECT_EQ(
      "event.toml:6:1: an [identifiability] table needs a recorded event ([stations]): it sets "
      "the model of each K against the stations' records",
      MessageOf("slope = 0.1\n[model]\nk = 0.5\nc = 10\nh = 2\n[identifiability]\nfrom = 0.5\n"
                "to = 0.7\nsteps = 10\ntable = \"k.tsv\"\n"));
}

}  // namespace
}  // namespace vardel::run
