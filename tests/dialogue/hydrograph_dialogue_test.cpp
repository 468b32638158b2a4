/*
 * Runs GenerateHydrograph with typed file names and compares the files it writes byte by byte. The
 * model has to be complete first: its parameters are derived, then a target distance gives the
 * peak, and Generate sets the number of points and starts the run. The heights climb in equal
 * steps to the peak, point i of n having the share (i + 2) / (n + 2), which explains the expected
 * values and the division by zero at n = -2.
 */
#include "dialogue/hydrograph_dialogue.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "errors/basic_error.h"
#include "model/peak_height.h"
#include "model/two_stations.h"
#include "support/error_of.h"
#include "support/program_fixture.h"
#include "support/scripted_backend.h"
#include "support/worked_reach.h"
#include "textio/number_template.h"

namespace vardel {
namespace {

class HydrographGeneratorTest : public testing::ProgramFixture {
 protected:
  // The worked reach with K = 0.5, derived.
  void CalibratedReach() {
    // WorkedReach supplies the inputs alone. The tests need the derived values too, so the
    // computation has to follow.
    run.model = testing::WorkedReach(0.5f);
    ComputeTwoStationParameters(run.model);
  }
  // The names are raw keys, each reply closed by "\r": the dimensional file, Y or N for the
  // dimensionless one, and after a yes its name.
  void Generate(std::int16_t n, const char* names) {
    run.model.n = n;
    keys.Type(names);
    GenerateHydrograph(console, channels, run.model, run.table);
  }
};

TEST_F(HydrographGeneratorTest, ThreePointsAtTheFirstStationEndAtItsPeakTime) {
  CalibratedReach();
  TargetFirstStation(run.model);
  Generate(3, "dim.txt\rn\r");
  std::string peakLine = FormatWithTemplate("#####.### ####.###", {run.model.t.value(), 3.0f});
  std::string text = FileText("dim.txt");
  // A line has 9 characters for the time, a blank, 8 for the height and "\r\n", 20 bytes in all.
  // Line k thus starts at byte 20 * (k - 1).
  ASSERT_EQ(3 * 20u, text.size());
  // With a peak of 3 and n = 3 the heights are 3 * 3/5 = 1.8, 3 * 4/5 = 2.4 and 3. Byte 9 is the
  // blank before the height.
  EXPECT_EQ("    1.800\r\n", text.substr(9, 11));
  EXPECT_EQ("    2.400\r\n", text.substr(29, 11));
  // The peak's time is t to within a few units in the last place.
  EXPECT_EQ(peakLine + "\r\n", text.substr(40)) << text;
  EXPECT_FALSE(channels.IsOpen(7));
  EXPECT_FALSE(channels.IsOpen(8));
}

TEST_F(HydrographGeneratorTest, DimensionlessFileIsOpenedFirstAndHoldsTauAndEta) {
  run.model = testing::WorkedOwnParameters();
  ComputeDerivedParameters(run.model);
  run.model.x = 20.0f;
  ComputePeakAtDistance(run.model);
  // A dimensional file that cannot be opened fails after the dimensionless
  // file was created.
  EXPECT_THROW(Generate(2, "no/such/dir.txt\ry\rnondim.txt\r"), BasicError);
  EXPECT_TRUE(std::filesystem::exists(directory / "nondim.txt"));
  channels.CloseAll();  // the end of the run would close it
  Generate(2, "dim.txt\ryes\rnondim.txt\r");
  EXPECT_EQ("    0.192    0.750\r\n    0.000    1.000\r\n", FileText("nondim.txt"));
  // The table rows count from 1, like the points. For n = 2 the first share is 3/4, and the second
  // point is the peak, with eta 1 and tau 0.
  EXPECT_EQ(0.75f, run.table.cells[1][HydrographTable::kEtaColumn].value());
  EXPECT_EQ(0.0f, run.table.cells[2][HydrographTable::kTauColumn].value());
}

TEST_F(HydrographGeneratorTest, HundredFiftyPointsStartAt3Over152OfThePeak) {
  CalibratedReach();
  TargetFirstStation(run.model);
  Generate(150, "big.txt\rn\r");
  std::string text = FileText("big.txt");
  ASSERT_EQ(150 * 20u, text.size());
  char height[16];
  // 3.0 * 3 / 152 is about 0.0592, printed as 0.059. The 3.0 keeps the division from being done in
  // integers.
  std::snprintf(height, sizeof height, "%8.3f", 3.0 * 3 / 152);
  EXPECT_EQ(height, text.substr(10, 8));
}

// Either name, typed as the name of a station record of the run (under any of
// its names), is refused and asked again; the record is never opened.
TEST_F(HydrographGeneratorTest, AStationRecordOfTheRunIsRefusedAsAHydrographFile) {
  CalibratedReach();
  TargetFirstStation(run.model);
  WriteFile("s.dat", "10,1\r\n");
  std::filesystem::create_symlink("s.dat", directory / "l.dat");
  // Registers the record as an input of the run. The refusals below depend on it.
  channels.NoteRunInput("s.dat");
  // The replies s.dat, l.dat and ./s.dat are refused and dim.txt and nd.txt accepted. The "y"
  // between them asks for the dimensionless file.
  Generate(2, "s.dat\rl.dat\rdim.txt\ry\r./s.dat\rnd.txt\r");
  EXPECT_EQ("10,1\r\n", FileText("s.dat"));
  EXPECT_EQ(2 * 20u, FileText("dim.txt").size());
  EXPECT_EQ(2 * 20u, FileText("nd.txt").size());
  const std::string refusal = "That is an input file of this run; enter another name.";
  const std::string dimensional =
      "Enter the output filename for the theoretical hydrograph (dimensional).  ";
  const std::string dimensionless =
      "Enter the output filename for theoretical hydrograph (non dimensional).  ";
  EXPECT_EQ(dimensional + "s.dat", testing::Row(console.screen(), 1));
  EXPECT_EQ(refusal, testing::Row(console.screen(), 2));
  EXPECT_EQ(dimensional + "l.dat", testing::Row(console.screen(), 3));
  EXPECT_EQ(refusal, testing::Row(console.screen(), 4));
  EXPECT_EQ(dimensional + "dim.txt", testing::Row(console.screen(), 5));
  // Row 6 holds the Y/N question, so the second file's prompts start on row 7.
  EXPECT_EQ(dimensionless + "./s.dat", testing::Row(console.screen(), 7));
  EXPECT_EQ(refusal, testing::Row(console.screen(), 8));
  EXPECT_EQ(dimensionless + "nd.txt", testing::Row(console.screen(), 9));
}

TEST_F(HydrographGeneratorTest, CountsBelowOneWriteEmptyFiles) {
  CalibratedReach();
  TargetFirstStation(run.model);
  // n + 2 is 2 and 1 here, so nothing divides by zero, and there are no points to write. The old
  // file is still opened for output and loses its contents.
  for (std::int16_t n : {std::int16_t{0}, std::int16_t{-1}}) {
    SCOPED_TRACE(n);
    WriteFile("old.txt", "old\r\n");
    Generate(n, "old.txt\ry\rold2.txt\r");
    EXPECT_EQ("", FileText("old.txt"));
    EXPECT_TRUE(std::filesystem::exists(directory / "old2.txt"));
  }
}

TEST_F(HydrographGeneratorTest, MinusTwoPointsDivideByZeroBeforeAnyQuestion) {
  CalibratedReach();
  TargetFirstStation(run.model);
  run.model.n = -2;
  // n + 2 is 0, and the blank screen afterwards shows that the division comes before the first
  // prompt. No keys are needed.
  EXPECT_EQ(kDivisionByZero,
            testing::ErrorOf([&] { GenerateHydrograph(console, channels, run.model, run.table); }));
  EXPECT_EQ("", testing::Row(console.screen(), 1));
}

TEST_F(HydrographGeneratorTest, ZeroPeakDividesByZero) {
  CalibratedReach();
  TargetFirstStation(run.model);
  run.model.hp = 0.0f;
  run.model.n = 2;
  // Answers are queued so that an end of input cannot be mistaken for the expected error.
  keys.Type("z.txt\rn\r");
  EXPECT_EQ(kDivisionByZero,
            testing::ErrorOf([&] { GenerateHydrograph(console, channels, run.model, run.table); }));
}

}  // namespace
}  // namespace vardel
