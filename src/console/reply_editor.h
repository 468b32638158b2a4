#pragma once

#include <cstddef>
#include <string>

#include "console/key.h"

namespace vardel {

/// The state of one reply being edited: its text, the cursor within it and
/// the insert mode. Key handling only changes this state; drawing it on the
/// screen is the console's business.
class ReplyEditor final {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Outcome {
    kEdited,  // the key was taken (or ignored without a sound)
    kBell,    // refused: sound the bell, nothing changed
    kEnter,   // the reply is complete
    kBreak,   // Ctrl+C: interrupt the program
  };

  Outcome HandleKey(const KeyText& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }

 private:
  Outcome HandleControl(char ch);
  Outcome HandleExtended(std::uint8_t scanCode);
  Outcome Type(char ch);
  Outcome TypeTab();
  void DeleteBefore();
  void DeleteUnder();
  void WordLeft();
  void WordRight();
  Outcome MoveRight();

  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

}  // namespace vardel
