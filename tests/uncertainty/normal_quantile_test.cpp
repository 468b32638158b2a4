#include "uncertainty/normal_quantile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {
namespace {

TEST(NormalQuantileTest, KnownQuantiles) {
  const struct {
    double p;
    double x;
  } cases[] = {
      {0.5, 0},
      {0.75, 0.6744897501960817},
      {0.9, 1.2815515655446004},
      {0.975, 1.959963984540054},
      {0.995, 2.5758293035489004},
      {1e-10, -6.361340902404056},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(c.x, NormalQuantile(c.p), 4e-16 * (1 + std::fabs(c.x))) << c.p;
}

// The quantile is the inverse of the distribution function as far as a double
// x can say: a unit in the last place of x moves the distribution function by
// about x^2 units in the last place of p. Over the range of the streams'
// uniforms and beyond, down to 1e-300.
TEST(NormalQuantileTest, InvertsTheDistributionFunction) {
  std::vector<double> probabilities = {1e-300, 1e-100, 0.02425, 0.0242499999, 0.4999999};
  for (double p = 0x1p-53; p < 0.5; p *= 1.37) probabilities.push_back(p);
  for (double p : probabilities) {
    const double x = NormalQuantile(p);
    const double bound = 4 * std::numeric_limits<double>::epsilon() * (1 + x * x);
    EXPECT_NEAR(1, NormalDistribution(x) / p, bound) << p;
  }
}

// For the streams' uniforms u, 1 - u is again one, and its quantile is exactly
// minus that of u.
TEST(NormalQuantileTest, OddAboutOneHalf) {
  RandomStream stream(1, 2, StreamPurpose::kMemberInputs);
  for (int i = 0; i < 1000; ++i) {
    const double u = stream.Uniform();
    EXPECT_EQ(-NormalQuantile(u), NormalQuantile(1 - u)) << u;
  }
}

TEST(NormalQuantileTest, RefusesProbabilitiesOutsideTheOpenInterval) {
  for (double p : {0.0, 1.0, -0.1, 1.5, std::nan("")}) {
    EXPECT_THROW(NormalQuantile(p), std::domain_error) << p;
  }
}

}  // namespace
}  // namespace vardel::uncertainty
