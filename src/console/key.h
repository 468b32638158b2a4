#pragma once

#include <cstdint>
#include <string>

namespace vardel {

/// The result of a single-key wait: one character for a character key, or
/// code 0 followed by the key's scan code for an extended key.
using KeyText = std::string;

/// Scan codes of the extended keys, as the PC keyboard numbers them.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPageUp = 132;
}  // namespace scan

inline KeyText CharacterKey(char ch) { return KeyText(1, ch); }
inline KeyText ExtendedKey(std::uint8_t scanCode) {
  return KeyText{'\0', static_cast<char>(scanCode)};
}
inline bool IsExtended(const KeyText& key) { return key.size() == 2 && key[0] == '\0'; }
inline std::uint8_t ScanCode(const KeyText& key) { return static_cast<std::uint8_t>(key[1]); }

}  // namespace vardel
