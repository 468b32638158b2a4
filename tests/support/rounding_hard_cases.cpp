#include "support/rounding_hard_cases.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vardel::testing {
namespace {

long double HexNumber(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

}  // namespace

std::vector<RoundingHardCase> ReadRoundingHardCases() {
  std::ifstream file(std::filesystem::path(VARDEL_SOURCE_DIR) / "src" / "model" /
                     "rounded_log_exp_hard_cases.txt");
  std::vector<RoundingHardCase> cases;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    RoundingHardCase c{};
    c.line = line;
    std::string argument, exponent, result;
    fields >> c.function >> argument;
    if (c.function == "log2_of_power") fields >> exponent;
    fields >> result;
    c.argument = HexNumber(argument);
    c.exponent = exponent.empty() ? 0 : HexNumber(exponent);
    c.result = HexNumber(result);
    cases.push_back(c);
  }
  return cases;
}

}  // namespace vardel::testing
