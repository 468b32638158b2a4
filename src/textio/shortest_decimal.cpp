#include "textio/shortest_decimal.h"

#include <charconv>

namespace vardel {

std::string ShortestDecimal(float value) {
  char text[32];
  // The shortest round trip of a float, not of the double it widens to.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace vardel
