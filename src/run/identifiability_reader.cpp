#include "run/identifiability_reader.h"

#include "run/event_keys.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {

IdentifiabilityPlan ReadIdentifiability(const EventTable& table, EventMode mode,
                                        const toml::node& at) {
  if (mode != EventMode::kRecorded) {
    table.source().Fail(at,
                        "an [identifiability] table needs a recorded event ([stations]): it sets "
                        "the model of each K against the stations' records");
  }
  table.RefuseUnknownKeys(kIdentifiabilityKeys);
  IdentifiabilityPlan plan;
  // Checked as singles, stepped from the numbers as written.
  const toml::node& from = table.Need("from", "the first K");
  const toml::node& to = table.Need("to", "the last K");
  table.Positive("from", from);
  table.Positive("to", to);
  plan.from = NumberOf(from);
  plan.to = NumberOf(to);
  if (!(plan.from < plan.to)) {
    table.source().Fail(
        to, "to in [identifiability] (" + ShortestDecimal(static_cast<float>(plan.to)) +
                ") must be above from (" + ShortestDecimal(static_cast<float>(plan.from)) + ")");
  }
  const toml::node& steps = table.Need("steps", "how many equal steps of K from 'from' to 'to'");
  plan.steps = table.Integer("steps", steps);
  if (plan.steps < 1 || plan.steps > kMostIdentifiabilitySteps) {
    table.source().Fail(steps, "steps in [identifiability] must be from 1 to " +
                                   std::to_string(kMostIdentifiabilitySteps) + ", not " +
                                   std::to_string(plan.steps));
  }
  plan.table = table.Text("table", "the file of the rows, tab-separated");
  plan.svg = table.OptionalText("svg");
  return plan;
}

}  // namespace vardel::run
