// The numbers of the SVG's coordinates: two decimals at most, as the exact
// decimal expansion of the double rounds them (ties to even), whichever
// path writes them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "plot/svg_text.h"

namespace vardel::plot::svg {
namespace {

std::string ExactFixed(double value) {
  char text[512];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string number(text, result.ptr);
  while (number.ends_with('0')) number.pop_back();
  if (number.ends_with('.')) number.pop_back();
  return number == "-0" ? "0" : number;
}

TEST(SvgNumberTest, EveryCoordinateReadsAsItsExactFixedForm) {
  // Ties and near-ties of the hundredths, signs, zeros, large and odd values.
  const double cases[] = {0,      -0.0,  0.125,       0.375, 2.675,  -2.675, 0.005,
                          -0.005, 0.015, 1.005,       12.5,  -0.004, -0.006, 99.995,
                          1e-300, 1e8,   9999999.995, 1e9,   1.5e10, -3e12,  453.54330708661416,
                          1e300,  NAN,   INFINITY};
  for (double value : cases) EXPECT_EQ(ExactFixed(value), Number(value)) << value;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> page(-2000, 2000);
  std::uniform_int_distribution<int> eighths(-80000, 80000);
  for (int i = 0; i < 200000; ++i) {
    const double value = page(random);
    ASSERT_EQ(ExactFixed(value), Number(value)) << value;
    const double tie = eighths(random) / 8.0;  // every 0.125 and 0.375 is a tie
    ASSERT_EQ(ExactFixed(tie), Number(tie)) << tie;
  }
}

}  // namespace
}  // namespace vardel::plot::svg
