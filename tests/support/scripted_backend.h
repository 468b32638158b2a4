#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_backend.h"

namespace vardel::testing {

/// A console backend for tests: keys are queued in advance, the screen is
/// read from the console's model. When the queue runs dry the input ends, so
/// a test that asks for more keys than it gave ends instead of hanging.
class ScriptedBackend final : public ConsoleBackend {
 public:
  /// Queues every character of `text` as a key.
  void Type(std::string_view text);
  /// Queues `text` followed by Enter.
  void TypeLine(std::string_view text);
  /// Queues keys (character keys or ExtendedKey(...)).
  void Press(std::initializer_list<KeyText> keys);
  /// Makes the next wait see a pending break (as from Ctrl+C).
  void PressBreak();
  /// Queues `reply` and Enter as the answer to `question`, a piece of its
  /// prompt: the test fails when the wait for the answer's first key finds
  /// the question neither on the cursor's row nor on the row above it.
  void Answer(std::string_view question, std::string_view reply);
  /// Queues one key for the key wait of `question`, checked as Answer is.
  void AnswerKey(std::string_view question, const KeyText& key);

  void Bell() override { ++bells_; }
  InputEvent WaitForKey(const Screen& screen) override;
  void DiscardTypedKeys() override { keys_.clear(); }

  /// Keeps a copy of the screen as it stands at every wait from now on.
  void RecordScreens() { recording_ = true; }
  /// The screens seen at the waits since RecordScreens, oldest first.
  const std::vector<Screen>& screensAtWaits() const { return screens_; }

  int bells() const { return bells_; }
  std::size_t keysLeft() const { return keys_.size(); }

 private:
  struct QueuedKey {
    KeyText key;
    std::string question;  // the question it answers, when the test named one
  };
  void Queue(const KeyText& key, std::string_view question = {});
  void CheckQuestion(const Screen& screen, const QueuedKey& next) const;

  std::deque<QueuedKey> keys_;
  std::vector<Screen> screens_;
  bool recording_ = false;
  int bells_ = 0;
};

/// The text of a screen row with its trailing blanks removed.
std::string Row(const Screen& screen, int row);

}  // namespace vardel::testing
