#include "import/record_steps.h"

#include <algorithm>
#include <vector>

#include "import/figure_text.h"
#include "import/import_error.h"
#include "import/robust_statistics.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

constexpr double kHour = 3600;
// The usual step of a long record is the median of this many steps, evenly
// spread: enough for a median, and bounded whatever the record's length.
constexpr std::size_t kStepsSampled = 1 << 16;
// A clock's jump of an hour stands out only where the rows come often.
constexpr double kLongestStepForHourJumps = kHour / 3;
constexpr double kHourJumpSlack = 1.5;

double UsualStep(std::size_t count, const std::function<double(std::size_t)>& secondsAt) {
  const std::size_t steps = count - 1;
  const std::size_t stride = steps > kStepsSampled ? steps / kStepsSampled : 1;
  std::vector<double> sample;
  sample.reserve(std::min(steps, kStepsSampled) + 1);
  for (std::size_t i = 0; i < steps; i += stride) sample.push_back(secondsAt(i + 1) - secondsAt(i));
  return MedianOf(sample);
}

}  // namespace

std::optional<StepGap> FindStepGap(std::size_t count,
                                   const std::function<double(std::size_t)>& secondsAt,
                                   const GapRules& rules) {
  if (count < 3) return std::nullopt;
  const double usual = UsualStep(count, secondsAt);
  if (usual <= 0) return std::nullopt;
  const bool hourJumps = rules.hourJumps && usual <= kLongestStepForHourJumps;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const double step = secondsAt(i + 1) - secondsAt(i);
    const bool hour = hourJumps && step >= kHour && step <= kHour + kHourJumpSlack * usual;
    if (hour || (rules.manyTimes > 0 && step > rules.manyTimes * usual)) {
      return StepGap{i, step, usual, hour};
    }
  }
  return std::nullopt;
}

std::string StepGapText(const StepGap& gap, const std::string& from) {
  std::string text = "a step of " + FigureText("%.6g", gap.seconds) + " s from " + from +
                     ", where the rows come every " + FigureText("%.6g", gap.usualSeconds) + " s: ";
  if (gap.hour) {
    return text +
           "the clock jumped an hour (summer time?); a logger's clock that keeps summer time "
           "needs the UTC offset in every time (2026-03-29T03:00:00+02:00), or cut the record "
           "before the jump";
  }
  return text + "rows are missing or the clock jumped";
}

void RefuseGapInLimb(const LoggerRecord& record, const FallingLimb& limb) {
  const std::size_t rows = limb.end - limb.peak + 1;
  const std::optional<StepGap> gap = FindStepGap(
      rows,
      [&](std::size_t row) {
        return LoggerRecord::SecondsBetween(record.time[limb.peak], record.time[limb.peak + row]);
      },
      GapRules{.manyTimes = kLimbGapSteps});
  if (!gap) return;
  const std::size_t before = limb.peak + gap->before;
  throw ImportError(VisibleText(record.file) + ": line " + std::to_string(record.line[before + 1]) +
                    ", " + record.timeColumn + ": " +
                    StepGapText(*gap, "line " + std::to_string(record.line[before])) +
                    ", inside the falling limb; give a --cut above " +
                    MetresText(limb.height[gap->before]) + " to end the limb before it");
}

}  // namespace vardel::import
