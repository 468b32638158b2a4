#include "support/tmux_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/pane_styles.h"

namespace vardel::testing {
namespace {

class TmuxSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TmuxSessionTest, DrivesACommandAndReportsItsStatus) {
  TmuxSession tmux(
      TmuxOptions().Command("printf 'hello  '; read reply; printf '\\a\\a'; exit $reply"));
  ASSERT_TRUE(tmux.WaitForText("hello"));
  EXPECT_EQ(tmux.Row(1), "hello" + std::string(75, ' '));
  EXPECT_TRUE(tmux.WaitForCursor({1, 8}));
  tmux.TypeLine("7");
  EXPECT_EQ(tmux.WaitForExit(), 7);
  EXPECT_TRUE(tmux.WaitForBells(2));
  EXPECT_TRUE(tmux.BellFlag());
  EXPECT_FALSE(tmux.ModesBefore().empty());
  EXPECT_EQ(tmux.ModesBefore(), tmux.ModesAfter());
  // The command's last output stays in the pane.
  EXPECT_TRUE(tmux.WaitForRow(1, "hello  7"));
}

TEST_F(TmuxSessionTest, GivesTheCommandItsDirectoryEnvironmentAndSize) {
  TmuxSession tmux(
      TmuxOptions()
          .Command("printf '%s %s %s ' \"$TERM\" \"$GREETING\" \"$(pwd)\"; stty size; read x")
          .Environment("GREETING", "it's me")
          .Size(70, 20));
  const std::string expected =
      "tmux-256color it's me " + tmux.workingDirectory().string() + " 20 70";
  ASSERT_TRUE(tmux.WaitForRow(1, expected));
  EXPECT_EQ(tmux.Screen().size(), 20u);
  EXPECT_EQ(tmux.Row(1).size(), 70u);
  tmux.Resize(80, 25);
  tmux.Press("Enter");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(TmuxSessionTest, KeepsTheShellAliveThroughCtrlC) {
  TmuxSession tmux(TmuxOptions().Command("printf ready; sleep 30"));
  ASSERT_TRUE(tmux.WaitForText("ready"));
  tmux.Press("C-c");
  EXPECT_EQ(tmux.WaitForExit(), 130);
}

TEST_F(TmuxSessionTest, ReadsTheLookOfCells) {
  TmuxSession tmux(
      TmuxOptions().Command("printf 'a\\033[7mbc\\033[0m\\n\\033[5;97mX\\033[0m'; read x"));
  ASSERT_TRUE(tmux.WaitForText("X"));
  std::vector<std::vector<CellStyle>> styles = tmux.Styles();
  EXPECT_FALSE(styles[0][0].LooksReversed());
  EXPECT_TRUE(styles[0][1].LooksReversed());
  EXPECT_TRUE(styles[0][2].LooksReversed());
  EXPECT_FALSE(styles[0][3].LooksReversed());
  EXPECT_TRUE(styles[1][0].blink);
  EXPECT_EQ(styles[1][0].foreground, 15);
  EXPECT_EQ(styles[1][1], CellStyle{});
}

TEST(PaneStylesTest, ReadsColourCodes) {
  std::vector<std::vector<CellStyle>> styles =
      ParsePaneStyles("\033[30m\033[47mab\033[39;49m\033[38;5;200mc\n\033[1;48;5;4md\n", 4);
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_TRUE(styles[0][0].LooksReversed());
  EXPECT_EQ(styles[0][2].foreground, 200);
  EXPECT_EQ(styles[0][2].background, -1);
  EXPECT_EQ(styles[0][3], CellStyle{});
  // The look carries on into the next row.
  EXPECT_EQ(styles[1][0].foreground, 200);
  EXPECT_EQ(styles[1][0].background, 4);
  EXPECT_TRUE(styles[1][0].bold);
}

}  // namespace
}  // namespace vardel::testing
