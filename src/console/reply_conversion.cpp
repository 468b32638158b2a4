#include "console/reply_conversion.h"

#include <cmath>
#include <optional>
#include <string>

#include "textio/ascii.h"
#include "textio/number_text.h"

namespace vardel {
namespace {

// The value of a reply that has passed the lexical rules, at double precision.
struct ReplyNumber {
  Refusal refusal = Refusal::kNone;
  double value = 0;
};

// The whole reply must be one number, with at most one type mark behind it.
// Blanks are ignored around it and, in a decimal number, between its
// characters; "&" alone also starts an octal number here.
ReplyNumber ReadNumber(std::string_view reply) {
  std::string_view trimmed = TrimBlanks(reply);
  if (trimmed.empty()) return {Refusal::kNone, 0};
  std::string text(trimmed);
  if (text.front() != '&') std::erase(text, ' ');
  NumberText number = ScanNumber(text, /*bareAmpersandOctal=*/true);
  if (number.kind == NumberText::Kind::kNone) return {Refusal::kRedo};
  std::size_t end = number.end;
  if (end < text.size() && IsTypeMark(text[end])) {
    if (!TypeMarkFits(text[end], number)) return {Refusal::kTypeMismatch};
    ++end;
  }
  if (end != text.size()) return {Refusal::kRedo};
  std::optional<double> value = NumberValue(number);
  if (!value) return {Refusal::kOverflow};
  return {Refusal::kNone, *value};
}

}  // namespace

Converted<float> ConvertNumberReply(std::string_view reply) {
  ReplyNumber number = ReadNumber(reply);
  if (number.refusal != Refusal::kNone) return {number.refusal};
  float value = static_cast<float>(number.value);
  if (std::isinf(value)) return {Refusal::kOverflow};
  return {Refusal::kNone, value};
}

Converted<std::int16_t> ConvertIntegerReply(std::string_view reply) {
  ReplyNumber number = ReadNumber(reply);
  if (number.refusal != Refusal::kNone) return {number.refusal};
  double whole = std::nearbyint(number.value);  // the default rounding: half to even
  if (!(whole >= -32768 && whole <= 32767)) return {Refusal::kOverflow};
  return {Refusal::kNone, static_cast<std::int16_t>(whole)};
}

Converted<std::string> ConvertTextReply(std::string_view reply) {
  std::size_t start = reply.find_first_not_of(' ');
  if (start == std::string_view::npos) return {Refusal::kNone, std::string()};
  std::string_view text = reply.substr(start);
  if (text.front() == '"') {
    text.remove_prefix(1);
    std::size_t close = text.find('"');
    if (close == std::string_view::npos) return {Refusal::kNone, std::string(text)};
    if (text.substr(close + 1).find_first_not_of(' ') != std::string_view::npos)
      return {Refusal::kRedo};
    return {Refusal::kNone, std::string(text.substr(0, close))};
  }
  if (text.find(',') != std::string_view::npos) return {Refusal::kRedo};
  return {Refusal::kNone, std::string(TrimBlanks(text))};
}

}  // namespace vardel
