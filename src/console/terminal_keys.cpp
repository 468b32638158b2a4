#include "console/terminal_keys.h"

#include <algorithm>
#include <optional>

#include "textio/ascii.h"
#include "textio/code_page.h"
#include "textio/utf8.h"

namespace vardel {
namespace {

constexpr KeyCode Extended(std::uint8_t scanCode) { return KeyCode{true, scanCode}; }
constexpr KeyCode Character(std::uint8_t ch) { return KeyCode{false, ch}; }

// Scan codes of keys that the editor only refuses, so key.h has no names for them.
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kKeypadCentre = 76;
constexpr std::uint8_t kShiftF1 = 84;  // Shift+F1..F10 are 84..93
constexpr std::uint8_t kShiftF11 = 135;
constexpr std::uint8_t kShiftF12 = 136;
constexpr std::uint8_t kCtrlUp = 141;
constexpr std::uint8_t kCtrlDown = 145;

// The fallbacks are what xterm-like terminals (tmux included) send, so that a
// TERM without the capability (screen, linux) still decodes them. A sequence
// that the description already binds to another key keeps that binding's code
// and is mapped here as well (xterm's "find" is the Home key's \E[1~).
constexpr TerminalKey kTerminalKeys[] = {
    {"kcuu1", {"\033[A", "\033OA"}, Extended(scan::kUp)},
    {"kcud1", {"\033[B", "\033OB"}, Extended(scan::kDown)},
    {"kcub1", {"\033[D", "\033OD"}, Extended(scan::kLeft)},
    {"kcuf1", {"\033[C", "\033OC"}, Extended(scan::kRight)},
    {"khome", {"\033[1~", "\033[H", "\033OH"}, Extended(scan::kHome)},
    {"kend", {"\033[4~", "\033[F", "\033OF"}, Extended(scan::kEnd)},
    {"kfnd", {}, Extended(scan::kHome)},
    {"kslt", {}, Extended(scan::kEnd)},
    {"kich1", {"\033[2~"}, Extended(scan::kInsert)},
    {"kdch1", {"\033[3~"}, Extended(scan::kDelete)},
    {"kpp", {"\033[5~"}, Extended(scan::kPageUp)},
    {"knp", {"\033[6~"}, Extended(scan::kPageDown)},
    {"kLFT5", {"\033[1;5D", "\033Od"}, Extended(scan::kCtrlLeft)},
    {"kRIT5", {"\033[1;5C", "\033Oc"}, Extended(scan::kCtrlRight)},
    {"kEND5", {"\033[1;5F", "\033[4;5~"}, Extended(scan::kCtrlEnd)},
    {"kHOM5", {"\033[1;5H", "\033[1;5~"}, Extended(scan::kCtrlHome)},
    {"kNXT5", {"\033[6;5~"}, Extended(scan::kCtrlPageDown)},
    {"kPRV5", {"\033[5;5~"}, Extended(scan::kCtrlPageUp)},
    {"kUP5", {"\033[1;5A"}, Extended(kCtrlUp)},
    {"kDN5", {"\033[1;5B"}, Extended(kCtrlDown)},
    {"ka1", {}, Extended(scan::kHome)},
    {"ka3", {}, Extended(scan::kPageUp)},
    {"kb2", {"\033[E", "\033OE"}, Extended(kKeypadCentre)},
    {"kc1", {}, Extended(scan::kEnd)},
    {"kc3", {}, Extended(scan::kPageDown)},
    {"kcbt", {"\033[Z"}, Extended(kShiftTab)},
    {"kbs", {}, Character(ascii::kBackspace)},
    {"kent", {"\033OM"}, Character(ascii::kCarriageReturn)},
    {"kf1", {"\033OP", "\033[11~"}, Extended(scan::kF1)},
    {"kf2", {"\033OQ", "\033[12~"}, Extended(scan::kF1 + 1)},
    {"kf3", {"\033OR", "\033[13~"}, Extended(scan::kF1 + 2)},
    {"kf4", {"\033OS", "\033[14~"}, Extended(scan::kF1 + 3)},
    {"kf5", {"\033[15~"}, Extended(scan::kF1 + 4)},
    {"kf6", {"\033[17~"}, Extended(scan::kF1 + 5)},
    {"kf7", {"\033[18~"}, Extended(scan::kF1 + 6)},
    {"kf8", {"\033[19~"}, Extended(scan::kF1 + 7)},
    {"kf9", {"\033[20~"}, Extended(scan::kF1 + 8)},
    {"kf10", {"\033[21~"}, Extended(scan::kF1 + 9)},
    {"kf11", {"\033[23~"}, Extended(scan::kF11)},
    {"kf12", {"\033[24~"}, Extended(scan::kF12)},
    {"kf13", {"\033[1;2P"}, Extended(kShiftF1)},
    {"kf14", {"\033[1;2Q"}, Extended(kShiftF1 + 1)},
    {"kf15", {"\033[1;2R"}, Extended(kShiftF1 + 2)},
    {"kf16", {"\033[1;2S"}, Extended(kShiftF1 + 3)},
    {"kf17", {"\033[15;2~"}, Extended(kShiftF1 + 4)},
    {"kf18", {"\033[17;2~"}, Extended(kShiftF1 + 5)},
    {"kf19", {"\033[18;2~"}, Extended(kShiftF1 + 6)},
    {"kf20", {"\033[19;2~"}, Extended(kShiftF1 + 7)},
    {"kf21", {"\033[20;2~"}, Extended(kShiftF1 + 8)},
    {"kf22", {"\033[21;2~"}, Extended(kShiftF1 + 9)},
    {"kf23", {"\033[23;2~"}, Extended(kShiftF11)},
    {"kf24", {"\033[24;2~"}, Extended(kShiftF12)},
};

}  // namespace

std::span<const TerminalKey> TerminalKeys() { return kTerminalKeys; }

std::optional<KeyCode> KeyForCharacter(char32_t ch) {
  if (ch == 127) return Character(ascii::kBackspace);
  if (ch < 128) return Character(static_cast<std::uint8_t>(ch));
  if (auto byte = UnicodeToCp437(ch)) return Character(*byte);
  return std::nullopt;
}

namespace {

// The length of an escape sequence that the table lacks: ESC O and one
// character, or ESC [, parameters, intermediates and a final character.
std::size_t UnknownSequenceLength(std::string_view bytes) {
  if (bytes.size() < 2 || (bytes[1] != '[' && bytes[1] != 'O')) return 1;
  if (bytes[1] == 'O') return std::min<std::size_t>(3, bytes.size());
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
  return std::min(end + 1, bytes.size());
}

}  // namespace

SentKey TakeSentKey(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (bytes.front() == ascii::kEscape) {
    SentKey longest{CharacterKey(ascii::kEscape), 1};
    for (const TerminalKey& entry : kTerminalKeys) {
      for (std::string_view sequence : entry.fallbacks) {
        if (!sequence.empty() && bytes.starts_with(sequence) && sequence.size() > longest.length)
          longest = {entry.key.Text(), sequence.size()};
      }
    }
    if (longest.length == 1 && UnknownSequenceLength(bytes) > 1)
      return {{}, UnknownSequenceLength(bytes)};
    return longest;
  }
  const std::size_t length = utf8::DecodeFirst(bytes).length;
  const std::optional<char> character = FirstCharacterToCp437(bytes.substr(0, length));
  if (!character) return {{}, length};
  // DEL is Backspace, as KeyForCharacter has it; any other byte is its key.
  const char ch = *character == '\x7f' ? ascii::kBackspace : *character;
  return {CharacterKey(ch), length};
}

}  // namespace vardel
