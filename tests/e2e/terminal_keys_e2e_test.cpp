#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

// The keys of a real terminal reach the reply editor: each case edits a reply
// to the main menu's question and reads it back from the screen.

const std::string kMenuPrompt = " Enter 1 or 2                           ";

struct Step {
  enum class Kind { kText, kKey, kWaitForReply } kind;
  std::string text;
};
Step T(std::string text) { return {Step::Kind::kText, std::move(text)}; }
Step K(std::string name) { return {Step::Kind::kKey, std::move(name)}; }
Step W(std::string reply) { return {Step::Kind::kWaitForReply, std::move(reply)}; }

struct EditCase {
  const char* name;
  std::vector<Step> steps;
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

  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      switch (step.kind) {
        case Step::Kind::kText:
          tmux_->Type(step.text);
          break;
        case Step::Kind::kKey:
          tmux_->Press(step.text);
          break;
        case Step::Kind::kWaitForReply:
          ASSERT_TRUE(tmux_->WaitForRow(15, kMenuPrompt + step.text));
          break;
      }
    }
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
      {"Home, overwrite", {T("abc"), K("Home"), T("x")}, "xbc"},
      {"Left, Ins", {T("abc"), K("Left"), K("Left"), K("IC"), T("x")}, "axbc"},
      {"Right adds a blank", {T("ab"), K("Right"), T("c")}, "ab c"},
      {"Ctrl+Left", {T("abc def"), K("C-Left"), T("x")}, "abc xef"},
      {"Ctrl+Right", {T("abc def"), K("Home"), K("C-Right"), T("x")}, "abc xef"},
      {"Ctrl+End", {T("abcdef"), K("Left"), K("Left"), K("Left"), K("C-End")}, "abc"},
      {"Backspace", {T("abcd"), K("BSpace")}, "abc"},
      {"Ctrl+H", {T("abcd"), K("C-h")}, "abc"},
      {"Del", {T("abcd"), K("Home"), K("DC")}, "bcd"},
      {"Tab", {T("a"), K("Tab"), T("b")}, "a       b"},
      {"Ctrl+B, Ctrl+K", {T("abc def"), K("C-b"), T("x"), K("C-k"), T("y")}, "ybc xef"},
      {"Ctrl+\\ is code 28, right", {T("ab"), K("Home"), K("C-\\"), T("x")}, "ax"},
      // Codes 19 and 17 are stored and shown as the code page's symbols.
      {"Ctrl+S and Ctrl+Q pass", {T("ab"), K("C-s"), K("C-q")}, "ab\u203c\u25c4"},
      {"function keys change nothing", {T("ab"), K("F5"), K("F12"), T("c")}, "abc"},
      {"code page 437", {T("\u00e9\u2591")}, "\u00e9\u2591"},
      {"Esc alone", {T("abc"), K("Escape"), W(""), T("z")}, "z"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.steps);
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
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = *info.param ? info.param : "tmux";
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vardel::testing
