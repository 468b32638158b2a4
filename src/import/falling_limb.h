#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "import/logger_time.h"
#include "import/surges.h"

namespace vardel::import {

struct LimbOptions {
  /// The width in seconds of the window of a moving least-squares line that
  /// the heights are smoothed with; 0 takes them as recorded.
  double smoothSeconds = 0;
  /// Where the limb ends: the first row below this height (m); by default
  /// below a tenth of the peak.
  std::optional<double> cut;
  /// The row before which the limb ends at the latest (--until).
  std::optional<std::size_t> endRow;
};

/// The share of the peak that the limb falls to by default.
inline constexpr double kDefaultCutShare = 0.1;

/// The falling limb of a surge: from its peak down to the cut.
struct FallingLimb {
  enum class End { kCut, kNextSurge, kUntil, kRecordEnd };

  std::size_t peak = 0;        // the row of the peak
  std::size_t end = 0;         // the last row of the limb
  std::vector<double> height;  // of rows peak to end, smoothed when asked (m)
  double cut = 0;              // m
  End endedBy = End::kRecordEnd;
};

/// The peak of the surge and the limb that falls from it. With smoothing,
/// the peak is the row where the lines fitted to the half window before it
/// and to the half window after it are both highest (the smaller of the two
/// is greatest), so that neither the noise nor a steep front moves it; the
/// limb's heights are those of lines fitted to windows that stay at or after
/// the peak and before `nextSurge`. The limb ends at its first row below the
/// cut, or where the heights are lowest before the next surge, or at the end
/// of the record, or before `endRow`.
FallingLimb TakeFallingLimb(const std::vector<Nanoseconds>& time, const std::vector<double>& height,
                            const Surge& surge, std::optional<std::size_t> nextSurge,
                            const LimbOptions& options);

/// The share of the peak a falling limb may rise again by before the rise is
/// told: another surge inside the limb, or a wave.
inline constexpr double kLimbRiseShare = 0.1;

/// Where a falling limb rises again: from its row `low` (offsets from the
/// peak) to the highest row `high` after it.
struct LimbRise {
  std::size_t low = 0;
  std::size_t high = 0;
};

/// The largest rise of the limb's heights above their lowest before it, when
/// it is more than `share` of the first height.
std::optional<LimbRise> FindLimbRise(const std::vector<double>& limb, double share);

}  // namespace vardel::import
