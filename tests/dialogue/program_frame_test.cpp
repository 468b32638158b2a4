/*
 * Checks the fixed screens around the two modes: title, warning, menu and end block, with their
 * texts, colours and cursor positions. The early screens are gone when a run ends, so they are
 * recorded at each wait for a key and picked by index: 0 is the title, 1 the warning. The menu
 * tests let the input run out instead and read the screen that is left.
 */
#include "dialogue/program_frame.h"

#include <gtest/gtest.h>

#include "errors/program_end.h"
#include "support/program_fixture.h"

namespace vardel {
namespace {

using testing::Row;

constexpr const char* kMenuQuestion = " Enter 1 or 2";

// Adds nothing to the base and just gives these tests a suite name of their own.
class ProgramFrameTest : public testing::ProgramFixture {};

TEST_F(ProgramFrameTest, TitleScreenWaitsWithTheReverseVideoLineOnRow25) {
  keys.RecordScreens();
  RunProgramToEnd();
  const Screen& title = keys.screensAtWaits().at(0);
  EXPECT_EQ("                   Vardel -- an interactive program for a kinematic", Row(title, 7));
  EXPECT_EQ("                        wave model for debris flows", Row(title, 8));
  EXPECT_EQ("                                    by", Row(title, 11));
  EXPECT_EQ("press any key to continue", Row(title, 25));
  // The line is 25 characters long and reverse video ends with it. The cursor waits in the next
  // column, 26.
  for (int column = 1; column <= 25; ++column)
    EXPECT_EQ(kReverseColours, title.cell(25, column).colours) << column;
  EXPECT_EQ(kNormalColours, title.cell(25, 26).colours);
  EXPECT_EQ(25, title.cursorRow());
  EXPECT_EQ(26, title.cursorColumn());
}

TEST_F(ProgramFrameTest, WarningScreenHasTheBlinkingHeading) {
  // One key gets past the title. Without it the run would end there and no second screen would be
  // recorded.
  keys.AnswerKey("press any key to continue", CharacterKey('x'));
  keys.RecordScreens();
  RunProgramToEnd();
  const Screen& warning = keys.screensAtWaits().at(1);
  EXPECT_EQ("                              *** IMPORTANT ***", Row(warning, 5));
  EXPECT_EQ(kBlinkingColours, warning.cell(5, 31).colours);
  EXPECT_EQ("                 hold [CTRL] and then press [BREAK]", Row(warning, 11));
  EXPECT_EQ("to continue with the program PRESS ANY KEY.", Row(warning, 22));
  EXPECT_EQ(kNormalColours, warning.cell(22, 29).colours);
  // "PRESS ANY KEY." starts at column 30 and ends at 43, and is the part in reverse video.
  EXPECT_EQ(kReverseColours, warning.cell(22, 30).colours);
  EXPECT_EQ(kReverseColours, warning.cell(22, 43).colours);
  EXPECT_EQ(23, warning.cursorRow());
}

TEST_F(ProgramFrameTest, MenuIsRedrawnForOutOfRangeRepliesOnly) {
  PassTheOpeningScreens();
  // The replies 0, empty and 3 have the menu drawn anew, which removes them from row 15. "abc" is
  // not a number: it stays there, and the prompt is repeated below "Redo from start" without a new
  // menu.
  keys.Answer(kMenuQuestion, "0");
  keys.Answer(kMenuQuestion, "");
  keys.Answer(kMenuQuestion, "3");
  keys.Answer(kMenuQuestion, "abc");
  RunOutcome outcome = RunProgramToEnd();
  EXPECT_EQ(1, outcome.status);  // the input ended at the menu
  const Screen& screen = console.screen();
  EXPECT_EQ("    Do you want to", Row(screen, 10));
  EXPECT_EQ(" (1)   Compute parameters of the model using two recorded hydrographs?",
            Row(screen, 12));
  EXPECT_EQ(" (2)   input parameters of your own?", Row(screen, 13));
  EXPECT_EQ(" Enter 1 or 2                           abc", Row(screen, 15));
  EXPECT_EQ("", Row(screen, 16));
  EXPECT_EQ("Redo from start", Row(screen, 17));
  EXPECT_EQ(" Enter 1 or 2", Row(screen, 18));
}

TEST_F(ProgramFrameTest, AnyValueFromOneToTwoButOneStartsTheOwnParameterMode) {
  PassTheOpeningScreens();
  // 1.5 lies within the range but is not 1, so it leads to the same mode as 2.
  keys.Answer(kMenuQuestion, "1.5");
  RunProgramToEnd();
  EXPECT_EQ("Enter the slope of the channel.", Row(console.screen(), 16));
}

TEST_F(ProgramFrameTest, EndScreenShowsTheBlockAndBeepsThreeTimes) {
  // The end screen itself ends the program by throwing ProgramExit, so code after such a call is
  // not reached.
  EXPECT_THROW(ShowEndScreen(run), ProgramExit);
  const Screen& screen = console.screen();
  EXPECT_EQ(std::string(32, ' ') + "ALL DONE.", Row(screen, 12));
  // The block covers rows 11 to 13 and columns 17 to 58. The cells just outside on both sides must
  // be normal.
  for (int row = 11; row <= 13; ++row) {
    EXPECT_EQ(kNormalColours, screen.cell(row, 16).colours);
    EXPECT_EQ(kReverseColours, screen.cell(row, 17).colours);
    EXPECT_EQ(kReverseColours, screen.cell(row, 58).colours);
    EXPECT_EQ(kNormalColours, screen.cell(row, 59).colours);
  }
  // The colours are set back to normal before the exit, so later output would not be in reverse
  // video.
  EXPECT_EQ(kNormalColours, screen.colours());
  EXPECT_EQ(3, keys.bells());
}

}  // namespace
}  // namespace vardel
