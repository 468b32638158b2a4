#include "support/scripted_backend.h"

#include <gtest/gtest.h>

#include "errors/interruption.h"

namespace vardel::testing {

namespace {
const KeyText kBreakMarker = "\x01\x01break";
}

void ScriptedBackend::Queue(const KeyText& key, std::string_view question) {
  keys_.push_back({key, std::string(question)});
}

void ScriptedBackend::Type(std::string_view text) {
  for (char ch : text) Queue(CharacterKey(ch));
}

void ScriptedBackend::TypeLine(std::string_view text) {
  Type(text);
  Queue(CharacterKey('\r'));
}

void ScriptedBackend::Press(std::initializer_list<KeyText> keys) {
  for (const KeyText& key : keys) Queue(key);
}

void ScriptedBackend::PressBreak() { Queue(kBreakMarker); }

void ScriptedBackend::Answer(std::string_view question, std::string_view reply) {
  const std::size_t first = keys_.size();
  TypeLine(reply);
  keys_[first].question = question;
}

void ScriptedBackend::AnswerKey(std::string_view question, const KeyText& key) {
  Queue(key, question);
}

void ScriptedBackend::CheckQuestion(const Screen& screen, const QueuedKey& next) const {
  if (next.question.empty()) return;
  const int row = screen.cursorRow();
  const std::string asked = (row > 1 ? screen.RowText(row - 1) : "") + screen.RowText(row);
  EXPECT_TRUE(asked.find(next.question) != std::string::npos)
      << "an answer meant for \"" << next.question << "\" went to the question of row " << row
      << ":\n"
      << asked;
}

InputEvent ScriptedBackend::WaitForKey(const Screen& screen) {
  if (recording_) screens_.push_back(screen);
  if (keys_.empty()) return {InputEvent::Kind::kEndOfInput, {}};
  CheckQuestion(screen, keys_.front());
  KeyText key = keys_.front().key;
  keys_.pop_front();
  if (key == kBreakMarker) {
    NoteBreak();
    return {InputEvent::Kind::kSignal, {}};
  }
  return {InputEvent::Kind::kKey, key};
}

std::string Row(const Screen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace vardel::testing
