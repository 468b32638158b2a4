#include "run/level_text.h"

#include <charconv>

namespace vardel::run {
namespace {

std::string Shortest(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

std::string LevelText(double level) { return Shortest(level); }

std::string PercentText(double level) { return Shortest(level * 100) + " %"; }

}  // namespace vardel::run
