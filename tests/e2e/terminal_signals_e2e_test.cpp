#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

// SIGTERM and SIGHUP while the program waits for a key on the terminal.

class TerminalSignalsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // The program, with its process number left in a file.
  static TmuxOptions ProgramTellingItsPid() {
    // $$ of the pane's shells is not the program's: a shell of its own execs it.
    return TmuxOptions().Command("sh -c 'echo $$ > vardel.pid; exec \"$0\"' '" +
                                 std::string(VARDEL_BINARY) + "'");
  }

  static pid_t PidOf(const TmuxSession& tmux) {
    std::ifstream in(tmux.workingDirectory() / "vardel.pid");
    pid_t pid = 0;
    in >> pid;
    return pid;
  }
};

// A hang-up with the terminal still there (sent by another program) is
// treated as SIGTERM is.
TEST_F(TerminalSignalsE2eTest, TerminationGivesTheTerminalBackAsFound) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TmuxSession tmux(ProgramTellingItsPid());
    ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
    ASSERT_GT(PidOf(tmux), 0);
    kill(PidOf(tmux), signal);
    EXPECT_EQ(tmux.WaitForExit(), 128 + signal);
    EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
    // The screen's text is left, the line end after its row 25 scrolling it by one.
    EXPECT_TRUE(tmux.WaitForRow(24, "press any key to continue"));
  }
}

// The terminal itself gone (its window closed): the program only lets go
// of it, without waiting on it, and ends.
TEST_F(TerminalSignalsE2eTest, AClosedTerminalEndsTheRun) {
  TmuxSession tmux(ProgramTellingItsPid());
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  const pid_t pid = PidOf(tmux);
  ASSERT_GT(pid, 0);
  tmux.ClosePane();
  // Gone, or a zombie that nobody has reaped yet.
  auto ended = [pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    return !(stat >> number >> name >> state) || state == "Z";
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(ended());
}

// Stopped by SIGSTOP, the program cannot take its terminal back first; the
// shell then puts its own modes and text on it. After SIGCONT a key must act
// at once and the screen must stand whole again.
TEST_F(TerminalSignalsE2eTest, ContinuingAfterAStopTakesTheTerminalBack) {
  TmuxSession tmux(ProgramTellingItsPid());
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  const std::vector<std::string> screen = tmux.Screen();
  const pid_t pid = PidOf(tmux);
  ASSERT_GT(pid, 0);
  kill(pid, SIGSTOP);
  const std::string tty = tmux.PaneTty();
  ASSERT_EQ(0, std::system(("stty sane < " + tty + " && echo '[1]+  Stopped' > " + tty).c_str()));
  ASSERT_TRUE(tmux.WaitForText("[1]+  Stopped"));
  kill(pid, SIGCONT);
  EXPECT_TRUE(tmux.WaitForScreen(screen));
  tmux.Type("x");
  EXPECT_TRUE(tmux.WaitForText("PRESS ANY KEY."));
  kill(pid, SIGTERM);
  EXPECT_EQ(tmux.WaitForExit(), 128 + SIGTERM);
  EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
}

TEST_F(TerminalSignalsE2eTest, ResizeInTheMiddleOfAReplyKeepsIt) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForText("PRESS ANY KEY."));
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForText(" Enter 1 or 2"));
  tmux.Type("12");
  ASSERT_TRUE(tmux.WaitForText(" Enter 1 or 2                           12"));
  tmux.Resize(90, 30);
  tmux.Type("3");
  EXPECT_TRUE(tmux.WaitForRow(15, " Enter 1 or 2                           123"));
  EXPECT_TRUE(tmux.WaitForRow(13, " (2)   input parameters of your own?"));
  EXPECT_TRUE(tmux.WaitForCursor({15, 44}));
}

}  // namespace
}  // namespace vardel::testing
