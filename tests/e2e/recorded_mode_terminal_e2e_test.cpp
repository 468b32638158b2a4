// A full recorded-mode run in a real 80 x 25 terminal, as a user would make
// it: every output file compared byte for byte with the files of the same
// answers given through a pipe, and the numbers that can be known in advance
// checked on their own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"
#include "support/terminal_script.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

Script FullRun() {
  Script steps = {
      Key("press any key to continue", "Enter"),
      Key("PRESS ANY KEY.", "Space"),
      Reply(" Enter 1 or 2", "1"),
  };
  const char* stationPrompts[] = {"2 gaging stations.",
                                  "slope of the channel.",
                                  "peak height at the first station.",
                                  "peak height at the second station.",
                                  "attempt value for K",
                                  "mean velocity in the reach."};
  for (int i = 0; i < 6; ++i) steps.push_back(Reply(stationPrompts[i], kStationData[i]));
  const Script rest = {
      // Pass 1: outa.txt is new and created, which sets the created flag, so the
      // existing outb.txt is appended to after the correction question alone.
      Reply("or else enter the new drive and path.", ""),
      Reply("time, height data. ?", "sta.dat"),
      Reply("(station A).  ?", "outa.txt"),
      Key("else press any key.", "y"),
      Reply("Do you want to generate a hydrograph (Y/N) ?  ?", "Y"),
      Reply("designated distance", "1"),
      Reply("points on the theoretical hydrograph.  ?", "3"),
      Reply("(dimensional).", "first.txt"),
      Reply("non dimensional hydrograph (Y/N)", "y"),
      Reply("(non dimensional).", "firstnd.txt"),
      Reply("(Y/N)?  ?", "Y"),
      Reply("designated distance", "2"),
      Reply("points on the theoretical hydrograph.  ?", "3"),
      Reply("(dimensional).", "second.txt"),
      Reply("non dimensional hydrograph (Y/N)", "n"),
      Reply("(Y/N)?  ?", "y"),
      Reply("designated distance", "3"),
      Reply("you want the hydrograph.  ?", "500"),
      Reply("points on the theoretical hydrograph.  ?", "4"),
      Reply("(dimensional).", "typed.txt"),
      Reply("non dimensional hydrograph (Y/N)", "N"),
      Reply("(Y/N)?  ?", "n"),
      Reply("otherwise enter (N)o.  ?", "yes"),
      Reply("from station B.  ?", "stb.dat"),
      Reply("(station B).  ?", "outb.txt"),
      Key("Press Space bar to RUN program again", "Space"),
      // Pass 2: outa.txt was created in pass 1, so it is appended to at once.
      Reply(" Enter 1 or 2", "1"),
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  for (int i = 0; i < 6; ++i) steps.push_back(Reply(stationPrompts[i], kStationData[i]));
  const Script last = {
      Reply("or else enter the new drive and path.", ""),
      Reply("time, height data. ?", "sta.dat"),
      Reply("(station A).  ?", "outa.txt"),
      Key("else press any key.", "Enter"),
      Reply("Do you want to generate a hydrograph (Y/N) ?  ?", "n"),
      Key("Press Space bar to RUN program again", "q"),
  };
  steps.insert(steps.end(), last.begin(), last.end());
  return steps;
}

void PrepareFiles(const TempDirectory& directory) {
  directory.Write("sta.dat", StationARecord());
  directory.Write("stb.dat", StationBRecord());
  directory.Write("outb.txt", "old line\r\n");
}

const char* const kOutputFiles[] = {"outa.txt",   "outb.txt",  "first.txt",  "firstnd.txt",
                                    "second.txt", "typed.txt", "printer.out"};

TEST(RecordedModeTerminalTest, FullRunWithRestartMatchesThePlainStreamRun) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const Script steps = FullRun();

  TempDirectory expected;
  PrepareFiles(expected);
  PipedResult piped = RunPiped(AnswersAsLines(steps), expected.path(),
                               {{"VARDEL_PRINTER", (expected.path() / "printer.out").string()}});
  ASSERT_EQ(0, piped.status) << piped.errors << piped.output;

  TempDirectory actual;
  PrepareFiles(actual);
  TmuxSession tmux(TmuxOptions()
                       .WorkingDirectory(actual.path())
                       .Environment("VARDEL_PRINTER", (actual.path() / "printer.out").string()));
  ASSERT_NO_FATAL_FAILURE(Play(tmux, steps));
  ASSERT_TRUE(tmux.WaitForRow(12, "                                ALL DONE."));
  EXPECT_EQ(0, tmux.WaitForExit());
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());

  for (const char* name : kOutputFiles) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(actual.Read(name).empty());
    EXPECT_EQ(expected.Read(name), actual.Read(name));
  }
  // What is known without the calibration's numbers: the station-A file has
  // its 12 lines twice (the second pass appended), the station-B file its old
  // line and then 4 lines with the heights as recorded, the printer ten lines.
  EXPECT_EQ(2 * 12 * 20u, actual.Read("outa.txt").size());
  std::string stationB = actual.Read("outb.txt");
  EXPECT_TRUE(stationB.starts_with("old line\r\n"));
  EXPECT_EQ(10 + 4 * 20u, stationB.size());
  EXPECT_NE(std::string::npos, stationB.find("    1.700\r\n"));
  EXPECT_TRUE(actual.Read("first.txt").ends_with("    3.000\r\n"));
  EXPECT_TRUE(actual.Read("second.txt").ends_with("    2.000\r\n"));
  EXPECT_TRUE(actual.Read("printer.out").ends_with("\f\r\n"));
}

}  // namespace
}  // namespace vardel::testing
