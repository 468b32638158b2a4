#include "uncertainty/fit_criteria.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vardel::uncertainty {
namespace {

std::optional<double> Ratio(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  return numerator / denominator;
}

}  // namespace

double Mean(std::span<const double> values) {
  double sum = 0;
  for (double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

double PopulationSpread(std::span<const double> values, double mean) {
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  if (*low == *high) return 0;
  double sum = 0;
  for (double value : values) sum += (value - mean) * (value - mean);
  return std::sqrt(sum / static_cast<double>(values.size()));
}

FitCriteria FitOf(std::span<const double> observed, std::span<const double> simulated) {
  if (observed.empty()) throw std::invalid_argument("a fit of no points");
  if (observed.size() != simulated.size()) {
    throw std::invalid_argument("observed and simulated heights of different lengths");
  }
  const std::span<const double> o = observed, s = simulated;
  const double count = static_cast<double>(o.size());
  const double meanO = Mean(o), meanS = Mean(s);
  const double sigmaO = PopulationSpread(o, meanO), sigmaS = PopulationSpread(s, meanS);
  double squares = 0, deviations = 0, differences = 0, sumO = 0, covariance = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    squares += (o[i] - s[i]) * (o[i] - s[i]);
    deviations += (o[i] - meanO) * (o[i] - meanO);
    differences += o[i] - s[i];
    sumO += o[i];
    covariance += (o[i] - meanO) * (s[i] - meanS);
  }
  FitCriteria fit;
  fit.nse = sigmaO == 0 ? std::nullopt : std::optional<double>(1 - squares / deviations);
  fit.rmse = std::sqrt(squares / count);
  fit.rsr = Ratio(fit.rmse, sigmaO);
  fit.pbias = Ratio(100 * differences, sumO);
  if (sigmaO != 0 && sigmaS != 0) fit.r = covariance / count / (sigmaO * sigmaS);
  fit.alpha = Ratio(sigmaS, sigmaO);
  fit.beta = Ratio(meanS, meanO);
  if (fit.r && fit.alpha && fit.beta) {
    fit.kge = 1 - std::sqrt((*fit.r - 1) * (*fit.r - 1) + (*fit.alpha - 1) * (*fit.alpha - 1) +
                            (*fit.beta - 1) * (*fit.beta - 1));
  }
  return fit;
}

}  // namespace vardel::uncertainty
