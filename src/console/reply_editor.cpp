#include "console/reply_editor.h"

#include "textio/ascii.h"

namespace vardel {
namespace {

bool IsWordCharacter(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Control codes that only the editor gives a meaning (ascii:: names the
// others); the codes of neither list are stored in the reply like printable
// characters.
constexpr char kCtrlB = 2, kCtrlE = 5, kCtrlF = 6, kCtrlJ = 10, kCtrlK = 11, kCtrlN = 14,
               kCtrlR = 18, kCtrlT = 20, kCtrlU = 21, kRightCode = 28, kLeftCode = 29, kCode30 = 30,
               kCode31 = 31;

}  // namespace

ReplyEditor::Outcome ReplyEditor::HandleKey(const KeyText& key) {
  if (key.empty()) return Outcome::kEdited;
  if (IsExtended(key)) return HandleExtended(ScanCode(key));
  unsigned char ch = static_cast<unsigned char>(key[0]);
  if (ch < 32) return HandleControl(key[0]);
  return Type(key[0]);
}

ReplyEditor::Outcome ReplyEditor::HandleControl(char ch) {
  switch (ch) {
    case ascii::kCarriageReturn:  // Enter
      insert_ = false;
      return Outcome::kEnter;
    case ascii::kCtrlC:
      insert_ = false;
      return Outcome::kBreak;
    case ascii::kBackspace:
      DeleteBefore();
      return Outcome::kEdited;
    case ascii::kTab:
      return TypeTab();
    case kCtrlJ:
      insert_ = false;
      return Outcome::kEdited;
    case kLeftCode:
    case kRightCode:
    case kCtrlB:
    case kCtrlF:
    case kCtrlK:
    case kCtrlN:
      return HandleExtended(ch == kLeftCode    ? scan::kLeft
                            : ch == kRightCode ? scan::kRight
                            : ch == kCtrlB     ? scan::kCtrlLeft
                            : ch == kCtrlF     ? scan::kCtrlRight
                            : ch == kCtrlK     ? scan::kHome
                                               : scan::kEnd);
    case kCtrlE:
      return HandleExtended(scan::kCtrlEnd);
    case ascii::kEscape:
    case kCtrlU:
      text_.clear();
      cursor_ = 0;
      insert_ = false;
      return Outcome::kEdited;
    case kCtrlR:
      insert_ = !insert_;
      return Outcome::kEdited;
    case kCtrlT:
      return Outcome::kEdited;
    case 0:
    case ascii::kBell:
    case ascii::kFormFeed:
    case kCode30:
    case kCode31:
      return Outcome::kBell;
    default:
      return Type(ch);
  }
}

ReplyEditor::Outcome ReplyEditor::HandleExtended(std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::kDelete:
      DeleteUnder();
      return Outcome::kEdited;
    case scan::kInsert:
      insert_ = !insert_;
      return Outcome::kEdited;
    case scan::kCtrlEnd:
      text_.erase(cursor_);
      insert_ = false;
      return Outcome::kEdited;
    case scan::kRight: {
      Outcome outcome = MoveRight();
      if (outcome != Outcome::kBell) insert_ = false;  // a refused key changes nothing
      return outcome;
    }
    case scan::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case scan::kCtrlLeft:
      WordLeft();
      break;
    case scan::kCtrlRight:
      WordRight();
      break;
    case scan::kHome:
      cursor_ = 0;
      break;
    case scan::kEnd:
      cursor_ = text_.size();
      break;
    default:
      // Function keys do nothing; every other extended key is refused.
      bool functionKey = (scanCode >= scan::kF1 && scanCode < scan::kF1 + 10) ||
                         scanCode == scan::kF11 || scanCode == scan::kF12;
      return functionKey ? Outcome::kEdited : Outcome::kBell;
  }
  insert_ = false;  // the movement keys return to overwrite mode
  return Outcome::kEdited;
}

ReplyEditor::Outcome ReplyEditor::Type(char ch) {
  if (!insert_ && cursor_ < text_.size()) {
    text_[cursor_++] = ch;
    return Outcome::kEdited;
  }
  if (text_.size() >= kMaxLength) return Outcome::kBell;
  text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_), ch);
  ++cursor_;
  return Outcome::kEdited;
}

ReplyEditor::Outcome ReplyEditor::TypeTab() {
  std::size_t blanks = 8 - cursor_ % 8;
  std::size_t added =
      insert_ ? blanks : (cursor_ + blanks > text_.size() ? cursor_ + blanks - text_.size() : 0);
  if (text_.size() + added > kMaxLength) return Outcome::kBell;
  for (std::size_t i = 0; i < blanks; ++i) Type(' ');
  return Outcome::kEdited;
}

ReplyEditor::Outcome ReplyEditor::MoveRight() {
  if (cursor_ < text_.size()) {
    ++cursor_;
    return Outcome::kEdited;
  }
  if (text_.size() >= kMaxLength) return Outcome::kBell;
  text_ += ' ';
  ++cursor_;
  return Outcome::kEdited;
}

void ReplyEditor::DeleteBefore() {
  if (cursor_ > 0) {
    text_.erase(--cursor_, 1);
  } else {
    DeleteUnder();
  }
}

void ReplyEditor::DeleteUnder() {
  if (cursor_ < text_.size()) text_.erase(cursor_, 1);
}

void ReplyEditor::WordLeft() {
  while (cursor_ > 0 && !IsWordCharacter(text_[cursor_ - 1])) --cursor_;
  while (cursor_ > 0 && IsWordCharacter(text_[cursor_ - 1])) --cursor_;
}

void ReplyEditor::WordRight() {
  while (cursor_ < text_.size() && IsWordCharacter(text_[cursor_])) ++cursor_;
  while (cursor_ < text_.size() && !IsWordCharacter(text_[cursor_])) ++cursor_;
}

}  // namespace vardel
