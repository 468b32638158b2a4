#include "uncertainty/normal_quantile.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vardel::uncertainty {
namespace {

// P. J. Acklam's rational approximation of the lower half, relative error
// below 1.15e-9: a central piece for 0.02425 <= p <= 0.5 and a tail below.
constexpr double kA[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                         1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
constexpr double kB[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                         6.680131188771972e+01, -1.328068155288572e+01};
constexpr double kC[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                         -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
constexpr double kD[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                         3.754408661907416e+00};
constexpr double kTailEnd = 0.02425;

double LowerHalfEstimate(double p) {
  if (p < kTailEnd) {
    const double q = std::sqrt(-2 * std::log(p));
    return (((((kC[0] * q + kC[1]) * q + kC[2]) * q + kC[3]) * q + kC[4]) * q + kC[5]) /
           ((((kD[0] * q + kD[1]) * q + kD[2]) * q + kD[3]) * q + 1);
  }
  const double q = p - 0.5;
  const double r = q * q;
  return (((((kA[0] * r + kA[1]) * r + kA[2]) * r + kA[3]) * r + kA[4]) * r + kA[5]) * q /
         (((((kB[0] * r + kB[1]) * r + kB[2]) * r + kB[3]) * r + kB[4]) * r + 1);
}

// One step of Halley's method on NormalDistribution(x) - p brings the estimate
// to full double precision. In the lower half the distribution function is a
// tail of erfc, which has no cancellation.
double LowerHalfQuantile(double p) {
  const double x = LowerHalfEstimate(p);
  const double e = NormalDistribution(x) - p;
  const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
  if (!std::isfinite(u)) return x;  // p below about 1e-300: the estimate is all there is
  return x - u / (1 + x * u / 2);
}

}  // namespace

double NormalDistribution(double x) { return std::erfc(-x / std::numbers::sqrt2) / 2; }

double NormalQuantile(double p) {
  if (!(p > 0 && p < 1)) throw std::domain_error("the normal quantile needs 0 < p < 1");
  if (p == 0.5) return 0;
  // 1 - p is exact for p above 1/2, so the upper half mirrors the lower.
  return p < 0.5 ? LowerHalfQuantile(p) : -LowerHalfQuantile(1 - p);
}

}  // namespace vardel::uncertainty
