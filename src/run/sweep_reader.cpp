#include "run/sweep_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "run/event_keys.h"
#include "run/input_keys.h"
#include "run/sweep_members.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

// The inputs of the [sweep] table, each read as a list or a range.
struct SweepReader {
  const EventSource& reader;
  EventMode mode;
  SweepPlan& sweep;

  SweepAxis ReadAxis(const EventTable& sweepTable, EventInput input, const toml::node& node) const {
    const std::string name(kEventInputNames[static_cast<int>(input)]);
    RefuseInputOfOtherMode(reader, input, mode, node, "sweep input");
    SweepAxis axis;
    axis.input = input;
    if (node.is_array()) {
      if (sweep.method == SweepMethod::kLatinHypercube) {
        reader.Fail(node, "a Latin hypercube samples ranges: " + name +
                              " must be { from = ..., to = ... }");
      }
      const toml::array& values = *node.as_array();
      if (values.empty()) reader.Fail(node, "the sweep input " + Quoted(name) + " has no values");
      for (const toml::node& value : values) {
        axis.values.push_back(input == EventInput::kSlope ? sweepTable.Slope(name, value)
                                                          : sweepTable.Positive(name, value));
      }
      return axis;
    }
    if (!node.is_table()) {
      sweepTable.WrongType(name, node, "a list of values or { from = ..., to = ..., steps = ... }");
    }
    ReadRange(EventTable(reader, *node.as_table(), "the range of " + name), name, axis);
    return axis;
  }

  void ReadRange(const EventTable& range, const std::string& name, SweepAxis& axis) const {
    range.RefuseUnknownKeys(kRangeKeys);
    const toml::node& from = range.Need("from", "the first value");
    const toml::node& to = range.Need("to", "the last value");
    for (const toml::node* end : {&from, &to}) {
      if (axis.input == EventInput::kSlope) {
        range.Slope(name, *end);
      } else {
        range.Positive(end == &from ? "from" : "to", *end);
      }
    }
    axis.from = NumberOf(from);
    axis.to = NumberOf(to);
    const toml::node* steps = range.Find("steps");
    if (sweep.method == SweepMethod::kLatinHypercube) {
      if (steps != nullptr) reader.Fail(*steps, "a Latin hypercube takes no steps; give members");
      return;
    }
    if (steps == nullptr) {
      reader.Fail(range.table().source().begin, "missing key 'steps' in the range of " + name +
                                                    " (how many equal steps from 'from' to 'to')");
    }
    const std::int64_t count = range.Integer("steps", *steps);
    if (count < 1 || count >= kMaxSweepMembers) {
      reader.Fail(*steps, "steps in the range of " + name + " must be from 1 to " +
                              std::to_string(kMaxSweepMembers - 1) + ", not " +
                              std::to_string(count));
    }
    axis.values = RangeValues(axis.from, axis.to, static_cast<int>(count));
    for (float value : axis.values) {
      if (!(value > 0)) reader.Fail(*steps, "a value of the range of " + name + " is not above 0");
    }
  }
};

SweepMethod ReadMethod(const EventTable& sweep) {
  const toml::node* node = sweep.Find("method");
  if (node == nullptr) return SweepMethod::kGrid;
  const std::string method = sweep.TextOf("method", *node);
  if (method == "grid") return SweepMethod::kGrid;
  if (method == "oat") return SweepMethod::kOneAtATime;
  if (method == "lhs") return SweepMethod::kLatinHypercube;
  sweep.source().Fail(*node, R"(method in [sweep] must be "grid", "oat" or "lhs", not ")" +
                                 VisibleText(method) + "\"");
}

void ReadMembersAndSeed(const EventTable& sweepTable, SweepPlan& sweep) {
  const toml::node* members = sweepTable.Find("members");
  const toml::node* seed = sweepTable.Find("seed");
  if (sweep.method != SweepMethod::kLatinHypercube) {
    if (members != nullptr) sweepTable.source().Fail(*members, "members is for method = \"lhs\"");
    if (seed != nullptr) sweepTable.source().Fail(*seed, "seed is for method = \"lhs\"");
    return;
  }
  const toml::node& count =
      sweepTable.Need("members", "how many members the Latin hypercube draws");
  sweep.members = sweepTable.Integer("members", count);
  if (sweep.members < 1 || sweep.members > kMaxSweepMembers) {
    sweepTable.source().Fail(count, "members in [sweep] must be from 1 to " +
                                        std::to_string(kMaxSweepMembers) + ", not " +
                                        std::to_string(sweep.members));
  }
  if (seed != nullptr) {
    const std::int64_t value = sweepTable.Integer("seed", *seed);
    if (value < 0) sweepTable.source().Fail(*seed, "seed in [sweep] must be 0 or above");
    sweep.seed = static_cast<std::uint64_t>(value);
  }
}

}  // namespace

SweepPlan ReadSweep(const EventTable& sweepTable, EventMode mode) {
  SweepPlan sweep;
  sweep.method = ReadMethod(sweepTable);
  sweep.table = sweepTable.Text("table", "the tab-separated table the sweep writes");
  ReadMembersAndSeed(sweepTable, sweep);
  sweep.strictSettle = StrictSettle(sweepTable);
  const SweepReader reader{sweepTable.source(), mode, sweep};
  const auto given = FindInputKeys(sweepTable, kSweepKeys, "sweep input");
  for (int i = 0; i < kEventInputCount; ++i) {
    if (given[i] == nullptr) continue;
    sweep.axes.push_back(reader.ReadAxis(sweepTable, static_cast<EventInput>(i), *given[i]));
  }
  if (sweep.axes.empty()) {
    sweepTable.source().Fail(sweepTable.table().source().begin,
                             "a [sweep] needs at least one input to vary (slope, "
                             "stations.distance, ...)");
  }
  if (sweep.method != SweepMethod::kLatinHypercube) {
    sweep.members = MemberCount(sweep);
    if (sweep.members > kMaxSweepMembers) {
      sweepTable.source().Fail(
          sweepTable.table().source().begin,
          "the sweep has more than " + std::to_string(kMaxSweepMembers) + " members");
    }
  }
  return sweep;
}

}  // namespace vardel::run
