// vardel-run's exports as a user meets them: the example writes one file of
// each format and says how much of the event's volume each carries; a place
// where no wave passes is refused with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

class VardelRunExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kExamples / "station-a.dat", directory_.path() / "station-a.dat");
    directory_.Write("export-run.toml", ReadFile(kExamples / "export-run.toml"));
  }
  TempDirectory directory_;
};

TEST_F(VardelRunExportTest, ExampleWritesEachFormatWithItsVolume) {
  const PipedResult run = RunVardelRun({"export-run.toml"}, directory_.path());
  ASSERT_EQ(0, run.status) << run.errors;
  for (const char* name : {"fan-apex.csv", "INFLOW.DAT", "fan-apex.u01-block",
                           "fan-apex-discharge.csv", "fan-apex-hydrograph.txt"}) {
    EXPECT_NE(std::string::npos,
              run.output.find(std::string(name) + ": the hydrograph at 3200 m ("))
        << name << "\n"
        << run.output;
    EXPECT_TRUE(fs::exists(directory_.path() / name)) << name;
  }
  EXPECT_NE(std::string::npos,
            run.output.find("(csv), 2636 steps of 5 s: 8294.63 m3, 99.5 % of the event's "
                            "8336.3 m3\n"))
      << run.output;
  EXPECT_TRUE(directory_.Read("INFLOW.DAT").starts_with("0 1234\nF 0 1234\nH 0 0\n"));
  // One check of the velocity for the five files at one section.
  EXPECT_TRUE(run.output.ends_with(
      "the velocity at 3200 m: the model's 3.2 m/s at the peak discharge of 22.63 m3/s is 0.92 "
      "times the 3.46 m/s of v = 2.1 Q^0.33 S^0.33 (Rickenmann 1999, Natural Hazards 19: "
      "47-77)\n"))
      << run.output;
}

TEST_F(VardelRunExportTest, PlaceInsideTheInitialMassIsRefused) {
  std::string event = ReadFile(kExamples / "export-run.toml");
  event.replace(event.find("distance = 3200 "), 16, "distance = 50   ");
  directory_.Write("export-run.toml", event);
  const PipedResult run = RunVardelRun({"export-run.toml"}, directory_.path());
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: export-run.toml: the export at 50 m: the place is not below the initial "
      "mass (x = 50 m, L = 91.303345 m): an export needs a place where the wave passes, "
      "x > L\n",
      run.errors);
  EXPECT_FALSE(fs::exists(directory_.path() / "fan-apex.csv"));
  EXPECT_FALSE(fs::exists(directory_.path() / "INFLOW.DAT"));
}

}  // namespace
}  // namespace vardel::testing
