#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace vardel::testing {

/// One step of a script for the program in a TmuxSession: wait until `shown`
/// stands on the screen (as the whole row `row` when that is above 0; no wait
/// when it is empty), look at the terminal with `check`, then give the input.
struct ScriptStep {
  enum class Input { kNone, kLine, kKey, kText };
  std::string shown;
  int row = 0;
  Input kind = Input::kNone;
  std::string input;
  std::function<void(const TmuxSession&)> check = {};
};
using Script = std::vector<ScriptStep>;

/// Waits for the question, then types the answer and Enter.
ScriptStep Reply(std::string question, std::string answer);
/// Reply, with the question as the whole row `row`.
ScriptStep ReplyAtRow(int row, std::string question, std::string answer);
/// Waits for the question, then gives one key: one character, or a tmux key
/// name (Enter, Space, Escape, F1, Home, ...).
ScriptStep Key(std::string question, std::string key);
/// Waits for the text (as the whole row `row` when that is above 0).
ScriptStep Shows(std::string text, int row = 0);
/// Types the text at once, with no Enter.
ScriptStep Type(std::string text);
/// Presses a key (tmux key name) at once.
ScriptStep Press(std::string key);
/// The step with a look at the terminal once its text is shown.
ScriptStep Checked(ScriptStep step, std::function<void(const TmuxSession&)> check);

Script operator+(Script first, const Script& second);

/// Plays the steps in order; the first text that does not show fails the
/// test and ends the script.
void Play(TmuxSession& tmux, const Script& script);

/// The answers and keys of the script as the lines of a piped run: a key as
/// its character (Enter an empty line, Space a blank).
std::string AnswersAsLines(const Script& script);
/// The answers and keys of the script as keystrokes typed in one go: each
/// answer ended with Enter, each key as its character.
std::string AnswersAsKeystrokes(const Script& script);

}  // namespace vardel::testing
