#include "console/folded_line.h"

#include <algorithm>

#include "textio/ascii.h"
#include "textio/code_page.h"
#include "textio/utf8.h"

namespace vardel {
namespace {

// A byte that may begin a sequence of more than one byte.
bool IsLeadByte(char ch) { return utf8::AnnouncedLength(static_cast<unsigned char>(ch)) > 1; }

}  // namespace

void FoldedLine::Add(std::string_view bytes) {
  if (start_.size() < kStartLength) start_ += bytes.substr(0, kStartLength - start_.size());
  if (unreadable_) return;
  const std::optional<std::string> characters = Utf8ToCp437(bytes);
  if (!characters) {
    unreadable_ = true;
    return;
  }
  for (char ch : *characters) {
    if (entered_) return;
    switch (editor_.HandleKey(CharacterKey(ch))) {
      case ReplyEditor::Outcome::kBreak:
        broken_ = true;
        break;
      case ReplyEditor::Outcome::kEnter:
        entered_ = true;
        break;
      default:
        break;
    }
  }
}

// Every character of an edited reply is one the editor stores as typed, so
// typing the reply again into a fresh editor gives the same reply.
std::optional<std::string> FoldedLine::ReplyKeys() const {
  if (unreadable_) return std::nullopt;
  std::string keys = editor_.text();
  if (broken_) keys += ascii::kCtrlC;
  return keys;
}

// A decoder steps over whole sequences or single bytes, and a sequence holds
// at most four bytes, all but its first continuation bytes. So no sequence
// runs across a byte that is not a continuation byte, nor across one with no
// possible first byte of a sequence among the three before it.
std::size_t LastCharacterBoundary(std::string_view text) {
  for (std::size_t at = text.size() - std::min<std::size_t>(text.size(), 1); at > 0; --at) {
    bool leadNear = false;
    for (std::size_t before = at - std::min<std::size_t>(at, 3); before < at; ++before) {
      leadNear = leadNear || IsLeadByte(text[before]);
    }
    if (!utf8::IsContinuation(text[at]) || !leadNear) return at;
  }
  return 0;
}

}  // namespace vardel
