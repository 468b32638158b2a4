// What a user meets in a real terminal beyond the dialogue itself: closing
// the terminal with a file open, non-ASCII keys, keys typed ahead of the
// questions, the editing keys under the Linux console's TERM, a terminal with
// no usable TERM, and the messages left below the last screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"
#include "support/terminal_script.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

constexpr const char* kPrinterQuestion = "else press any key.";

// Title, warning, menu 1, the station data and the station-A files, as lines.
std::vector<std::string> ToTheResultsScreen() {
  std::vector<std::string> answers = {"x", "x", "1"};
  answers.insert(answers.end(), std::begin(kStationData), std::end(kStationData));
  answers.insert(answers.end(), {"", "sta.dat", "outa.txt"});
  return answers;
}

class TerminalBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    directory_.Write("sta.dat", StationARecord());
    directory_.Write("stb.dat", StationBRecord());
  }

  TmuxOptions InDirectory() const { return TmuxOptions().WorkingDirectory(directory_.path()); }

  // Title, warning, menu 2, the own parameters, one hydrograph of 2 points at
  // 20 m: the dimensional file's name is asked next.
  static void ToTheOwnModeFileName(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
    tmux.Press("Enter");
    ASSERT_TRUE(tmux.WaitForText("PRESS ANY KEY."));
    tmux.Press("Space");
    for (const char* answer : {"2", "0.1", "0.5", "10", "2", "Y", "2", "20"}) tmux.TypeLine(answer);
    ASSERT_TRUE(tmux.WaitForText("(dimensional).  "));
  }

  TempDirectory directory_;
};

// The terminal closed while the results screen waits for its key: channel 5
// holds the corrected station-A lines in its buffer and must write them.
TEST_F(TerminalBehaviourTest, HangUpWritesTheLinesOfTheOpenFile) {
  // $$ of the pane's shells is not the program's: a shell of its own execs it.
  TmuxSession tmux(InDirectory().Command("sh -c 'echo $$ > vardel.pid; exec \"$0\"' '" +
                                         std::string(VARDEL_BINARY) + "'"));
  ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
  const std::vector<std::string> answers = ToTheResultsScreen();
  tmux.Type(answers[0] + answers[1]);  // the title's and the warning's key waits
  for (std::size_t i = 2; i < answers.size(); ++i) tmux.TypeLine(answers[i]);
  ASSERT_TRUE(tmux.WaitForText(kPrinterQuestion));
  EXPECT_EQ("", directory_.Read("outa.txt"));
  pid_t pid = 0;
  std::ifstream(directory_.path() / "vardel.pid") >> pid;
  ASSERT_GT(pid, 0);
  kill(pid, SIGHUP);
  EXPECT_EQ(128 + SIGHUP, tmux.WaitForExit());
  const std::string corrected = directory_.Read("outa.txt");
  EXPECT_EQ(12 * 20u, corrected.size());
  EXPECT_TRUE(corrected.starts_with("  236.")) << corrected;

  // The same through pipes.
  TempDirectory piped;
  piped.Write("sta.dat", StationARecord());
  PipedProcess process(piped.path());
  process.Write(Lines(ToTheResultsScreen()));
  ASSERT_TRUE(process.WaitForOutput(kPrinterQuestion));
  process.Signal(SIGHUP);
  EXPECT_EQ(128 + SIGHUP, process.Finish().status);
  EXPECT_EQ(corrected, piped.Read("outa.txt"));
}

// A character of the code page goes into the reply as its one byte and is
// shown as typed; a character outside it is refused with the bell and leaves
// neither the screen nor the reply changed.
TEST_F(TerminalBehaviourTest, NonAsciiKeysKeepTheScreenAndTheReply) {
  TmuxSession tmux(InDirectory());
  ToTheOwnModeFileName(tmux);
  const int row = tmux.Cursor().row;
  const int bells = tmux.BellCount();
  tmux.Type("d");
  tmux.Type("\u6f22");  // a wide character
  tmux.Type("\u00e9.txt");
  const std::string prompt =
      "Enter the output filename for the theoretical hydrograph (dimensional).  ";
  ASSERT_TRUE(tmux.WaitForRow(row, prompt + "d\u00e9.txt"));
  EXPECT_TRUE(tmux.WaitForCursor({row, static_cast<int>(prompt.size()) + 7}));
  EXPECT_TRUE(tmux.WaitForBells(bells + 1));
  tmux.Press("Enter");
  tmux.TypeLine("n");
  tmux.TypeLine("N");
  EXPECT_EQ(0, tmux.WaitForExit());
  EXPECT_EQ("    0.861    1.500\r\n    0.000    2.000\r\n", directory_.Read("d\x82.txt"));
}

// A whole recorded run typed in one go while the title screen waits: every
// key is taken in order, by the question it was meant for.
TEST_F(TerminalBehaviourTest, KeysTypedAheadAreTakenInOrder) {
  // Nothing is waited for: every answer and key goes in before the first question.
  Script answers = {Press("x"), Press("x"), Reply("", "1")};
  for (const char* value : kStationData) answers.push_back(Reply("", value));
  for (const char* value : {"", "sta.dat", "outa.txt"}) answers.push_back(Reply("", value));
  answers.push_back(Press("y"));
  for (const char* value :
       {"y", "3", "500", "4", "ahead.txt", "y", "aheadnd.txt", "n", "y", "stb.dat", "outb.txt"}) {
    answers.push_back(Reply("", value));
  }
  answers.push_back(Press("q"));
  const std::string typed = AnswersAsKeystrokes(answers);
  const std::string lines = AnswersAsLines(answers);
  const char* const outputs[] = {"outa.txt", "outb.txt", "ahead.txt", "aheadnd.txt", "printer.out"};

  TempDirectory piped;
  piped.Write("sta.dat", StationARecord());
  piped.Write("stb.dat", StationBRecord());
  PipedResult expected =
      RunPiped(lines, piped.path(), {{"VARDEL_PRINTER", (piped.path() / "printer.out").string()}});
  ASSERT_EQ(0, expected.status) << expected.errors;

  TmuxSession tmux(
      InDirectory().Environment("VARDEL_PRINTER", (directory_.path() / "printer.out").string()));
  ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
  tmux.Type(typed);
  ASSERT_TRUE(tmux.WaitForText("ALL DONE.", std::chrono::seconds(10)));
  EXPECT_EQ(0, tmux.WaitForExit());
  for (const char* name : outputs) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(piped.Read(name).empty());
    EXPECT_EQ(piped.Read(name), directory_.Read(name));
  }
}

// The Linux console's key sequences (Home \E[1~, End \E[4~, the arrows
// \E[D and \E[C) and the Ctrl+arrows tmux sends reach the reply editor.
TEST_F(TerminalBehaviourTest, LinuxConsoleTermDecodesTheEditingKeys) {
  struct EditCase {
    Script inputs;
    const char* reply;  // before the closing End and "!"
  };
  const EditCase cases[] = {
      {{Type("abc"), Press("Home"), Type("x")}, "xbc"},
      {{Type("abc"), Press("Left"), Press("Left"), Press("IC"), Type("x")}, "axbc"},
      {{Type("ab"), Press("Right"), Type("c")}, "ab c"},
      {{Type("abcd"), Press("Home"), Press("DC")}, "bcd"},
      {{Type("abcd"), Press("BSpace")}, "abc"},
      {{Type("abc def"), Press("C-Left"), Type("x")}, "abc xef"},
      {{Type("abc def"), Press("Home"), Press("C-Right"), Type("x")}, "abc xef"},
  };
  const std::string menuPrompt = " Enter 1 or 2                           ";
  TmuxSession tmux(InDirectory().Environment("TERM", "linux"));
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  EXPECT_TRUE(tmux.Styles()[24][0].LooksReversed());
  tmux.Press("Home");
  ASSERT_TRUE(tmux.WaitForText("PRESS ANY KEY."));
  tmux.Press("End");
  ASSERT_TRUE(tmux.WaitForRow(15, menuPrompt));
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Play(tmux, c.inputs);
    tmux.Press("End");
    tmux.Type("!");
    EXPECT_TRUE(tmux.WaitForRow(15, menuPrompt + c.reply + "!"));
    tmux.Press("Escape");  // clears the reply
    ASSERT_TRUE(tmux.WaitForRow(15, menuPrompt));
  }
}

// With no usable terminal description the program writes its plain
// transcript to the terminal, but a key wait still takes one key (the title's,
// and "Hit any key" after Ctrl+C), and the terminal's modes are left as found.
TEST_F(TerminalBehaviourTest, PlainStreamOnATerminalTakesSingleKeys) {
  const std::string program = "'" + std::string(VARDEL_BINARY) + "'";
  for (const std::string& command :
       {"TERM=dumb " + program, "TERM=nonesuch " + program, "unset TERM; " + program}) {
    SCOPED_TRACE(command);
    TmuxSession tmux(InDirectory().Command(command));
    ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
    tmux.Type("x");
    ASSERT_TRUE(tmux.WaitForText("to continue with the program PRESS ANY KEY."));
    tmux.Press("C-c");
    ASSERT_TRUE(tmux.WaitForText("Hit any key to return to system"));
    EXPECT_EQ(0, tmux.PressUntilExit("y"));
    EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
  }
}

// The keyboard's terminal goes away while the screen's stays: the message of
// the input's end must stand below the screen left behind, not vanish with
// the full screen.
TEST_F(TerminalBehaviourTest, TheEndOfTheInputIsToldBelowTheLastScreen) {
  const int keyboard = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(keyboard, 0);
  fcntl(keyboard, F_SETFD, FD_CLOEXEC);  // tmux must not hold it open
  ASSERT_EQ(0, grantpt(keyboard));
  ASSERT_EQ(0, unlockpt(keyboard));
  const std::string keyboardTty = ptsname(keyboard);
  TmuxSession tmux(InDirectory().Command("'" + std::string(VARDEL_BINARY) + "' < " + keyboardTty));
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  close(keyboard);
  EXPECT_EQ(1, tmux.WaitForExit());
  EXPECT_TRUE(tmux.WaitForText("vardel: the input ended"));
  EXPECT_TRUE(tmux.WaitForText("press any key to continue"));
}

// Ctrl+C with corrected lines buffered for a file that cannot take them: the
// loss is told once the terminal is given back, so that it stays readable.
TEST_F(TerminalBehaviourTest, DataLostAtTheEndIsToldBelowTheLastScreen) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::filesystem::create_symlink("/dev/full", directory_.path() / "outa.txt");
  // Wide enough for the message with the directory's name on one row.
  TmuxSession tmux(InDirectory().Size(200, 25));
  ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
  std::vector<std::string> answers = ToTheResultsScreen();
  answers.push_back("A");  // append to the existing file
  tmux.Type(answers[0] + answers[1]);
  for (std::size_t i = 2; i < answers.size(); ++i) tmux.TypeLine(answers[i]);
  ASSERT_TRUE(tmux.WaitForText(kPrinterQuestion));
  tmux.Press("C-c");
  ASSERT_TRUE(tmux.WaitForText("Hit any key to return to system"));
  EXPECT_EQ(1, tmux.PressUntilExit("x"));
  EXPECT_TRUE(tmux.WaitForText("vardel: " + (directory_.path() / "outa.txt").string() +
                               ": not all data could be written: Disk full"));
  EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
}

}  // namespace
}  // namespace vardel::testing
