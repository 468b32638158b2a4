#pragma once

#include <string>
#include <vector>

namespace vardel::testing {

/// One line of src/model/rounded_log_exp_hard_cases.txt.
struct RoundingHardCase {
  std::string function;  // natural_log, log2_of_power or power_of_two
  long double argument;  // x, the base or p
  long double exponent;  // of log2_of_power; 0 for the others
  long double result;    // the correct rounding
  int line;
};

/// The hard cases kept beside the rounding code, in the order of the file.
std::vector<RoundingHardCase> ReadRoundingHardCases();

}  // namespace vardel::testing
