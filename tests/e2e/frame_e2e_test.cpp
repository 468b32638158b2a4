#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

const std::string kMenuPrompt = " Enter 1 or 2                           ";
constexpr CursorPosition kMenuReplyStart{15, 41};

class FrameE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // From the start of the program to the main menu's question.
  static void GoToMenu(TmuxSession& tmux) {
    ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
    tmux.Type("x");
    ASSERT_TRUE(tmux.WaitForText("PRESS ANY KEY."));
    tmux.Press("Enter");
    ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt));
    ASSERT_TRUE(tmux.WaitForCursor(kMenuReplyStart));
  }

  static bool Reversed(const TmuxSession& tmux, int row, int first, int last) {
    std::vector<std::vector<CellStyle>> styles = tmux.Styles();
    for (int column = first; column <= last; ++column)
      if (!styles[row - 1][column - 1].LooksReversed()) return false;
    return true;
  }
};

TEST_F(FrameE2eTest, TitleAndWarningScreensShowTheirHighlights) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  EXPECT_TRUE(tmux.WaitForCursor({25, 26}));
  EXPECT_TRUE(Reversed(tmux, 25, 1, 25));
  EXPECT_FALSE(tmux.Styles()[24][25].LooksReversed());
  EXPECT_EQ(tmux.Row(7).substr(0, 26), "                   Vardel ");

  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForRow(5, "                              *** IMPORTANT ***"));
  const CellStyle heading = tmux.Styles()[4][30];
  EXPECT_TRUE(heading.blink);
  EXPECT_EQ(heading.foreground, 15);  // bright white
  EXPECT_NE(tmux.ScreenWithAttributes()[4].find("5m"), std::string::npos);
  EXPECT_EQ(tmux.Row(11).substr(0, 52), "                 hold [CTRL] and then press [BREAK] ");
  EXPECT_TRUE(tmux.WaitForRow(22, "to continue with the program PRESS ANY KEY."));
  EXPECT_FALSE(Reversed(tmux, 22, 1, 29));
  EXPECT_TRUE(Reversed(tmux, 22, 30, 43));
  EXPECT_FALSE(tmux.Styles()[21][43].LooksReversed());
}

TEST_F(FrameE2eTest, HighlightsStayWithoutColours) {
  TmuxSession tmux(TmuxOptions().Environment("NO_COLOR", "1"));
  ASSERT_TRUE(tmux.WaitForRow(25, "press any key to continue"));
  const CellStyle title = tmux.Styles()[24][0];
  EXPECT_TRUE(title.reverse);
  EXPECT_EQ(title.foreground, -1);
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForRow(5, "                              *** IMPORTANT ***"));
  const CellStyle heading = tmux.Styles()[4][30];
  EXPECT_TRUE(heading.blink);
  EXPECT_TRUE(heading.bold);
  EXPECT_EQ(heading.foreground, -1);
}

TEST_F(FrameE2eTest, MenuIsDrawnAgainForAReplyOutOfRangeAndRefusesText) {
  TmuxSession tmux;
  GoToMenu(tmux);
  EXPECT_EQ(tmux.Row(10).substr(0, 20), "    Do you want to  ");
  EXPECT_TRUE(tmux.WaitForRow(
      12, " (1)   Compute parameters of the model using two recorded hydrographs?"));
  EXPECT_TRUE(tmux.WaitForRow(13, " (2)   input parameters of your own?"));

  // "0" is taken, out of range: the cleared menu stands again, empty reply.
  tmux.Type("0");
  ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt + "0"));
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt));
  EXPECT_TRUE(tmux.WaitForCursor(kMenuReplyStart));
  EXPECT_TRUE(tmux.WaitForRow(16, ""));

  // An empty reply reads 0: the same again, so the next reply starts on row 15.
  tmux.Press("Enter");
  tmux.Type("abc");
  ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt + "abc"));

  // Text is refused under the prompt; nothing is drawn again.
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForRow(17, "Redo from start"));
  EXPECT_TRUE(tmux.WaitForRow(16, ""));
  EXPECT_TRUE(tmux.WaitForRow(18, kMenuPrompt));
  EXPECT_TRUE(tmux.WaitForCursor({18, 41}));
  EXPECT_EQ(tmux.Row(15), kMenuPrompt + "abc" + std::string(37, ' '));
  EXPECT_TRUE(tmux.WaitForRow(13, " (2)   input parameters of your own?"));
}

TEST_F(FrameE2eTest, EndScreenRingsThreeTimesAndStaysReadable) {
  TmuxSession tmux;
  GoToMenu(tmux);
  // The own-parameter mode, the shortest way to the end: S, K, C, H, no
  // hydrograph, no other one.
  tmux.TypeLine("2");
  for (const char* reply : {"0.1", "0.5", "1", "1", "N", "N"}) tmux.TypeLine(reply);
  ASSERT_TRUE(tmux.WaitForText("ALL DONE."));
  EXPECT_TRUE(tmux.WaitForBells(3));
  EXPECT_TRUE(tmux.BellFlag());
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
  // The last screen's text is left in the terminal, where it stood.
  EXPECT_TRUE(tmux.WaitForRow(12, std::string(32, ' ') + "ALL DONE."));
  for (int row : {1, 10, 11, 13, 14, 25}) EXPECT_TRUE(tmux.WaitForRow(row, "")) << row;
}

TEST_F(FrameE2eTest, EndScreenBlockIsReverseVideo) {
  TmuxSession tmux;
  GoToMenu(tmux);
  tmux.TypeLine("2");
  for (const char* reply : {"0.1", "0.5", "1", "1", "N", "N"}) tmux.TypeLine(reply);
  ASSERT_EQ(tmux.WaitForExit(), 0);
  // The program ends as soon as the end screen is shown, and leaves its text
  // without colours: what it wrote up to leaving the full screen is played
  // again in a second pane to look at the block.
  const std::string output = tmux.RawOutput();
  const std::size_t leaving = output.rfind("\033[?1049l");
  ASSERT_NE(leaving, std::string::npos);
  {
    std::ofstream replay(tmux.workingDirectory() / "end_screen.out", std::ios::binary);
    replay << output.substr(0, leaving);
  }
  TmuxSession again(TmuxOptions()
                        .Command("cat end_screen.out; read x")
                        .WorkingDirectory(tmux.workingDirectory()));
  ASSERT_TRUE(again.WaitForRow(12, std::string(32, ' ') + "ALL DONE."));
  for (int row = 11; row <= 13; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Reversed(again, row, 17, 58));
    EXPECT_FALSE(Reversed(again, row, 16, 16));
    EXPECT_FALSE(Reversed(again, row, 59, 59));
  }
  EXPECT_FALSE(Reversed(again, 10, 17, 17));
  EXPECT_FALSE(Reversed(again, 14, 17, 17));
}

TEST_F(FrameE2eTest, CtrlCAtTheMenuEndsTheRunWithStatusZero) {
  TmuxSession tmux;
  GoToMenu(tmux);
  tmux.Press("C-c");
  ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt + "*Break*"));
  ASSERT_TRUE(tmux.WaitForRow(16, "Hit any key to return to system"));
  EXPECT_EQ(tmux.PressUntilExit("x"), 0);
  EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
  EXPECT_TRUE(tmux.WaitForRow(16, "Hit any key to return to system"));
}

TEST_F(FrameE2eTest, SmallTerminalShowsANoticeAndKeepsTheKeysUntilEnlarged) {
  TmuxSession tmux(TmuxOptions().Size(70, 20));
  ASSERT_TRUE(tmux.WaitForText("Vardel needs a terminal of at least 80 columns and 25 rows;"));
  EXPECT_TRUE(tmux.WaitForText("has 70 x 20. Enlarge it to go on."));
  tmux.Type("x");  // ends the title screen once it can be seen
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForRow(5, "                              *** IMPORTANT ***"));
  EXPECT_FALSE(tmux.WaitForText("Vardel needs", std::chrono::milliseconds(0)));
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt));
  // A larger terminal shows the screen at the top-left.
  tmux.Resize(100, 30);
  tmux.Type("7");
  ASSERT_TRUE(tmux.WaitForRow(15, kMenuPrompt + "7"));
  EXPECT_TRUE(tmux.WaitForCursor({15, 42}));
  EXPECT_TRUE(tmux.WaitForRow(26, ""));
}

}  // namespace
}  // namespace vardel::testing
