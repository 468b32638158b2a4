#include "textio/shortest_decimal.h"

#include <charconv>

namespace vardel {

std::string ShortestDecimal(float value) {
  std::string text;
  AppendShortestDecimal(text, value);
  return text;
}

std::string ShortestDouble(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

void AppendShortestDecimal(std::string& text, float value) {
  char digits[32];
  // The shortest round trip of a float, not of the double it widens to.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

}  // namespace vardel
