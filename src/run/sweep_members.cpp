#include "run/sweep_members.h"

#include "uncertainty/latin_hypercube.h"
#include "uncertainty/random_stream.h"

namespace vardel::run {
namespace {

// The Latin hypercube of `members` points over the range of `axis`.
std::vector<float> DrawAxis(const SweepAxis& axis, std::int64_t members, std::uint64_t seed,
                            std::size_t index) {
  uncertainty::RandomStream random(seed, index, uncertainty::StreamPurpose::kLatinHypercube);
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(members));
  const double width = axis.to - axis.from;
  for (double place : uncertainty::LatinHypercubeColumn(members, random)) {
    values.push_back(static_cast<float>(axis.from + width * place));
  }
  return values;
}

}  // namespace

std::vector<float> RangeValues(double from, double to, int steps) {
  std::vector<float> values;
  values.reserve(static_cast<std::size_t>(steps) + 1);
  for (int j = 0; j <= steps; ++j) {
    // The last value is `to` itself, not what the steps add up to.
    const double value = j == steps ? to : from + (to - from) * j / steps;
    values.push_back(static_cast<float>(value));
  }
  return values;
}

std::int64_t MemberCount(const SweepPlan& sweep) {
  if (sweep.method == SweepMethod::kLatinHypercube) return sweep.members;
  std::int64_t count = 1;
  for (const SweepAxis& axis : sweep.axes) {
    const auto values = static_cast<std::int64_t>(axis.values.size());
    count = sweep.method == SweepMethod::kGrid ? count * values : count + values;
    if (count > kMaxSweepMembers) return kMaxSweepMembers + 1;
  }
  return count;
}

SweepMembers::SweepMembers(const SweepPlan& sweep) : sweep_(sweep), count_(MemberCount(sweep)) {
  if (sweep.method != SweepMethod::kLatinHypercube) return;
  for (std::size_t axis = 0; axis < sweep.axes.size(); ++axis) {
    drawn_.push_back(DrawAxis(sweep.axes[axis], count_, sweep.seed, axis));
  }
}

std::optional<float> SweepMembers::Value(std::int64_t member, std::size_t axis) const {
  switch (sweep_.method) {
    case SweepMethod::kLatinHypercube:
      return drawn_[axis][static_cast<std::size_t>(member)];
    case SweepMethod::kGrid: {
      // The first axis varies slowest, as nested loops in the order of the axes.
      std::int64_t below = 1;
      for (std::size_t later = axis + 1; later < sweep_.axes.size(); ++later) {
        below *= static_cast<std::int64_t>(sweep_.axes[later].values.size());
      }
      const std::vector<float>& values = sweep_.axes[axis].values;
      return values[static_cast<std::size_t>(member / below) % values.size()];
    }
    case SweepMethod::kOneAtATime:
      break;
  }
  // Member 0 is the event itself; then each axis's values in turn.
  std::int64_t first = 1;
  for (std::size_t before = 0; before < axis; ++before) {
    first += static_cast<std::int64_t>(sweep_.axes[before].values.size());
  }
  const std::vector<float>& values = sweep_.axes[axis].values;
  if (member < first || member >= first + static_cast<std::int64_t>(values.size())) {
    return std::nullopt;
  }
  return values[static_cast<std::size_t>(member - first)];
}

}  // namespace vardel::run
