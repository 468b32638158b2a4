#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_script.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

// The keys of a real terminal reach the reply editor: each case edits a reply
// to the main menu's question and reads it back from the screen.

const std::string kMenuPrompt = " Enter 1 or 2                           ";

struct EditCase {
  const char* name;
  Script steps;
  std::string reply;  // before the closing End and "!"
};

class TerminalKeysE2eTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    TmuxOptions options;
    if (*GetParam() != '\0') options.Environment("TERM", GetParam());
    tmux_ = std::make_unique<TmuxSession>(options);
    ASSERT_TRUE(tmux_->WaitForRow(25, "press any key to continue"));
    tmux_->Press("F1");  // any key, an extended one too
    ASSERT_TRUE(tmux_->WaitForText("PRESS ANY KEY."));
    tmux_->Press("Space");
    ASSERT_TRUE(tmux_->WaitForRow(15, kMenuPrompt));
  }

  // Esc clears the reply and puts the editor back in overwrite mode.
  void ClearReply() {
    tmux_->Press("Escape");
    ASSERT_TRUE(tmux_->WaitForRow(15, kMenuPrompt));
  }

  std::unique_ptr<TmuxSession> tmux_;
};

TEST_P(TerminalKeysE2eTest, EditingKeysReachTheReplyEditor) {
  const EditCase cases[] = {
      {"Home, overwrite", {Type("abc"), Press("Home"), Type("x")}, "xbc"},
      {"Left, Ins", {Type("abc"), Press("Left"), Press("Left"), Press("IC"), Type("x")}, "axbc"},
      {"Right adds a blank", {Type("ab"), Press("Right"), Type("c")}, "ab c"},
      {"Ctrl+Left", {Type("abc def"), Press("C-Left"), Type("x")}, "abc xef"},
      {"Ctrl+Right", {Type("abc def"), Press("Home"), Press("C-Right"), Type("x")}, "abc xef"},
      {"Ctrl+End",
       {Type("abcdef"), Press("Left"), Press("Left"), Press("Left"), Press("C-End")},
       "abc"},
      {"Backspace", {Type("abcd"), Press("BSpace")}, "abc"},
      {"Ctrl+H", {Type("abcd"), Press("C-h")}, "abc"},
      {"Del", {Type("abcd"), Press("Home"), Press("DC")}, "bcd"},
      {"Tab", {Type("a"), Press("Tab"), Type("b")}, "a       b"},
      {"Ctrl+B, Ctrl+K",
       {Type("abc def"), Press("C-b"), Type("x"), Press("C-k"), Type("y")},
       "ybc xef"},
      {"Ctrl+\\ is code 28, right", {Type("ab"), Press("Home"), Press("C-\\"), Type("x")}, "ax"},
      // Codes 19 and 17 are stored and shown as the code page's symbols.
      {"Ctrl+S and Ctrl+Q pass", {Type("ab"), Press("C-s"), Press("C-q")}, "ab\u203c\u25c4"},
      {"function keys change nothing", {Type("ab"), Press("F5"), Press("F12"), Type("c")}, "abc"},
      {"code page 437", {Type("\u00e9\u2591")}, "\u00e9\u2591"},
      {"Esc alone", {Type("abc"), Press("Escape"), Shows(kMenuPrompt, 15), Type("z")}, "z"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play(*tmux_, c.steps);
    // The closing "!" shows that every key before it was taken.
    tmux_->Press("End");
    tmux_->Type("!");
    EXPECT_TRUE(tmux_->WaitForRow(15, kMenuPrompt + c.reply + "!"));
    ClearReply();
  }
}

TEST_P(TerminalKeysE2eTest, RefusedKeysRingTheBell) {
  const int before = tmux_->BellCount();
  tmux_->Type("ab");
  tmux_->Press("Up");
  tmux_->Press("PPage");
  tmux_->Type("\u20ac");  // not in the code page
  tmux_->Type("c");
  EXPECT_TRUE(tmux_->WaitForRow(15, kMenuPrompt + "abc"));
  EXPECT_TRUE(tmux_->WaitForBells(before + 3));
}

// "" keeps the pane's tmux-256color; screen and xterm-256color lack some of
// the keys tmux sends (Ctrl+arrows, Home and End as \E[1~ and \E[4~).
INSTANTIATE_TEST_SUITE_P(Terms, TerminalKeysE2eTest,
                         ::testing::Values("", "screen", "xterm-256color"),
                         [](const ::testing::TestParamInfo<const char*>& term) {
                           std::string name = *term.param ? term.param : "tmux";
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vardel::testing
