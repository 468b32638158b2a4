#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vardel {

/// Why a reply was refused; each refusal repeats the question with
/// "Redo from start", the two conversion errors with their message first.
enum class Refusal {
  kNone,          // accepted
  kRedo,          // not a value of the asked kind
  kOverflow,      // "Overflow": out of the target's range
  kTypeMismatch,  // "Type mismatch": a type mark that does not fit the number
};

template <typename T>
struct Converted {
  Refusal refusal = Refusal::kNone;
  T value{};
  bool accepted() const { return refusal == Refusal::kNone; }
};

/// A reply read as a single-precision number (read at double precision, then
/// rounded to nearest).
Converted<float> ConvertNumberReply(std::string_view reply);
/// A reply read as a 16-bit whole number (rounded half to even).
Converted<std::int16_t> ConvertIntegerReply(std::string_view reply);
/// A reply read as text: blanks skipped in front, a quoted text kept as it
/// stands, an unquoted one trimmed at its end and refused when it holds a comma.
Converted<std::string> ConvertTextReply(std::string_view reply);

}  // namespace vardel
