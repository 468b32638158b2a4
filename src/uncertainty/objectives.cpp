#include "uncertainty/objectives.h"

#include <cmath>
#include <limits>

#include "uncertainty/fit_criteria.h"

namespace vardel::uncertainty {
namespace {

constexpr double kUndefined = std::numeric_limits<double>::infinity();

}  // namespace

double PeakWeightedRmse(std::span<const double> observed, std::span<const double> simulated) {
  if (observed.empty() || observed.size() != simulated.size()) return kUndefined;
  const double mean = Mean(observed);
  if (!(mean > 0)) return kUndefined;
  double sum = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    const double error = observed[i] - simulated[i];
    sum += error * error * (observed[i] + mean) / (2 * mean);
  }
  return std::sqrt(sum / static_cast<double>(observed.size()));
}

double MisfitOf(Misfit kind, std::span<const double> observed, std::span<const double> simulated) {
  if (observed.empty() || observed.size() != simulated.size()) return kUndefined;
  if (kind == Misfit::kPeakWeightedRmse) return PeakWeightedRmse(observed, simulated);
  const FitCriteria fit = FitOf(observed, simulated);
  switch (kind) {
    case Misfit::kRmse:
      return fit.rmse;
    case Misfit::kOneMinusNse:
      return fit.nse ? 1 - *fit.nse : kUndefined;
    case Misfit::kOneMinusKge:
      return fit.kge ? 1 - *fit.kge : kUndefined;
    case Misfit::kPeakWeightedRmse:
      break;
  }
  return kUndefined;
}

}  // namespace vardel::uncertainty
