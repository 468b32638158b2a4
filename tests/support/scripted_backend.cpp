#include "support/scripted_backend.h"

#include "errors/interruption.h"

namespace vardel::testing {

namespace {
const KeyText kBreakMarker = "\x01\x01break";
}

void ScriptedBackend::Type(std::string_view text) {
  for (char ch : text) keys_.push_back(CharacterKey(ch));
}

void ScriptedBackend::TypeLine(std::string_view text) {
  Type(text);
  keys_.push_back(CharacterKey('\r'));
}

void ScriptedBackend::Press(std::initializer_list<KeyText> keys) {
  for (const KeyText& key : keys) keys_.push_back(key);
}

void ScriptedBackend::PressBreak() { keys_.push_back(kBreakMarker); }

InputEvent ScriptedBackend::WaitForKey(const Screen& screen) {
  if (recording_) screens_.push_back(screen);
  if (keys_.empty()) return {InputEvent::Kind::kEndOfInput, {}};
  KeyText key = keys_.front();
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
