// Prompted questions answered by random key sequences. A model of what each
// key does to the reply, written from the editing rules with plain string
// operations, takes the same keys as the console's editor, so that each wait
// can check the reply and the cursor as the console has drawn them on the
// screen model, and the bell.
//
// Input: row and column where the first prompt starts, the prompt's length,
// the kind of question, then the keys: a byte 0 and the next byte form an
// extended key, any other byte is a character key.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/key.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "fuzz_check.h"

namespace vardel::fuzz {
namespace {

// Where the reply being edited starts and how far the screen had scrolled then.
struct ReplyOrigin {
  int row = 1;
  int column = 1;
  bool pending = false;  // the prompt ended in column 80
  std::uint64_t scrolls = 0;
};

// The reply editor's rules, key by key: the reply, the cursor within it and
// the insert mode.
class EditingRules {
 public:
  static constexpr std::size_t kMaxLength = 255;
  enum class Result { kTaken, kBell, kEnter, kBreak };

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }

  Result Key(const KeyText& key) {
    if (key.size() == 2 && key[0] == '\0') return Extended(static_cast<std::uint8_t>(key[1]));
    return Character(key[0]);
  }

 private:
  static bool InWord(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  }

  Result Character(char ch) {
    switch (ch) {
      case 13:  // Enter
        insert_ = false;
        return Result::kEnter;
      case 3:  // Ctrl+C
        insert_ = false;
        return Result::kBreak;
      case 8:  // Backspace: the character before the cursor, at the start the one under it
        if (cursor_ > 0) {
          text_.erase(--cursor_, 1);
        } else if (!text_.empty()) {
          text_.erase(0, 1);
        }
        return Result::kTaken;
      case 9:
        return Tab();
      case 10:  // Ctrl+J
        insert_ = false;
        return Result::kTaken;
      case 29:
        return Extended(kLeft);
      case 28:
        return Extended(kRight);
      case 2:
        return Extended(kWordLeft);
      case 6:
        return Extended(kWordRight);
      case 11:
        return Extended(kHome);
      case 14:
        return Extended(kEnd);
      case 5:
        return Extended(kCutToEnd);
      case 27:  // Esc
      case 21:  // Ctrl+U
        text_.clear();
        cursor_ = 0;
        insert_ = false;
        return Result::kTaken;
      case 18:  // Ctrl+R
        insert_ = !insert_;
        return Result::kTaken;
      case 20:
        return Result::kTaken;
      case 0:
      case 7:
      case 12:
      case 30:
      case 31:
        return Result::kBell;
      default:
        return Type(ch);
    }
  }

  static constexpr std::uint8_t kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kInsert = 82,
                                kDelete = 83, kWordLeft = 115, kWordRight = 116, kCutToEnd = 117;

  Result Extended(std::uint8_t code) {
    switch (code) {
      case kDelete:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        return Result::kTaken;
      case kInsert:
        insert_ = !insert_;
        return Result::kTaken;
      case kCutToEnd:
        text_.resize(cursor_);
        break;
      case kRight:
        if (cursor_ == text_.size()) {
          if (text_.size() == kMaxLength) return Result::kBell;
          text_ += ' ';
        }
        ++cursor_;
        break;
      case kLeft:
        cursor_ -= cursor_ > 0 ? 1 : 0;
        break;
      case kWordLeft:
        while (cursor_ > 0 && !InWord(text_[cursor_ - 1])) --cursor_;
        while (cursor_ > 0 && InWord(text_[cursor_ - 1])) --cursor_;
        break;
      case kWordRight:
        while (cursor_ < text_.size() && InWord(text_[cursor_])) ++cursor_;
        while (cursor_ < text_.size() && !InWord(text_[cursor_])) ++cursor_;
        break;
      case kHome:
        cursor_ = 0;
        break;
      case kEnd:
        cursor_ = text_.size();
        break;
      default: {
        const bool functionKey = (code >= 59 && code <= 68) || code == 133 || code == 134;
        return functionKey ? Result::kTaken : Result::kBell;
      }
    }
    insert_ = false;
    return Result::kTaken;
  }

  // In overwrite mode the character replaces the one under the cursor.
  Result Type(char ch) {
    if (!insert_ && cursor_ < text_.size()) {
      text_[cursor_++] = ch;
      return Result::kTaken;
    }
    if (text_.size() == kMaxLength) return Result::kBell;
    text_.insert(cursor_++, 1, ch);
    return Result::kTaken;
  }

  // Blanks up to the next multiple of 8; refused whole when the reply would
  // grow past its length.
  Result Tab() {
    const std::size_t blanks = 8 - cursor_ % 8;
    const std::size_t length =
        insert_ ? text_.size() + blanks : std::max(text_.size(), cursor_ + blanks);
    if (length > kMaxLength) return Result::kBell;
    for (std::size_t i = 0; i < blanks; ++i) Type(' ');
    return Result::kTaken;
  }

  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

class KeyScript final : public ConsoleBackend {
 public:
  explicit KeyScript(std::string_view keys) : keys_(keys) {}

  void Bell() override { ++bells_; }

  InputEvent WaitForKey(const Screen& screen) override {
    Check(screen.cursorRow() >= 1 && screen.cursorRow() <= Screen::kRows &&
              screen.cursorColumn() >= 1 && screen.cursorColumn() <= Screen::kColumns,
          "the cursor stays on the screen");
    Check(bells_ == (bellExpected_ ? 1 : 0), "the bell sounds for a refused key, and only then",
          editor_.text());
    bells_ = 0;
    if (replyStarts_) StartReply(screen);
    CheckReplyDrawn(screen);
    if (next_ >= keys_.size()) return {InputEvent::Kind::kEndOfInput, {}};
    KeyText key = NextKey();
    TakeKey(key);
    return {InputEvent::Kind::kKey, key};
  }

 private:
  KeyText NextKey() {
    const char ch = keys_[next_++];
    if (ch != '\0' || next_ >= keys_.size()) return CharacterKey(ch);
    return ExtendedKey(static_cast<std::uint8_t>(keys_[next_++]));
  }

  void StartReply(const Screen& screen) {
    replyStarts_ = false;
    editor_ = EditingRules();
    origin_.pending = screen.pending();
    origin_.row = origin_.pending ? screen.cursorRow() + 1 : screen.cursorRow();
    origin_.column = origin_.pending ? 1 : screen.cursorColumn();
    origin_.scrolls = screen.scrollCount();
  }

  void TakeKey(const KeyText& key) {
    const EditingRules::Result result = editor_.Key(key);
    bellExpected_ = result == EditingRules::Result::kBell;
    if (result == EditingRules::Result::kEnter || result == EditingRules::Result::kBreak) {
      replyStarts_ = true;
    }
  }

  // Within the text region the reply stands on the screen from its origin,
  // rows counted on past column 80, and the cursor is on the editor's cell.
  void CheckReplyDrawn(const Screen& screen) const {
    if (origin_.row > Screen::kTextRows)
      return;  // row 25 does not scroll: a long reply wraps onto itself
    const int originRow = origin_.row - static_cast<int>(screen.scrollCount() - origin_.scrolls);
    const std::string& text = editor_.text();
    auto cellOf = [&](std::size_t index) {
      const std::size_t linear = static_cast<std::size_t>(origin_.column - 1) + index;
      return std::pair{originRow + static_cast<int>(linear / Screen::kColumns),
                       static_cast<int>(linear % Screen::kColumns) + 1};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto [row, column] = cellOf(i);
      Check(row >= 1 && row <= Screen::kTextRows && screen.cell(row, column).ch == text[i],
            "the screen shows the reply as edited", text);
    }
    const auto [row, column] = cellOf(editor_.cursor());
    const bool onCell = screen.cursorRow() == row && screen.cursorColumn() == column;
    // At the start of a row the cursor may instead stay pending behind the row above.
    const bool behindRowAbove = column == 1 && screen.pending() && screen.cursorRow() == row - 1 &&
                                screen.cursorColumn() == Screen::kColumns;
    Check(onCell || behindRowAbove, "the cursor stands on the reply's cursor", text);
  }

  std::string_view keys_;
  std::size_t next_ = 0;
  EditingRules editor_;
  int bells_ = 0;
  bool bellExpected_ = false;
  ReplyOrigin origin_;
  bool replyStarts_ = true;
};

// Questions of the kinds the program asks, one after the other, until the keys run out.
void AskQuestions(Console& console, std::string_view prompt, Suffix suffix, int kind) {
  for (;;) {
    try {
      switch (kind) {
        case 0:
          console.PromptNumber(prompt, suffix);
          break;
        case 1:
          console.PromptInteger(prompt, suffix);
          break;
        default:
          Check(console.PromptText(prompt, suffix).size() <= EditingRules::kMaxLength,
                "a text reply holds at most 255 characters");
          break;
      }
    } catch (const BreakRequest&) {
      ClearPendingSignals();
    } catch (const InputEnded&) {
      return;
    }
    kind = (kind + 1) % 3;
  }
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vardel::fuzz::KeyScript keys(input.substr(4));
  vardel::Console console(keys);
  console.MoveCursor(1 + data[0] % vardel::Screen::kRows, 1 + data[1] % vardel::Screen::kColumns);
  const std::string prompt(data[2] % 200, 'p');
  const vardel::Suffix suffix =
      (data[3] & 1) != 0 ? vardel::Suffix::kQuestionMark : vardel::Suffix::kNone;
  vardel::fuzz::AskQuestions(console, prompt, suffix, (data[3] >> 1) % 3);
  vardel::ClearPendingSignals();
  return 0;
}
