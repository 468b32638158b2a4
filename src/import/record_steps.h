#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "import/falling_limb.h"
#include "import/logger_record.h"

namespace vardel::import {

/// A step between two rows far longer than the record's usual one: rows
/// missing, or a clock that jumped.
struct StepGap {
  std::size_t before = 0;  // the row the gap starts at; it ends at the next
  double seconds = 0;
  double usualSeconds = 0;  // the median step
  bool hour = false;        // an hour more than about a usual step: a clock put forward
};

/// What is looked for.
struct GapRules {
  /// A step this many times the usual one is a gap (0: none is).
  double manyTimes = 0;
  /// A step of an hour and at most one and a half usual steps more is a gap.
  bool hourJumps = false;
};

/// The first gap among `count` rows whose times in seconds `secondsAt`
/// gives, strictly increasing; none for fewer than 3 rows. The usual step is
/// the median of the steps (of an even sample of them for a long record).
std::optional<StepGap> FindStepGap(std::size_t count,
                                   const std::function<double(std::size_t)>& secondsAt,
                                   const GapRules& rules);

/// "a step of 3601 s from line 7, where the rows come every 1 s", with the
/// way out for a clock that jumped; `from` names the row before the gap.
std::string StepGapText(const StepGap& gap, const std::string& from);

/// A step of the limb's rows this many times their usual one is refused.
inline constexpr double kLimbGapSteps = 10;

/// Raises ImportError, naming the line and the --cut that ends the limb
/// before it, for a gap among the rows of the limb: its heights there are a
/// straight line the logger never saw, or a clock's jump.
void RefuseGapInLimb(const LoggerRecord& record, const FallingLimb& limb);

}  // namespace vardel::import
