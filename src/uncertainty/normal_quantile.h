#pragma once

namespace vardel::uncertainty {

/// The standard normal distribution function: erfc(-x / sqrt 2) / 2.
double NormalDistribution(double x);

/// The standard normal quantile: the x with NormalDistribution(x) = p, for p
/// in (0, 1), to within a few units in the last place; exactly odd about 1/2
/// (the quantile of 1 - p is minus that of p). Raises std::domain_error for
/// any other p.
double NormalQuantile(double p);

}  // namespace vardel::uncertainty
