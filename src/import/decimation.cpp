/*
 * Thins a curve to a budget of points by splitting it, again and again, where the drawn line is
 * farthest off. Decimate keeps a heap of stretches between neighbouring kept points;
 * Decimator::Measure finds the worst point of a stretch, and the worst stretch is split there into
 * two. Between rounds the heap covers the whole curve without gaps, so its top tells the deviation
 * that is left.
 */
#include "import/decimation.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace vardel::import {
namespace {

// A line this close to every point meets them: far below what a logger
// resolves, above the rounding of the arithmetic (m).
constexpr double kMeets = 1e-9;

// A stretch between two kept points and where its line strays most.
struct Stretch {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t worst = 0;  // first when no point lies between
  double deviation = 0;
  // Puts the stretch with the greatest deviation on top of the priority queue.
  bool operator<(const Stretch& other) const { return deviation < other.deviation; }
};

class Decimator {
 public:
  Decimator(const std::vector<double>& time, const std::vector<double>& height,
            const std::function<double(double)>& written)
      : time_(time), height_(height), written_(written) {}

  // Draws the line between the written heights but compares it with the recorded ones. For times
  // 0, 1, 2 and heights 0, 3, 1 written unchanged, the line passes 0.5 at time 1 and strays by 2.5
  // there.
  Stretch Measure(std::size_t first, std::size_t last) const {
    Stretch stretch{first, last, first, 0};
    const double h0 = written_(height_[first]);
    const double h1 = written_(height_[last]);
    const double t0 = time_[first];
    const double slope = (h1 - h0) / (time_[last] - t0);
    for (std::size_t i = first + 1; i < last; ++i) {
      const double deviation = std::fabs(height_[i] - (h0 + slope * (time_[i] - t0)));
      if (deviation > stretch.deviation) {
        stretch.deviation = deviation;
        stretch.worst = i;
      }
    }
    return stretch;
  }

  double KeptDeviation(std::size_t point) const {
    return std::fabs(height_[point] - written_(height_[point]));
  }

 private:
  const std::vector<double>& time_;
  const std::vector<double>& height_;
  const std::function<double(double)>& written_;
};

}  // namespace

Decimation Decimate(const std::vector<double>& time, const std::vector<double>& height,
                    std::size_t budget, const std::function<double(double)>& written) {
  const Decimator decimator(time, height, written);
  Decimation result;
  const std::size_t count = time.size();
  // Fewer than two points must leave here whatever the budget: count - 1 would wrap for an empty
  // curve.
  if (count <= budget || count < 2) {
    for (std::size_t i = 0; i < count; ++i) {
      result.kept.push_back(i);
      result.largestDeviation = std::max(result.largestDeviation, decimator.KeptDeviation(i));
    }
    return result;
  }
  result.kept = {0, count - 1};
  std::priority_queue<Stretch> stretches;
  stretches.push(decimator.Measure(0, count - 1));
  // A pop is followed by two pushes, so top() has an element. A stretch without inner points has
  // deviation 0 and fails the test, so no point is kept twice.
  while (result.kept.size() < budget && stretches.top().deviation > kMeets) {
    const Stretch worst = stretches.top();
    stretches.pop();
    result.kept.push_back(worst.worst);
    stretches.push(decimator.Measure(worst.first, worst.worst));
    stretches.push(decimator.Measure(worst.worst, worst.last));
  }
  std::sort(result.kept.begin(), result.kept.end());
  // The top covers the dropped points; the loop below adds the kept ones, which Measure leaves out
  // as ends.
  result.largestDeviation = stretches.top().deviation;
  for (std::size_t point : result.kept) {
    result.largestDeviation = std::max(result.largestDeviation, decimator.KeptDeviation(point));
  }
  return result;
}

}  // namespace vardel::import
