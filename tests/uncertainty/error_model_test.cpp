#include "uncertainty/error_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace vardel::uncertainty {
namespace {

constexpr double kZ975 = 1.959963984540054;  // the standard normal quantile of 0.975

TEST(ErrorModelTest, InputAtAProbability) {
  const struct {
    const char* name;
    ErrorModel error;
    double value, u, expected;
  } cases[] = {
      {"normal, absolute", {ErrorShape::kNormal, 2, false}, 450, 0.975, 450 + 2 * kZ975},
      {"normal, relative",
       {ErrorShape::kNormal, 0.03, true},
       1.93,
       0.025,
       1.93 - 0.03 * 1.93 * kZ975},
      {"normal at its median", {ErrorShape::kNormal, 0.03, true}, 1.93, 0.5, 1.93},
      {"uniform, absolute", {ErrorShape::kUniform, 0.005, false}, 0.2, 0.25, 0.2 - 0.0025},
      {"uniform, relative to a negative value", {ErrorShape::kUniform, 0.1, true}, -2, 0.75, -1.9},
      {"no error", {ErrorShape::kNormal, 0, false}, 6.7, 0.999, 6.7},
      {"no relative error", {ErrorShape::kUniform, 0, true}, 6.7, 0.001, 6.7},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.expected, InputAt(c.error, c.value, c.u), 1e-12 * std::fabs(c.value)) << c.name;
  }
}

// A draw takes one uniform of the stream, an error-free input too, so that
// the inputs after it draw the same numbers whatever its spread.
TEST(ErrorModelTest, EveryDrawTakesOneUniform) {
  RandomStream stream(5, 9, StreamPurpose::kMemberInputs), same(5, 9, StreamPurpose::kMemberInputs);
  EXPECT_EQ(0.2, DrawInput({ErrorShape::kNormal, 0, false}, 0.2, stream));
  same.Uniform();
  EXPECT_EQ(same.Uniform(), stream.Uniform());
}

TEST(ErrorModelTest, DrawsHaveTheErrorsSpread) {
  constexpr int kDraws = 40000;
  RandomStream stream(1, 1, StreamPurpose::kMemberInputs);
  double sum = 0, squares = 0, widest = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double h = DrawInput({ErrorShape::kNormal, 0.03, true}, 3.12, stream);
    sum += h - 3.12;
    squares += (h - 3.12) * (h - 3.12);
    widest = std::max(widest,
                      std::fabs(DrawInput({ErrorShape::kUniform, 0.05, false}, 6.7, stream) - 6.7));
  }
  const double sd = 0.03 * 3.12;
  EXPECT_NEAR(0, sum / kDraws, 4 * sd / std::sqrt(double{kDraws}));
  EXPECT_NEAR(sd, std::sqrt(squares / kDraws), 0.02 * sd);
  EXPECT_LE(widest, 0.05);
  EXPECT_GT(widest, 0.0499);
}

TEST(ErrorModelTest, CentralIntervalOfAnInput) {
  const Interval normal = InputInterval({ErrorShape::kNormal, 2, false}, 450, 0.95);
  EXPECT_NEAR(450 - 2 * kZ975, normal.low, 1e-12);
  EXPECT_NEAR(450 + 2 * kZ975, normal.high, 1e-12);
  const Interval uniform = InputInterval({ErrorShape::kUniform, 0.1, true}, 2, 0.9);
  EXPECT_NEAR(1.82, uniform.low, 1e-15);
  EXPECT_NEAR(2.18, uniform.high, 1e-15);
  EXPECT_THROW(InputInterval({}, 1, 1.0), std::invalid_argument);
}

TEST(ErrorModelTest, ParsePercent) {
  const struct {
    const char* text;
    std::optional<double> share;
  } cases[] = {
      {"3 %", 0.03},   {"1.5%", 0.015}, {"0 %", 0.0},  {"-3 %", -0.03}, {"2.5   %", 0.025},
      {"3", {}},       {"%", {}},       {" 3 %", {}},  {"3 % ", {}},    {"3 %%", {}},
      {"three %", {}}, {"inf %", {}},   {"nan %", {}}, {"", {}},        {"3 percent", {}},
  };
  for (const auto& c : cases) {
    const std::optional<double> share = ParsePercent(c.text);
    ASSERT_EQ(c.share.has_value(), share.has_value()) << c.text;
    if (share) {
      EXPECT_DOUBLE_EQ(*c.share, *share) << c.text;
    }
  }
}

TEST(ErrorModelTest, SpreadsAreFiniteAndNotNegative) {
  EXPECT_TRUE(IsSpread(0));
  EXPECT_TRUE(IsSpread(0.005));
  for (double spread : {-0.001, HUGE_VAL, std::nan("")}) EXPECT_FALSE(IsSpread(spread)) << spread;
}

}  // namespace
}  // namespace vardel::uncertainty
