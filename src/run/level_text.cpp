#include "run/level_text.h"

#include <charconv>

namespace vardel::run {

std::string DoubleText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string LevelText(double level) { return DoubleText(level); }

std::string PercentText(double level) { return DoubleText(level * 100) + " %"; }

}  // namespace vardel::run
