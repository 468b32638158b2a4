#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "run/event.h"

namespace vardel::run {

/// `steps` + 1 values from `from` to `to` (both included) in equal steps,
/// each rounded once to a single.
std::vector<float> RangeValues(double from, double to, int steps);

/// How many members a grid (the product of the axes' counts) or a
/// one-at-a-time sweep (the event itself, then each value of each axis)
/// has; a count beyond kMaxSweepMembers is returned as kMaxSweepMembers + 1.
std::int64_t MemberCount(const SweepPlan& sweep);

/// The values the members of a sweep give their inputs. A Latin hypercube
/// is drawn when it is made: for each axis, in order, a random permutation
/// of the members' strata and a uniform place in each stratum.
class SweepMembers final {
 public:
  explicit SweepMembers(const SweepPlan& sweep);

  std::int64_t count() const { return count_; }
  /// The value of axis `axis` for member `member` (from 0); none when the
  /// member keeps the event's own value (one at a time).
  std::optional<float> Value(std::int64_t member, std::size_t axis) const;

 private:
  const SweepPlan& sweep_;
  std::int64_t count_;
  std::vector<std::vector<float>> drawn_;  // Latin hypercube: by axis, by member
};

}  // namespace vardel::run
