#include "run/station_misfit.h"

#include <algorithm>
#include <numeric>

#include "engine/event_hydrograph.h"
#include "plot/interpolation.h"
#include "uncertainty/fit_criteria.h"

namespace vardel::run {
namespace {

// A record's time that falls on the model's front but for the rounding of
// the singles it was shifted with (station A's peak, at t by construction)
// takes the front's height: a thousandth of a second is far below a
// logger's step.
constexpr double kOnTheFront = 1e-3;  // s

std::optional<double> ModelHeightAt(const std::vector<double>& time,
                                    const std::vector<double>& height, double at) {
  if (time.empty()) return std::nullopt;
  if (at < time.front() && at > time.front() - kOnTheFront) return height.front();
  return plot::InterpolateAt(time, height, at);
}

}  // namespace

StationHeights HeightsAtStation(const ModelState& model, const RecordedSeries& record,
                                Station station) {
  const HydrographPlace place{
      station == Station::kA ? HydrographPlace::Kind::kStationA : HydrographPlace::Kind::kStationB,
      0};
  const EventHydrograph curve = PointsAt(model, place, kMisfitPoints);
  // The generator's order is the lowest height first; the line needs the
  // times increasing.
  std::vector<std::size_t> order(curve.time.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&curve](std::size_t i, std::size_t j) {
    return curve.time[i] < curve.time[j];
  });
  std::vector<double> time, height;
  for (const std::size_t i : order) {
    time.push_back(curve.time[i]);
    height.push_back(curve.height[i]);
  }
  const double t = model.t.value();
  const double shift =
      station == Station::kA ? t : t + static_cast<double>(model.D.value()) / model.U.value();
  StationHeights out;
  out.modelPeakHeight = curve.hp;
  out.modelPeakTime = curve.peakTime;
  for (int k = 1; k <= record.count; ++k) {
    const double at = static_cast<double>(record.time[k].value()) + shift;
    const double observed = record.height[k].value();
    if (const std::optional<double> modelled = ModelHeightAt(time, height, at)) {
      out.observed.push_back(observed);
      out.simulated.push_back(*modelled);
    } else {
      ++out.outside;
    }
    if (k == 1 || observed > out.recordPeakHeight) {
      out.recordPeakHeight = observed;
      out.recordPeakTime = at;
    }
  }
  return out;
}

StationScores ScoresOf(const StationHeights& heights) {
  StationScores scores;
  if (heights.observed.empty()) return scores;
  const uncertainty::FitCriteria fit = uncertainty::FitOf(heights.observed, heights.simulated);
  scores.nse = fit.nse;
  scores.kge = fit.kge;
  scores.rmse = fit.rmse;
  if (heights.recordPeakHeight != 0) {
    scores.peakHeightError =
        100 * (heights.modelPeakHeight - heights.recordPeakHeight) / heights.recordPeakHeight;
  }
  scores.peakTimeError = heights.modelPeakTime - heights.recordPeakTime;
  return scores;
}

}  // namespace vardel::run
