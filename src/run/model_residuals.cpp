#include "run/model_residuals.h"

#include <cmath>

#include "engine/event_hydrograph.h"
#include "run/run_failure.h"
#include "uncertainty/block_bootstrap.h"
#include "uncertainty/random_stream.h"

namespace vardel::run {
namespace {

// The most points of a hydrograph: the finest the generator draws the model.
constexpr std::int16_t kModelPoints = 150;

// The height of the hydrograph (time order) at `t`, linear between its
// points; 0 outside it.
double HeightAt(const std::vector<double>& time, const std::vector<double>& height, double t) {
  if (time.empty() || t < time.front() || t > time.back()) return 0;
  std::size_t after = 1;
  while (after < time.size() && time[after] < t) ++after;
  if (after == time.size()) return height.back();
  const double t0 = time[after - 1], t1 = time[after];
  return t1 == t0 ? height[after]
                  : std::lerp(height[after - 1], height[after], (t - t0) / (t1 - t0));
}

}  // namespace

ModelResiduals ModelResidualsAtA(const PlainRun& plain) {
  const EventHydrograph model = HydrographAt(plain.model, {HydrographPlace::Kind::kStationA, 0},
                                             kModelPoints, {false, false, true});
  const std::vector<double> time(model.time.rbegin(), model.time.rend());
  const std::vector<double> height(model.height.rbegin(), model.height.rend());
  ModelResiduals residuals;
  const RecordedSeries& record = plain.shiftedA;  // in the plain run's clock
  double first = 0, last = 0;
  for (int k = 1; k <= record.count; ++k) {
    const double t = record.time[k].value();
    const double recorded = record.height[k].value();
    const double modelled = HeightAt(time, height, t);
    if (!(recorded > 0 && modelled > 0)) continue;
    if (residuals.factors.empty()) first = t;
    last = t;
    residuals.factors.push_back(recorded / modelled);
  }
  const std::size_t n = residuals.factors.size();
  if (n < 2) {
    throw RunFailure(
        "a predictive band needs 2 points or more of the station-A record on the model's "
        "hydrograph (from its front on); the record has " +
        std::to_string(n));
  }
  residuals.step = (last - first) / static_cast<double>(n - 1);
  if (!(residuals.step > 0)) {
    throw RunFailure("a predictive band needs the station-A record's points at different times");
  }
  return residuals;
}

ModelError::ModelError(ModelResiduals residuals, std::size_t block, std::uint64_t seed)
    : residuals_(std::move(residuals)), block_(block), seed_(seed) {
  if (block_ > residuals_.factors.size()) {
    throw RunFailure("the block of the record's resampling (" + std::to_string(block_) +
                     " pairs) is longer than the station-A record's points on the model's "
                     "hydrograph (" +
                     std::to_string(residuals_.factors.size()) + ")");
  }
}

void ModelError::Apply(std::size_t member, const uncertainty::Hydrograph& hydrograph,
                       std::span<const double> grid, std::span<double> heights) const {
  const double front = hydrograph.time.front();
  if (grid.empty() || grid.back() < front) return;
  const auto needed = static_cast<std::size_t>((grid.back() - front) / residuals_.step) + 1;
  uncertainty::RandomStream stream(seed_, member, uncertainty::StreamPurpose::kMemberModelError);
  std::vector<std::size_t> order;
  while (order.size() < needed) {
    const std::vector<std::size_t> more =
        uncertainty::MovingBlockOrder(residuals_.factors.size(), block_, stream);
    order.insert(order.end(), more.begin(), more.end());
  }
  for (std::size_t g = 0; g < grid.size(); ++g) {
    if (grid[g] < front) continue;
    heights[g] *=
        residuals_.factors[order[static_cast<std::size_t>((grid[g] - front) / residuals_.step)]];
  }
}

}  // namespace vardel::run
