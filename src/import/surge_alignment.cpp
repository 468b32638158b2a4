#include "import/surge_alignment.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vardel::import {
namespace {

// The coarse search resamples each stretch to about this many steps.
constexpr double kCoarseSteps = 2000;
// The fine search covers this many coarse steps on either side of the best.
constexpr double kFineReach = 2;

double Seconds(Nanoseconds ns) {
  return static_cast<double>(ns) / static_cast<double>(kNanosecondsPerSecond);
}

// The stretch as a function of time, read at increasing times.
class Reader {
 public:
  explicit Reader(const SurgeStretch& s) : s_(s), row_(s.first) {}

  // The height at `t` seconds, 0 outside the stretch; `t` may only grow.
  double At(double t) {
    if (t < Seconds(s_.time[s_.first]) || t > Seconds(s_.time[s_.end - 1])) return 0;
    while (row_ + 1 < s_.end && Seconds(s_.time[row_ + 1]) < t) ++row_;
    if (row_ + 1 >= s_.end) return s_.height[row_];
    const double t0 = Seconds(s_.time[row_]);
    const double t1 = Seconds(s_.time[row_ + 1]);
    const double share = (t - t0) / (t1 - t0);
    return s_.height[row_] + share * (s_.height[row_ + 1] - s_.height[row_]);
  }

 private:
  const SurgeStretch& s_;
  std::size_t row_;
};

double Duration(const SurgeStretch& s) { return Seconds(s.time[s.end - 1] - s.time[s.first]); }

// The median spacing of the rows.
double SamplingInterval(const SurgeStretch& s) {
  std::vector<Nanoseconds> steps;
  for (std::size_t row = s.first + 1; row < s.end; ++row)
    steps.push_back(s.time[row] - s.time[row - 1]);
  if (steps.empty()) return 1;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                   steps.end());
  return Seconds(steps[steps.size() / 2]);
}

std::vector<double> Resampled(const SurgeStretch& s, double step) {
  Reader reader(s);
  std::vector<double> values;
  const double start = Seconds(s.time[s.first]);
  const auto count = static_cast<std::size_t>(std::floor(Duration(s) / step)) + 1;
  for (std::size_t k = 0; k < count; ++k)
    values.push_back(reader.At(start + static_cast<double>(k) * step));
  return values;
}

// The sum at lag L over A's rows.
double Score(const SurgeStretch& a, const SurgeStretch& b, double lag) {
  Reader reader(b);
  double sum = 0;
  for (std::size_t row = a.first; row < a.end; ++row) {
    sum += a.height[row] * reader.At(Seconds(a.time[row]) + lag);
  }
  return sum;
}

}  // namespace

double AlignmentLag(const SurgeStretch& a, const SurgeStretch& b) {
  const double fine = std::min(SamplingInterval(a), SamplingInterval(b));
  const double coarse = std::max(fine, std::max(Duration(a), Duration(b)) / kCoarseSteps);
  const std::vector<double> ca = Resampled(a, coarse);
  const std::vector<double> cb = Resampled(b, coarse);
  // a[k] meets b[k + s] at the lag start + s steps.
  const double start = Seconds(b.time[b.first] - a.time[a.first]);
  double bestScore = -1;
  double bestLag = start;
  const auto na = static_cast<long long>(ca.size());
  const auto nb = static_cast<long long>(cb.size());
  for (long long s = -(na - 1); s < nb; ++s) {
    double sum = 0;
    for (long long k = std::max(0LL, -s); k < na && k + s < nb; ++k) {
      sum += ca[static_cast<std::size_t>(k)] * cb[static_cast<std::size_t>(k + s)];
    }
    if (sum > bestScore) {
      bestScore = sum;
      bestLag = start + static_cast<double>(s) * coarse;
    }
  }
  const auto reach = static_cast<long long>(std::ceil(kFineReach * coarse / fine));
  // The fine lags bestLag + i fine for i in [-reach, reach]: the window is
  // halved about its best until its step is the fine one, each score read
  // once, so that a long surge costs a few dozen passes over A's rows
  // rather than one for every fine step of the window.
  std::map<long long, double> scores;
  const auto scoreAt = [&](long long i) {
    auto found = scores.find(i);
    if (found == scores.end()) {
      found = scores.emplace(i, Score(a, b, bestLag + static_cast<double>(i) * fine)).first;
    }
    return found->second;
  };
  long long best = 0;
  for (long long step = std::max(1LL, reach / 2);; step = std::max(1LL, step / 2)) {
    long long centre = best;
    for (long long k = -2; k <= 2; ++k) {
      const long long i = std::clamp(centre + k * step, -reach, reach);
      if (scoreAt(i) > scoreAt(best) || (scoreAt(i) == scoreAt(best) && i < best)) best = i;
    }
    if (step == 1 && best == centre) break;
  }
  double lag = bestLag + static_cast<double>(best) * fine;
  if (best > -reach && best < reach) {
    const double left = scoreAt(best - 1), middle = scoreAt(best), right = scoreAt(best + 1);
    const double curvature = left - 2 * middle + right;
    if (curvature < 0) lag += 0.5 * (left - right) / curvature * fine;
  }
  return lag;
}

}  // namespace vardel::import
