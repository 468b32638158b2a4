#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "support/scripted_backend.h"

namespace vardel {
namespace {

using testing::Row;

class ConsolePromptTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearPendingSignals(); }
  testing::ScriptedBackend keys;
  Console console{keys};
};

TEST_F(ConsolePromptTest, RefusedNumberShowsRedoFromStartAndAsksAgain) {
  keys.TypeLine("abc");
  keys.TypeLine("2.5");
  EXPECT_EQ(2.5f, console.PromptNumber("Enter it.  ", Suffix::kNone));
  EXPECT_EQ("Enter it.  abc", Row(console.screen(), 1));
  EXPECT_EQ("", Row(console.screen(), 2));
  EXPECT_EQ("Redo from start", Row(console.screen(), 3));
  EXPECT_EQ("Enter it.  2.5", Row(console.screen(), 4));
  EXPECT_EQ(5, console.screen().cursorRow());
  EXPECT_EQ(1, console.screen().cursorColumn());
}

TEST_F(ConsolePromptTest, OverflowAndTypeMismatchShowTheirMessageFirst) {
  keys.TypeLine("32768");
  keys.TypeLine("1.5%");
  keys.TypeLine("32767");
  EXPECT_EQ(32767, console.PromptInteger("n", Suffix::kQuestionMark));
  const char* expected[] = {"n? 32768", "", "Overflow",      "Redo from start",
                            "n? 1.5%",  "", "Type mismatch", "Redo from start",
                            "n? 32767"};
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(expected[row - 1], Row(console.screen(), row));
}

TEST_F(ConsolePromptTest, SuffixFollowsAPromptThatHasItsOwnQuestionMark) {
  keys.TypeLine("y");
  EXPECT_EQ("Y", AskYesNo(console, "(Y/N) ?  ", Suffix::kQuestionMark));
  EXPECT_EQ("(Y/N) ?  ? y", Row(console.screen(), 1));
}

TEST_F(ConsolePromptTest, AskYesNoTakesTheFirstLetterAndShowsItsLinesAgain) {
  keys.TypeLine("maybe");
  keys.TypeLine("");
  keys.TypeLine("no way");
  int shown = 0;
  EXPECT_EQ("N", AskYesNo(console, "Q  ", Suffix::kNone, [&] {
              ++shown;
              console.ShowLine("line");
            }));
  EXPECT_EQ(3, shown);
}

TEST_F(ConsolePromptTest, EmptyRepliesAreZeroAndEmptyText) {
  keys.TypeLine("");
  keys.TypeLine("   ");
  EXPECT_EQ(0.0f, console.PromptNumber("x", Suffix::kNone));
  EXPECT_EQ("", console.PromptText("y", Suffix::kNone));
  EXPECT_EQ("", Row(console.screen(), 3));  // no "Redo from start"
}

TEST_F(ConsolePromptTest, LongReplyWrapsAndShrinksOnTheScreen) {
  keys.Type("Name: ");
  keys.Type(std::string(80, 'x'));
  keys.Press({CharacterKey('\b'), CharacterKey('\b'), CharacterKey('\r')});
  EXPECT_EQ("Name: " + std::string(78, 'x'), console.PromptText("", Suffix::kNone));
  EXPECT_EQ("Name: " + std::string(74, 'x'), Row(console.screen(), 1));
  EXPECT_EQ("xxxx", Row(console.screen(), 2));
  EXPECT_EQ(3, console.screen().cursorRow());
}

TEST_F(ConsolePromptTest, ReplyFillingRow80EndsWithOneLineEnd) {
  keys.TypeLine(std::string(75, 'y'));
  console.PromptText("abc? ", Suffix::kNone);
  EXPECT_EQ(2, console.screen().cursorRow());
  EXPECT_EQ(1, console.screen().cursorColumn());
}

TEST_F(ConsolePromptTest, ReplyAtTheBottomScrollsTheTextRegion) {
  console.MoveCursor(24, 1);
  keys.TypeLine(std::string(100, 'z'));
  console.PromptText("p ", Suffix::kNone);
  EXPECT_EQ("p " + std::string(78, 'z'), Row(console.screen(), 22));
  EXPECT_EQ(std::string(22, 'z'), Row(console.screen(), 23));
  EXPECT_EQ(24, console.screen().cursorRow());
}

TEST_F(ConsolePromptTest, The256thCharacterRingsTheBell) {
  keys.TypeLine(std::string(256, 'k'));
  EXPECT_EQ(255u, console.PromptText("", Suffix::kNone).size());
  EXPECT_EQ(1, keys.bells());
}

TEST_F(ConsolePromptTest, WaitForKeyGivesKeysInOrderWithExtendedKeys) {
  keys.Press({ExtendedKey(scan::kUp), CharacterKey(' ')});
  KeyText first = console.WaitForKey();
  ASSERT_EQ(2u, first.size());
  EXPECT_EQ('\0', first[0]);
  EXPECT_EQ(" ", console.WaitForKey());
  EXPECT_EQ(1, console.screen().cursorRow());  // nothing shown
}

TEST_F(ConsolePromptTest, BreakWhileEditingEndsTheRun) {
  keys.Type("12");
  keys.PressBreak();
  EXPECT_THROW(console.PromptNumber("p ", Suffix::kNone), BreakRequest);
  keys.Type("1");
  keys.Press({CharacterKey('\x03')});
  EXPECT_THROW(console.PromptNumber("p ", Suffix::kNone), BreakRequest);
}

TEST_F(ConsolePromptTest, EndOfInputEndsTheRunInsteadOfAskingAgain) {
  keys.Type("abc");
  EXPECT_THROW(console.PromptNumber("p ", Suffix::kNone), InputEnded);
}

}  // namespace
}  // namespace vardel
