// The three reply conversions on arbitrary replies: no crash, the values they
// accept stay within their types' rules, and the number conversions give what
// an independent reading of the number forms gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/reply_conversion.h"
#include "fuzz_check.h"
#include "reference_numbers.h"

namespace vardel::fuzz {
namespace {

void CheckNumber(std::string_view reply) {
  const Converted<float> number = ConvertNumberReply(reply);
  if (number.accepted()) Check(std::isfinite(number.value), "an accepted number is finite", reply);
  // Blanks around a reply never change its value.
  const Converted<float> padded = ConvertNumberReply("  " + std::string(reply) + " ");
  Check(padded.refusal == number.refusal, "blanks around a number keep its refusal", reply);
  if (number.accepted() && !std::isnan(number.value))
    Check(padded.value == number.value, "blanks around a number keep its value", reply);
}

// Both conversions read the reply at double precision: a whole number is the
// number rounded, and a number within 16 bits is a whole number too.
void CheckInteger(std::string_view reply) {
  const Converted<std::int16_t> integer = ConvertIntegerReply(reply);
  const Converted<float> number = ConvertNumberReply(reply);
  if (integer.accepted()) {
    Check(number.accepted(), "a reply taken as a whole number is taken as a number", reply);
    Check(std::fabs(number.value - integer.value) <= 0.5f + 1.0f / 256,
          "a whole number is its number rounded", reply);
  } else if (number.accepted() && number.value >= -32768.0f && number.value <= 32767.0f) {
    Check(false, "a number within 16 bits is taken as a whole number", reply);
  }
}

Refusal ReferenceRefusal(reference::Refusal refusal) {
  switch (refusal) {
    case reference::Refusal::kNone:
      return Refusal::kNone;
    case reference::Refusal::kRedo:
      return Refusal::kRedo;
    case reference::Refusal::kOverflow:
      return Refusal::kOverflow;
    case reference::Refusal::kTypeMismatch:
      return Refusal::kTypeMismatch;
  }
  return Refusal::kRedo;
}

// Both conversions give the reference's refusal or its value (zero of either
// sign is zero).
void CheckAgainstReference(std::string_view reply) {
  const Converted<float> number = ConvertNumberReply(reply);
  const reference::Reply expectedNumber = reference::NumberReply(reply);
  Check(number.refusal == ReferenceRefusal(expectedNumber.refusal),
        "a number reply is refused exactly as the rules say", reply);
  if (number.accepted()) {
    Check(number.value == static_cast<float>(expectedNumber.value),
          "a number reply has the value the rules give", reply);
  }
  const Converted<std::int16_t> integer = ConvertIntegerReply(reply);
  const reference::Reply expectedInteger = reference::IntegerReply(reply);
  Check(integer.refusal == ReferenceRefusal(expectedInteger.refusal),
        "a whole-number reply is refused exactly as the rules say", reply);
  if (integer.accepted()) {
    Check(integer.value == expectedInteger.value,
          "a whole-number reply has the value the rules give", reply);
  }
}

void CheckText(std::string_view reply) {
  const Converted<std::string> text = ConvertTextReply(reply);
  if (!text.accepted()) return;
  Check(text.value.size() <= reply.size(), "a text is never longer than its reply", reply);
  const std::size_t start = reply.find_first_not_of(' ');
  const bool quoted = start != std::string_view::npos && reply[start] == '"';
  if (quoted) {
    Check(text.value.find('"') == std::string::npos, "a quoted text holds no quote", reply);
  } else {
    Check(text.value.find(',') == std::string::npos, "a text without quotes holds no comma", reply);
    Check(text.value.empty() || (text.value.front() != ' ' && text.value.back() != ' '),
          "a text without quotes is trimmed", reply);
  }
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  vardel::fuzz::CheckNumber(reply);
  vardel::fuzz::CheckInteger(reply);
  vardel::fuzz::CheckAgainstReference(reply);
  vardel::fuzz::CheckText(reply);
  return 0;
}
