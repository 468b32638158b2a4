#include "textio/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "textio/utf8.h"

namespace vardel {
namespace {

// Symbols of the control codes 0..31 as the PC text screen draws them.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t kHouse = U'\u2302';  // byte 127

// Bytes 128..255: accented letters, box drawing, Greek letters and symbols.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

std::array<ReverseEntry, 128> BuildReverseMap() {
  std::array<ReverseEntry, 128> entries{};
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
    entries[i] = {kUpperHalf[i], static_cast<std::uint8_t>(128 + i)};
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < kControlGlyphs.size()) return kControlGlyphs[byte];
  if (byte == 127) return kHouse;
  if (byte < 128) return byte;
  return kUpperHalf[byte - 128];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  static const std::array<ReverseEntry, 128> reverse = BuildReverseMap();
  auto found = std::lower_bound(reverse.begin(), reverse.end(), ReverseEntry{ch, 0});
  if (found == reverse.end() || found->first != ch) return std::nullopt;
  return found->second;
}

}  // namespace vardel

namespace vardel {
namespace {

// The first character of UTF-8 text taken into the single-byte form: how many
// bytes it uses and its byte, none when the code page lacks the character.
// A byte that starts no well-formed sequence is taken as it is.
struct TakenCharacter {
  std::size_t length;
  std::optional<char> byte;
};

// A surrogate's half is decoded as its code point, which the code page lacks:
// it is half of a character beyond it, written as two sequences by some
// encoders.
TakenCharacter TakeCharacter(std::string_view text) {
  const utf8::Decoded decoded = utf8::DecodeFirst(text);
  if (decoded.form == utf8::Form::kIllFormed || decoded.codePoint < 0x80) return {1, text[0]};
  std::optional<std::uint8_t> byte = UnicodeToCp437(decoded.codePoint);
  if (!byte) return {decoded.length, std::nullopt};
  return {decoded.length, static_cast<char>(*byte)};
}

}  // namespace

std::optional<std::string> Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    TakenCharacter taken = TakeCharacter(text);
    if (!taken.byte) return std::nullopt;
    out += *taken.byte;
    text.remove_prefix(taken.length);
  }
  return out;
}

std::optional<char> FirstCharacterToCp437(std::string_view text) {
  return TakeCharacter(text).byte;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto byte = static_cast<std::uint8_t>(ch);
    // Control codes too are written as the symbols the screen shows for them.
    utf8::Append(Cp437ToUnicode(byte), out);
  }
  return out;
}

}  // namespace vardel
