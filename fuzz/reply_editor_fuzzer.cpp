// Prompted questions answered by random key sequences. A shadow editor takes
// the same keys as the console's own, so that each wait can check the editor's
// state and the reply as the console has drawn it on the screen model.
//
// Input: row and column where the first prompt starts, the prompt's length,
// the kind of question, then the keys: a byte 0 and the next byte form an
// extended key, any other byte is a character key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/reply_editor.h"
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

class KeyScript : public ConsoleBackend {
 public:
  explicit KeyScript(std::string_view keys) : keys_(keys) {}

  void Bell() override {}

  InputEvent WaitForKey(const Screen& screen) override {
    Check(screen.cursorRow() >= 1 && screen.cursorRow() <= Screen::kRows &&
              screen.cursorColumn() >= 1 && screen.cursorColumn() <= Screen::kColumns,
          "the cursor stays on the screen");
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
    editor_ = ReplyEditor();
    origin_.pending = screen.pending();
    origin_.row = origin_.pending ? screen.cursorRow() + 1 : screen.cursorRow();
    origin_.column = origin_.pending ? 1 : screen.cursorColumn();
    origin_.scrolls = screen.scrollCount();
  }

  void TakeKey(const KeyText& key) {
    const std::string text = editor_.text();
    const std::size_t cursor = editor_.cursor();
    const bool insert = editor_.insertMode();
    const ReplyEditor::Outcome outcome = editor_.HandleKey(key);
    Check(editor_.text().size() <= ReplyEditor::kMaxLength, "a reply holds at most 255 characters");
    Check(editor_.cursor() <= editor_.text().size(), "the reply's cursor stays within it");
    if (outcome == ReplyEditor::Outcome::kBell)
      Check(editor_.text() == text && editor_.cursor() == cursor && editor_.insertMode() == insert,
            "a refused key changes nothing");
    if (outcome == ReplyEditor::Outcome::kEnter || outcome == ReplyEditor::Outcome::kBreak) {
      Check(!editor_.insertMode(), "Enter and Ctrl+C return to overwrite mode");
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
  ReplyEditor editor_;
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
          Check(console.PromptText(prompt, suffix).size() <= ReplyEditor::kMaxLength,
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
