#pragma once

// A reference reading of the program's number forms, written from the rules
// alone and sharing no code with the program: the replies to number
// questions, and the items of a recorded file with their separators. The
// fuzz targets of the readers compare the program with it.
//
// Decimal numbers are read with the C library's strtod, which rounds
// correctly; the program reads them otherwise.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardel::fuzz::reference {

// A number at the start of a text, as the rules describe it.
struct Number {
  enum Kind { kNone, kDecimal, kHex, kOctal } kind = kNone;
  std::string text;                    // a decimal in the form strtod reads, E for D
  bool digitsOnly = false;             // no point, no exponent
  bool negative = false;               // a decimal's sign
  std::optional<std::uint64_t> whole;  // the digits before any point; none past 64 bits
  std::size_t end = 0;                 // where the number ends
};

inline bool IsDigitOf(char ch, int base) {
  if (base == 16) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
  }
  return ch >= '0' && ch < '0' + base;
}

inline int DigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  return (ch | 0x20) - 'a' + 10;
}

// The digits from `at` on, added to `whole` in the base.
inline std::size_t ReadDigits(std::string_view s, std::size_t at, int base,
                              std::optional<std::uint64_t>& whole, std::string* copy) {
  for (; at < s.size() && IsDigitOf(s[at], base); ++at) {
    if (copy != nullptr) *copy += s[at];
    if (whole) {
      const unsigned __int128 next =
          static_cast<unsigned __int128>(*whole) * static_cast<unsigned>(base) +
          static_cast<unsigned>(DigitValue(s[at]));
      if (next > UINT64_MAX) {
        whole.reset();
      } else {
        whole = static_cast<std::uint64_t>(next);
      }
    }
  }
  return at;
}

// "&H" and hex digits, "&O" and octal ones, with `bareAmpersand` "&" and octal
// ones too; otherwise an optional sign, digits with at most one point and at
// least one digit, then an exponent mark E or D with an optional sign, which
// counts only with at least one digit.
inline Number ScanNumber(std::string_view s, bool bareAmpersand) {
  Number n;
  if (!s.empty() && s[0] == '&') {
    int base = 0;
    std::size_t at = 1;
    if (s.size() > 1 && (s[1] == 'H' || s[1] == 'h')) {
      base = 16;
      at = 2;
    } else if (s.size() > 1 && (s[1] == 'O' || s[1] == 'o')) {
      base = 8;
      at = 2;
    } else if (bareAmpersand) {
      base = 8;
    } else {
      return {};
    }
    n.whole = 0;
    const std::size_t end = ReadDigits(s, at, base, n.whole, nullptr);
    if (end == at) return {};
    n.kind = base == 16 ? Number::kHex : Number::kOctal;
    n.digitsOnly = true;
    n.end = end;
    return n;
  }
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) n.negative = s[at++] == '-';
  n.text = n.negative ? "-" : "";
  n.whole = 0;
  const std::size_t integerEnd = ReadDigits(s, at, 10, n.whole, &n.text);
  bool anyDigit = integerEnd > at;
  at = integerEnd;
  bool point = false;
  if (at < s.size() && s[at] == '.') {
    point = true;
    n.text += '.';
    std::optional<std::uint64_t> ignored;
    const std::size_t fractionEnd = ReadDigits(s, at + 1, 10, ignored, &n.text);
    anyDigit = anyDigit || fractionEnd > at + 1;
    at = fractionEnd;
  }
  if (!anyDigit) return {};
  n.kind = Number::kDecimal;
  n.digitsOnly = !point;
  n.end = at;
  if (at < s.size() && (s[at] == 'E' || s[at] == 'e' || s[at] == 'D' || s[at] == 'd')) {
    std::size_t next = at + 1;
    std::string exponent = "e";
    if (next < s.size() && (s[next] == '+' || s[next] == '-')) exponent += s[next++];
    std::optional<std::uint64_t> ignored;
    const std::size_t digitsEnd = ReadDigits(s, next, 10, ignored, &exponent);
    if (digitsEnd > next) {
      n.text += exponent;
      n.digitsOnly = false;
      n.end = digitsEnd;
    }
  }
  return n;
}

// Whether a type mark fits: "%" and "&" only behind digits alone, within 16
// and 32 bits (signed for decimals, unsigned for hex and octal).
inline bool MarkFits(char mark, const Number& n) {
  if (mark != '%' && mark != '&') return true;
  if (!n.digitsOnly || !n.whole) return false;
  const bool sixteen = mark == '%';
  if (n.kind != Number::kDecimal) return *n.whole <= (sixteen ? 0xFFFFu : 0xFFFFFFFFu);
  const std::uint64_t positive = sixteen ? 32767 : 2147483647;
  return *n.whole <= positive + (n.negative ? 1 : 0);
}

// The value at double precision; none when it is too large (a double's range,
// or 32 bits for hex and octal, which are signed 16- or 32-bit numbers).
inline std::optional<double> ValueOf(const Number& n) {
  if (n.kind == Number::kDecimal) {
    errno = 0;
    const double value = std::strtod(n.text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
  }
  if (!n.whole || *n.whole > 0xFFFFFFFFu) return std::nullopt;
  if (*n.whole <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(*n.whole));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*n.whole)));
}

enum class Refusal { kNone, kRedo, kOverflow, kTypeMismatch };

struct Reply {
  Refusal refusal = Refusal::kNone;
  double value = 0;
};

// A reply to a number question, at double precision.
inline Reply ReadReply(std::string_view reply) {
  std::string s(reply);
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  // Blanks between the characters count only in a decimal number.
  if (s[0] != '&') {
    std::string packed;
    for (char ch : s) {
      if (ch != ' ') packed += ch;
    }
    s = packed;
  }
  const Number n = ScanNumber(s, /*bareAmpersand=*/true);
  if (n.kind == Number::kNone) return {Refusal::kRedo};
  std::size_t end = n.end;
  if (end < s.size() && (s[end] == '!' || s[end] == '#' || s[end] == '%' || s[end] == '&')) {
    if (!MarkFits(s[end], n)) return {Refusal::kTypeMismatch};
    ++end;
  }
  if (end != s.size()) return {Refusal::kRedo};
  const std::optional<double> value = ValueOf(n);
  if (!value) return {Refusal::kOverflow};
  return {Refusal::kNone, *value};
}

// The single a number question takes from the reply.
inline Reply NumberReply(std::string_view reply) {
  Reply r = ReadReply(reply);
  if (r.refusal == Refusal::kNone && std::isinf(static_cast<float>(r.value))) {
    return {Refusal::kOverflow};
  }
  if (r.refusal == Refusal::kNone) r.value = static_cast<float>(r.value);
  return r;
}

// The 16-bit whole number a whole-number question takes: rounded half to even.
inline Reply IntegerReply(std::string_view reply) {
  Reply r = ReadReply(reply);
  if (r.refusal != Refusal::kNone) return r;
  const double whole = std::nearbyint(r.value);
  if (!(whole >= -32768 && whole <= 32767)) return {Refusal::kOverflow};
  return {Refusal::kNone, whole};
}

// ---- Recorded files

constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;
constexpr int kInputPastEnd = 62;

// A file's numbers read one after the other until its data ends: the values,
// and the error that stopped the reading (0 when the end test stopped it).
struct FileNumbers {
  std::vector<float> values;
  int error = 0;
};

// The value of one item's characters: tabs and line feeds dropped, the
// number at its start, a "%" or "&" right behind it that does not fit.
inline int ItemValue(const std::string& item, float& value) {
  std::string s;
  for (char ch : item) {
    if (ch != '\t' && ch != '\n') s += ch;
  }
  value = 0;
  const Number n = ScanNumber(s, /*bareAmpersand=*/false);
  if (n.kind == Number::kNone) return 0;
  if (n.end < s.size() && !MarkFits(s[n.end], n)) return kTypeMismatch;
  const std::optional<double> wide = ValueOf(n);
  if (!wide || std::isinf(static_cast<float>(*wide))) return kOverflow;
  value = static_cast<float>(*wide);
  return 0;
}

// Reads a file's bytes as the channel reads numbers: the data ends at the
// end of the file or at a byte 26; every number is preceded by the end test.
inline FileNumbers ReadFileNumbers(std::string_view bytes) {
  const std::size_t data = std::min(bytes.find('\x1a'), bytes.size());
  std::size_t at = 0;
  auto peek = [&]() -> int { return at < data ? static_cast<unsigned char>(bytes[at]) : -1; };
  FileNumbers numbers;
  while (peek() >= 0) {
    while (peek() == ' ') ++at;
    if (peek() < 0) {
      numbers.error = kInputPastEnd;
      return numbers;
    }
    std::string item;
    bool afterLineFeed = false;
    for (int ch = peek(); ch >= 0; ch = peek()) {
      ++at;
      if (ch == 0) continue;
      if (ch == '\r' && afterLineFeed) {
        afterLineFeed = false;
        continue;
      }
      if (ch == ',' || ch == ' ' || ch == '\r') {
        // A blank may be followed by more blanks and one comma or one line end.
        if (ch == ' ') {
          while (peek() == ' ') ++at;
          if (peek() == ',') {
            ++at;
            break;
          }
          if (peek() != '\r') break;
          ++at;
          ch = '\r';
        }
        if (ch == '\r' && peek() == '\n') ++at;
        break;
      }
      item += static_cast<char>(ch);
      afterLineFeed = ch == '\n';
    }
    float value = 0;
    numbers.error = ItemValue(item, value);
    if (numbers.error != 0) return numbers;
    numbers.values.push_back(value);
  }
  return numbers;
}

}  // namespace vardel::fuzz::reference
