// Acceptance runs in a real 80 x 25 terminal, each also given through a pipe
// where the transcript has something to show. With the other end-to-end tests
// every text of the program is shown in tmux at least once, and every way it
// ends is taken:
//
//   text or ending                                  tmux test
//   title, warning, menu, "Redo from start"         frame_e2e_test
//   "ALL DONE.", three bells               (0)      frame_e2e_test
//   "*Break*", "Hit any key to return to system"    frame_e2e_test, own_mode_terminal (0)
//   the small-terminal notice                       frame_e2e_test
//   untrapped "... in line No line number ..."      own_mode_terminal (255)
//   own mode: parameter prompts, draw question,
//     "Input must be less than or equal to 150."    here: OwnModeRun
//   own mode: points, distance, file names,
//     another hydrograph                            own_mode_terminal, here
//   recorded mode: station data, file names, printer
//     question, hydrograph and location menus,
//     station-B question, restart line              recorded_mode_terminal, here
//   "Overflow", "Type mismatch"                     here: RecordedRunOverExistingFiles
//   working-directory screen, [RETURN] reversed     here: RecordedRunOverExistingFiles
//   " already exits.", the existing-file question
//     at station A (whole reply) and B ("? ")       here: RecordedRunOverExistingFiles
//   the results screen                              here: RecordedRunOverExistingFiles
//   points 151 and 0 in the recorded mode           here: RecordedRunOverExistingFiles
//   "K did not settle: ..." and its lines           here: UnsettledCalibration
//   "ERROR DETECTED." report                (0)     here: FatalReport (pipe: recorded_mode_pipe)
//   end of piped input                      (1)     pipe only: pipe_e2e_test
//   SIGTERM                               (143)     terminal_signals (pipe: recorded_mode_pipe)
//   SIGHUP                                (129)     terminal_signals; with an open file:
//                                                   terminal_behaviour_e2e_test (and pipe)
//
// Not shown in tmux: "File not found ..." of a missing station-A file (pipe:
// recorded_mode_pipe; the same report as the one above), and the unsettled
// calibration's "still differ by more than the tolerance" lines, which need
// 10000 passes that neither settle nor repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"
#include "support/terminal_script.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

const Script kToTheMenu = {Key("press any key to continue", "Enter"),
                           Key("to continue with the program PRESS ANY KEY.", "Space")};

Script StationData(const char* attemptK = "0.6") {
  return {Reply(" Enter 1 or 2                           ", "1"),
          Reply("Enter the Distance between the 2 gaging stations.  ", "1000"),
          Reply("Enter the slope of the channel.  ", "0.1"),
          Reply("Enter the peak height at the first station.  ", "3"),
          Reply("Enter the peak height at the second station.  ", "2"),
          Reply("Enter an attempt value for K (exponent of the hydraulic radius).  ", attemptK),
          Reply("Enter the mean velocity in the reach.   ", "5")};
}

// Every text of the dialogue stands in the transcript, in the dialogue's order.
void ExpectInTranscript(const std::string& transcript, const Script& steps) {
  std::size_t from = 0;
  for (const ScriptStep& step : steps) {
    std::size_t at = transcript.find(step.shown, from);
    ASSERT_NE(std::string::npos, at)
        << "not in the transcript after offset " << from << ": \"" << step.shown << "\"\n"
        << transcript;
    from = at + step.shown.size();
  }
}

bool Reversed(const TmuxSession& tmux, int row, int first, int last) {
  const std::vector<std::vector<CellStyle>> styles = tmux.Styles();
  for (int column = first; column <= last; ++column)
    if (!styles[row - 1][column - 1].LooksReversed()) return false;
  return true;
}

// "<full name> already exits." on row 2 in reverse video, nothing after it.
void ExpectAlreadyExistsReversed(const TmuxSession& tmux) {
  const std::string row = tmux.Row(2);
  const int end = static_cast<int>(row.find(" already exits.")) + 15;
  EXPECT_TRUE(Reversed(tmux, 2, 1, end)) << tmux.Dump();
  EXPECT_FALSE(Reversed(tmux, 2, end + 1, end + 1));
}

class AcceptanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  TmuxSession Start(const TempDirectory& directory) {
    return TmuxSession(TmuxOptions().WorkingDirectory(directory.path()));
  }
};

TEST_F(AcceptanceTest, RecordedRunOverExistingFiles) {
  const auto prepare = [](const TempDirectory& directory) {
    directory.Write("sta.dat", StationARecord());
    directory.Write("stb.dat", StationBRecord());
    directory.Write("outa.txt", "old a\r\n");
    directory.Write("outb.txt", "old b\r\n");
  };
  const std::string existingQuestion =
      "Enter Y = Overwrite, A = Append, or else N to enter a different name. ";
  const Script stationData = {
      Reply(" Enter 1 or 2                           ", "1"),
      Reply("Enter the Distance between the 2 gaging stations.  ", "1e39"),
      Shows("Overflow"),
      Reply("Redo from start", "1000"),
      Reply("Enter the slope of the channel.  ", "1.5%"),
      Shows("Type mismatch"),
      Reply("Redo from start", "0.1"),
      Reply("Enter the peak height at the first station.  ", "3"),
      Reply("Enter the peak height at the second station.  ", "2"),
      Reply("Enter an attempt value for K (exponent of the hydraulic radius).  ", "0.6"),
      Reply("Enter the mean velocity in the reach.   ", "5")};
  const Script location = {
      Shows("The current drive and working directory are "),
      Shows("This will be the location of your input and output files.", 2),
      Shows("Press [RETURN] to accept the current drive and working directory,", 3),
      Checked(ReplyAtRow(4, "or else enter the new drive and path. ", ""),
              [](const TmuxSession& tmux) {
                EXPECT_TRUE(Reversed(tmux, 3, 7, 14)) << tmux.Dump();  // [RETURN]
                EXPECT_FALSE(Reversed(tmux, 3, 6, 6));
                EXPECT_FALSE(Reversed(tmux, 3, 15, 15));
              })};
  // Station A takes the whole reply: "x" is asked again, "N" asks for the name again.
  const Script stationA = {
      Reply("Enter the name of the input file with time, height data. ? ", "sta.dat"),
      Reply("Enter the output filename for corrected hydrograph data (station A).  ? ", "outa.txt"),
      Shows("/outa.txt already exits."),
      Checked(ReplyAtRow(3, existingQuestion, "x"), ExpectAlreadyExistsReversed),
      ReplyAtRow(4, existingQuestion, "N"),
      Reply("Enter the output filename for corrected hydrograph data (station A).  ? ", "outa.txt"),
      Shows("/outa.txt already exits."),
      ReplyAtRow(3, existingQuestion, "Y")};
  const Script results = {
      Shows("Intercept is:                  12.036     ", 1),
      Shows("Correlation coefficient (r):    1.000   ", 2),
      Shows("  Mean      Peak      Peak", 5),
      Shows(" Reach    Station   Station     x       H       L      t        k      C", 8),
      Shows("  (m)       (m)       (m)      (m)     (m)     (m)    (s) ", 9),
      Shows(std::string(74, '-'), 10),
      Key("Enter (Y)es to send screen to printer (LPT1) else press any key.  ", "n")};
  const Script hydrograph = {
      Reply("Do you want to generate a hydrograph (Y/N) ?  ? ", "Y"),
      Shows("Enter 1 to calculate theoretical hydrograph at the first station.  ", 1),
      Shows("Enter 2 to calculate theoretical hydrograph at the second station.  ", 2),
      Shows("Enter 3 to calculate theoretical hydrograph at a designated distance", 3),
      ReplyAtRow(4, "        from the theoretical point of inception of the debris flow.         ",
                 "1"),
      ReplyAtRow(1, "Enter the number of points on the theoretical hydrograph.  ? ", "151"),
      ReplyAtRow(2, "Input must be less than or equal to 150.", "0"),
      // 0 is asked again with no message.
      ReplyAtRow(4, "Enter the number of points on the theoretical hydrograph.  ? ", "3"),
      Reply("Enter the output filename for the theoretical hydrograph (dimensional).  ",
            "first.txt"),
      Reply("Do you also want to generate a non dimensional hydrograph (Y/N)  ", "n"),
      Reply("Would you like to compute another theoretical hydrograph (Y/N)?  ? ", "N")};
  // Station B looks at the first letter: "append" appends.
  const Script stationB = {
      Shows("Enter (Y)es if you would like to correct the data of the ", 1),
      Shows("recorded hydrograph at station B with the calculated value of t,", 2),
      Reply("otherwise enter (N)o.  ? ", "y"),
      Reply("Enter the input filename of hydrograph data from station B.  ? ", "stb.dat"),
      Reply("Enter the output filename for corrected hydrograph data (station B).  ? ", "outb.txt"),
      Shows("/outb.txt already exits."),
      Checked(ReplyAtRow(3, existingQuestion + "? ", "append"), ExpectAlreadyExistsReversed),
      Key("Press Space bar to RUN program again, or any other key to EXIT.", "q"),
      Shows("                ALL DONE.                 ")};

  TempDirectory terminalRun;
  prepare(terminalRun);
  TmuxSession tmux = Start(terminalRun);
  ASSERT_NO_FATAL_FAILURE(
      Play(tmux, kToTheMenu + stationData + location + stationA + results + hydrograph + stationB));
  EXPECT_EQ(0, tmux.WaitForExit());

  const std::string corrected = terminalRun.Read("outa.txt");
  EXPECT_EQ(12 * 20u, corrected.size());  // overwritten: the old line is gone
  EXPECT_TRUE(corrected.starts_with("  236.")) << corrected;
  const std::string stationBFile = terminalRun.Read("outb.txt");
  EXPECT_TRUE(stationBFile.starts_with("old b\r\n"));
  EXPECT_EQ(7 + 4 * 20u, stationBFile.size());

  const Script all =
      kToTheMenu + stationData + location + stationA + results + hydrograph + stationB;
  TempDirectory pipedRun;
  prepare(pipedRun);
  const PipedResult piped = RunPiped(AnswersAsLines(all), pipedRun.path());
  EXPECT_EQ(0, piped.status) << piped.errors;
  ExpectInTranscript(piped.output, all);
  EXPECT_NE(std::string::npos,
            piped.output.find("Enter the number of points on the theoretical hydrograph.  ? 151\n"
                              "Input must be less than or equal to 150.\n"
                              "Enter the number of points on the theoretical hydrograph.  ? 0\n"
                              "Enter the number of points on the theoretical hydrograph.  ? 3\n"));
  for (const char* name : {"outa.txt", "outb.txt", "first.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(terminalRun.Read(name), pipedRun.Read(name));
  }
}

TEST_F(AcceptanceTest, OwnModeRun) {
  const Script own = {
      Reply(" Enter 1 or 2                           ", "2"),
      ReplyAtRow(16, "Enter the slope of the channel.  ", "0.1"),
      ReplyAtRow(17, "Enter K (exponent of the hydraulic radius).  ", "0.5"),
      ReplyAtRow(18, "Enter the coefficient C.  ", "10"),
      ReplyAtRow(19, "Enter the height, H, of the initial debris mass.  ", "2"),
      Shows(" Do you want to draw an hydrograph at a certain distance from the  ", 20),
      ReplyAtRow(21, " theoretical point of inception of the debris flow (Y/N) ?  ", "maybe"),
      // A refused reply shows both lines again.
      Shows(" Do you want to draw an hydrograph at a certain distance from the  ", 22),
      ReplyAtRow(23, " theoretical point of inception of the debris flow (Y/N) ?  ", "Y"),
      ReplyAtRow(24, "Enter the number of points of the hydrograph.  ", "151"),
      Shows("Input must be less than or equal to 150."),
      Reply("Enter the number of points of the hydrograph.  ", "2"),
      Reply("Enter the distance at which you want the hydrograph.  ", "20"),
      Reply("Enter the output filename for the theoretical hydrograph (dimensional).  ", "dim.txt"),
      Reply("Do you also want to generate a non dimensional hydrograph (Y/N)  ", "y"),
      Reply("Enter the output filename for theoretical hydrograph (non dimensional).  ", "nd.txt"),
      Reply("Would you like to compute another theoretical hydrograph (Y/N).  ", "N"),
      Shows("                ALL DONE.                 ")};
  TempDirectory terminalRun;
  TmuxSession tmux = Start(terminalRun);
  ASSERT_NO_FATAL_FAILURE(Play(tmux, kToTheMenu + own));
  EXPECT_EQ(0, tmux.WaitForExit());
  EXPECT_EQ("    0.861    1.500\r\n    0.000    2.000\r\n", terminalRun.Read("dim.txt"));

  TempDirectory pipedRun;
  const PipedResult piped = RunPiped(AnswersAsLines(kToTheMenu + own), pipedRun.path());
  EXPECT_EQ(0, piped.status) << piped.errors;
  ExpectInTranscript(piped.output, kToTheMenu + own);
  EXPECT_NE(std::string::npos,
            piped.output.find("Enter the number of points of the hydrograph.  151\n"
                              "Input must be less than or equal to 150.\n"
                              "Enter the number of points of the hydrograph.  2\n"));
  for (const char* name : {"dim.txt", "nd.txt"})
    EXPECT_EQ(terminalRun.Read(name), pipedRun.Read(name));
}

// A short record far from the peak: the estimates of K come back to a value
// they had, so the calibration cannot settle and writes nothing.
std::string CyclingRecord() {
  return RecordText(PowerLawRecord(0.6f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(AcceptanceTest, UnsettledCalibration) {
  const Script run =
      kToTheMenu + StationData("0.5") +
      Script{Reply("or else enter the new drive and path. ", ""),
             Reply("Enter the name of the input file with time, height data. ? ", "cycle.dat"),
             Reply("Enter the output filename for corrected hydrograph data (station A).  ? ",
                   "outa.txt"),
             Shows(" passes the estimate of K came back to a value it had"),
             Shows("before, so further passes would only repeat themselves.", 2),
             Shows("Nothing was written to the corrected data file of station A.", 3),
             Checked(Shows("Try again with another attempt value for K.", 4),
                     [](const TmuxSession& tmux) {
                       EXPECT_TRUE(tmux.Row(1).starts_with("K did not settle: after "))
                           << tmux.Dump();
                     }),
             Key("Press Space bar to RUN program again, or any other key to EXIT.", "Enter"),
             Shows("                ALL DONE.                 ")};
  TempDirectory terminalRun;
  terminalRun.Write("cycle.dat", CyclingRecord());
  TmuxSession tmux = Start(terminalRun);
  ASSERT_NO_FATAL_FAILURE(Play(tmux, run));
  EXPECT_EQ(0, tmux.WaitForExit());
  EXPECT_TRUE(std::filesystem::exists(terminalRun.path() / "outa.txt"));
  EXPECT_EQ("", terminalRun.Read("outa.txt"));

  TempDirectory pipedRun;
  pipedRun.Write("cycle.dat", CyclingRecord());
  const PipedResult piped = RunPiped(AnswersAsLines(run), pipedRun.path());
  EXPECT_EQ(0, piped.status) << piped.errors;
  ExpectInTranscript(piped.output, run);
  EXPECT_NE(std::string::npos, piped.output.find("\nK did not settle: after "));
}

TEST_F(AcceptanceTest, FatalReport) {
  TempDirectory directory;
  directory.Write("big.dat", StationARecord(101));
  TmuxSession tmux = Start(directory);
  ASSERT_NO_FATAL_FAILURE(Play(
      tmux,
      kToTheMenu + StationData() +
          Script{Reply("or else enter the new drive and path. ", ""),
                 Reply("Enter the name of the input file with time, height data. ? ", "big.dat"),
                 Reply("Enter the output filename for corrected hydrograph data (station A).  ? ",
                       "outa.txt")}));
  // The report ends the run at once: no key wait.
  EXPECT_EQ(0, tmux.WaitForExit());
  ASSERT_TRUE(tmux.WaitForText("Debug and restart program."));
  const std::vector<std::string> screen = tmux.Screen();
  const auto report = std::find_if(screen.begin(), screen.end(), [](const std::string& row) {
    return row.starts_with("ERROR DETECTED.   9 ");
  });
  ASSERT_GE(screen.end() - report, 3) << tmux.Dump();
  EXPECT_TRUE(report[1].starts_with("LINE DETECTED.   0 ")) << tmux.Dump();
  EXPECT_TRUE(report[2].starts_with("Debug and restart program.")) << tmux.Dump();
  EXPECT_FALSE(tmux.WaitForText("Hit any key", std::chrono::milliseconds(0)));
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
}

}  // namespace
}  // namespace vardel::testing
