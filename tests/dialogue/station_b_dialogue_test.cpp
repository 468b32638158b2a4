#include "dialogue/station_b_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "dialogue/file_selection.h"
#include "errors/error_state.h"
#include "model/model_state.h"
#include "records/recorded_series.h"
#include "support/run_io_fixture.h"
#include "support/scripted_backend.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

using testing::Row;

class StationBCorrectionTest : public testing::RunIoTest {
 protected:
  void SetUp() override {
    model.t = 100.0f;
    model.D = 500.0f;
    model.U = 2.0f;
    files.location = scratch.path().string();
  }
  void Correct() { CorrectStationB(io, model, files, seriesB); }
  // Closes channel 5 and gives what the station-B output file holds.
  std::string Output(std::string_view name = "outb.dat") {
    channels.CloseChannels({5});
    return scratch.Read(name);
  }

  testing::TempDirectory scratch;
  testing::CurrentDirectoryScope inScratch{scratch.path()};
  ModelState model;
  FileSelection files;
  RecordedSeries seriesB;
};

TEST_F(StationBCorrectionTest, TimesMoveByTPlusTravelTimeAndHeightsStay) {
  scratch.Write("inb.dat", "30,0.5\r\n45.5,1.25\r\n");
  keys.RecordScreens();
  for (const char* reply : {"Y", "inb.dat", "outb.dat"}) keys.TypeLine(reply);
  Correct();
  // The screen at the last key, before the existence check clears it.
  const Screen& asked = keys.screensAtWaits().back();
  EXPECT_EQ("Enter (Y)es if you would like to correct the data of the", Row(asked, 1));
  EXPECT_EQ("recorded hydrograph at station B with the calculated value of t,", Row(asked, 2));
  EXPECT_EQ("otherwise enter (N)o.  ? Y", Row(asked, 3));
  EXPECT_EQ("Enter the input filename of hydrograph data from station B.  ? inb.dat",
            Row(asked, 4));
  EXPECT_EQ("Enter the output filename for corrected hydrograph data (station B).  ? outb.dat",
            Row(asked, 5));
  ASSERT_EQ(2, seriesB.count);
  EXPECT_EQ(380.0f, seriesB.time[1].value());
  EXPECT_EQ(395.5f, seriesB.time[2].value());
  EXPECT_EQ(1.25f, seriesB.height[2].value());
  EXPECT_TRUE(channels.IsOpen(5));
  EXPECT_EQ("  380.000    0.500\r\n  395.500    1.250\r\n", Output());
}

TEST_F(StationBCorrectionTest, ShiftIsOneExpressionAddedInOrderAndRoundedOnce) {
  constexpr float kTwo24 = 16777216.0f;
  constexpr float kTwo64 = 18446744073709551616.0f;
  struct Case {
    float t, D, expected;  // the recorded time is 1 s
  } cases[] = {
      // 2^24 + 1 + 1 is a single; a stored 2^24 + 1 would have rounded to 2^24.
      {kTwo24, 1.0f, kTwo24 + 2.0f},
      // 1 + 2^64 rounds to 2^64 even in extended precision, so the time is lost.
      {kTwo64, -kTwo64, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    model.t = c.t;
    model.D = c.D;
    model.U = 1.0f;
    scratch.Write("inb.dat", "1,0.5\r\n");
    for (const char* reply : {"Y", "inb.dat", "outb.dat"}) keys.TypeLine(reply);
    Correct();
    EXPECT_EQ(c.expected, seriesB.time[1].value());
    channels.CloseChannels({5});
  }
}

TEST_F(StationBCorrectionTest, OnlyAReplyStartingWithYCorrects) {
  struct Case {
    std::string_view reply;
    bool corrects;
  } cases[] = {{"y", true}, {"yes", true}, {"Y", true}, {"", false}, {"n", false}, {"x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    scratch.Write("inb.dat", "30,0.5\r\n");
    std::remove((scratch.path() / "outb.dat").c_str());
    console.ClearScreen();
    keys.TypeLine(c.reply);
    if (c.corrects) {
      keys.TypeLine("inb.dat");
      keys.TypeLine("outb.dat");
    }
    Correct();
    EXPECT_EQ(0u, keys.keysLeft());
    EXPECT_EQ(c.corrects, scratch.Exists("outb.dat"));
    if (c.corrects) {
      EXPECT_EQ("  380.000    0.500\r\n", Output());
    } else {
      EXPECT_EQ("", Row(console.screen(), 4));  // asked once, nothing more
    }
  }
}

TEST_F(StationBCorrectionTest, ClosesTheStationAOutputAndAppendsAfterItWhenCreated) {
  // Station A created its output new in this run and left it open.
  files.createdFlag = true;
  channels.OpenChannel("outb.dat", 5, OpenMode::kWrite);
  channels.WriteLine(5, "A");
  scratch.Write("inb.dat", "30,0.5\r\n");
  for (const char* reply : {"yes", "inb.dat", "outb.dat"}) keys.TypeLine(reply);
  Correct();
  EXPECT_EQ("A\r\n  380.000    0.500\r\n", Output());
}

TEST_F(StationBCorrectionTest, AFileWithNoPairsLeavesTheOutputUnchanged) {
  scratch.Write("outb.dat", "old\r\n");
  for (std::string_view data : {"", "0,0\r\n30,0.5\r\n"}) {
    SCOPED_TRACE(data);
    scratch.Write("inb.dat", data);
    for (const char* reply : {"Y", "inb.dat", "outb.dat", "A"}) keys.TypeLine(reply);
    Correct();
    EXPECT_EQ(0, seriesB.count);
    EXPECT_EQ("old\r\n", Output());
  }
}

}  // namespace
}  // namespace vardel
