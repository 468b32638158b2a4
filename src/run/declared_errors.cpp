#include "run/declared_errors.h"

#include <cmath>
#include <cstdio>

#include "uncertainty/error_model.h"

namespace vardel::run {
namespace {

// A scatter estimated from a record of some 40 readings is itself uncertain
// by about a tenth (1 / sqrt(2 (n - 2))); a declared error is said to be too
// small where it falls below three quarters of the scatter, some two of
// those tenths and a half beyond the estimate.
constexpr double kSmallestShare = 0.75;

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g %%", 100 * share);
  return text;
}

// The root mean square of the record's logarithmic residuals about its fit,
// over n - 2 degrees of freedom (the fit's two parameters): the share of the
// height by which a reading of the gauge scatters.
double RecordScatter(const RecordedSeries& shifted, const LogLogFit& fit) {
  const double slope = fit.slope.value();
  const double intercept = fit.intercept.value();
  double squares = 0;
  for (int k = 1; k <= shifted.count; ++k) {
    const double residual =
        std::log(static_cast<double>(shifted.height[k].value())) -
        (intercept + slope * std::log(static_cast<double>(shifted.time[k].value())));
    squares += residual * residual;
  }
  return shifted.count > 2 ? std::sqrt(squares / (shifted.count - 2)) : 0;
}

// The declared error of h1 as a relative standard deviation (a uniform
// error's half width over the square root of 3).
double DeclaredShare(const UncertaintyPlan& plan, float h1) {
  for (const InputError& input : plan.errors) {
    if (input.input != EventInput::kPeakHeightA) continue;
    const double spread = uncertainty::SpreadAround(input.error, h1) / h1;
    return input.error.shape == uncertainty::ErrorShape::kNormal ? spread : spread / std::sqrt(3.0);
  }
  return 0;
}

}  // namespace

std::vector<std::string> DeclaredErrorWarnings(const Event& event, const RecordedSeries& shiftedA,
                                               const LogLogFit& fit) {
  std::vector<std::string> warnings;
  if (!event.uncertainty || event.mode != EventMode::kRecorded) return warnings;
  const UncertaintyPlan& plan = *event.uncertainty;
  const double scatter = RecordScatter(shiftedA, fit);
  const double declared = DeclaredShare(plan, event.recorded.h1);
  if (declared < kSmallestShare * scatter) {
    warnings.push_back("the declared error of stations.a.peak_height, a standard deviation of " +
                       Percent(declared) +
                       ", is smaller than the scatter of station A's record "
                       "about its fit, " +
                       Percent(scatter) +
                       " (the root mean square of its logarithmic residuals): the study's "
                       "intervals hold only the errors it is given, and may be too narrow");
  }
  if (plan.recordBlock == 0 && scatter > 0) {
    warnings.push_back("the station-A record is not resampled, though it scatters by " +
                       Percent(scatter) +
                       " about its fit: record = { resample = \"block\", block = ... } in "
                       "[uncertainty] carries that scatter into the study");
  }
  return warnings;
}

}  // namespace vardel::run
