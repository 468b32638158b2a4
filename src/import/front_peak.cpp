#include "import/front_peak.h"

#include <algorithm>
#include <cmath>

#include "import/sliding_line_fit.h"

namespace vardel::import {
namespace {

// A front that climbs from below half the peak to it in at most this many
// rows rises between the samples.
constexpr std::size_t kSharpFrontRows = 4;
// The first rows of the limb that its line is fitted to: this long, and at
// least so many rows, or the rows are too sparse to carry it back.
constexpr double kLimbLineSeconds = 2;
constexpr std::size_t kLimbLineRows = 3;

}  // namespace

FrontPeak PeakAtFront(const std::vector<Nanoseconds>& time, const std::vector<double>& height,
                      std::size_t peak, const std::vector<double>& limb) {
  FrontPeak front{false, time[peak], limb.front()};
  const double top = height[peak];
  std::size_t foot = peak;
  while (foot > 0 && height[foot] >= top / 2) --foot;
  if (height[foot] >= top / 2 || peak - foot > kSharpFrontRows) return front;
  const double half = height[foot] + (top - height[foot]) / 2;
  std::size_t above = foot + 1;
  while (height[above] < half) ++above;
  const double share = (half - height[above - 1]) / (height[above] - height[above - 1]);
  // To the millisecond: finer than any logger's sampling makes it true.
  constexpr Nanoseconds kMillisecond = kNanosecondsPerSecond / 1000;
  const double between = share * static_cast<double>(time[above] - time[above - 1]);
  // Heights whose differences overflow give no crossing: the peak row stays.
  if (!std::isfinite(between)) return front;
  const Nanoseconds crossing =
      time[above - 1] +
      static_cast<Nanoseconds>(std::llround(between / kMillisecond)) * kMillisecond;

  const std::vector<Nanoseconds> limbTime(
      time.begin() + static_cast<std::ptrdiff_t>(peak),
      time.begin() + static_cast<std::ptrdiff_t>(peak) + static_cast<std::ptrdiff_t>(limb.size()));
  // Rows too far apart to carry the limb's line back: the peak row stays.
  const std::size_t rows = std::min(limb.size(), EndOfRowsTo(limbTime, 0, kLimbLineSeconds));
  if (rows < kLimbLineRows) return front;
  SlidingLineFit line(limbTime, limb, crossing);
  line.MoveTo(0, rows);
  const double back = line.ValueAtTime(crossing);
  front.interpolated = true;
  front.time = crossing;
  // A limb that does not fall keeps the peak row's height.
  front.height = std::max(back, limb.front());
  return front;
}

}  // namespace vardel::import
