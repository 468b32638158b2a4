#include "support/terminal_script.h"

#include <gtest/gtest.h>

#include <utility>

namespace vardel::testing {
namespace {

// The character a key step stands for in a stream of input.
std::string KeyCharacter(const std::string& key) {
  if (key == "Enter") return "\r";
  if (key == "Space") return " ";
  return key;
}

}  // namespace

ScriptStep Reply(std::string question, std::string answer) {
  return {std::move(question), 0, ScriptStep::Input::kLine, std::move(answer)};
}

ScriptStep ReplyAtRow(int row, std::string question, std::string answer) {
  return {std::move(question), row, ScriptStep::Input::kLine, std::move(answer)};
}

ScriptStep Key(std::string question, std::string key) {
  return {std::move(question), 0, ScriptStep::Input::kKey, std::move(key)};
}

ScriptStep Shows(std::string text, int row) {
  return {std::move(text), row, ScriptStep::Input::kNone, ""};
}

ScriptStep Type(std::string text) { return {"", 0, ScriptStep::Input::kText, std::move(text)}; }

ScriptStep Press(std::string key) { return {"", 0, ScriptStep::Input::kKey, std::move(key)}; }

ScriptStep Checked(ScriptStep step, std::function<void(const TmuxSession&)> check) {
  step.check = std::move(check);
  return step;
}

Script operator+(Script first, const Script& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

void Play(TmuxSession& tmux, const Script& script) {
  for (const ScriptStep& step : script) {
    SCOPED_TRACE("at the step waiting for \"" + step.shown + "\"");
    if (step.row > 0) {
      ASSERT_TRUE(tmux.WaitForRow(step.row, step.shown));
    } else if (!step.shown.empty()) {
      ASSERT_TRUE(tmux.WaitForText(step.shown));
    }
    if (step.check) step.check(tmux);
    switch (step.kind) {
      case ScriptStep::Input::kNone:
        break;
      case ScriptStep::Input::kLine:
        tmux.TypeLine(step.input);
        break;
      case ScriptStep::Input::kKey:
        step.input.size() == 1 ? tmux.Type(step.input) : tmux.Press(step.input);
        break;
      case ScriptStep::Input::kText:
        tmux.Type(step.input);
        break;
    }
  }
}

std::string AnswersAsLines(const Script& script) {
  std::string lines;
  for (const ScriptStep& step : script) {
    if (step.kind == ScriptStep::Input::kLine) lines += step.input + "\n";
    if (step.kind == ScriptStep::Input::kKey) {
      const std::string key = KeyCharacter(step.input);
      lines += (key == "\r" ? "" : key) + "\n";
    }
  }
  return lines;
}

std::string AnswersAsKeystrokes(const Script& script) {
  std::string keystrokes;
  for (const ScriptStep& step : script) {
    if (step.kind == ScriptStep::Input::kLine) keystrokes += step.input + "\r";
    if (step.kind == ScriptStep::Input::kKey) keystrokes += KeyCharacter(step.input);
    if (step.kind == ScriptStep::Input::kText) keystrokes += step.input;
  }
  return keystrokes;
}

}  // namespace vardel::testing
