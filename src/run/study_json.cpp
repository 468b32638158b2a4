#include "run/study_json.h"

#include <cmath>
#include <vector>

#include "run/json_text.h"
#include "run/level_text.h"
#include "run/summary_json.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

constexpr const char* kModelUnits[] = {"1", "m", "m", "m", "s", "m^(1-K)/s"};

// A run that failed leaves a tornado's end without a number: null.
std::string Number(double value) {
  const auto single = static_cast<float>(value);
  return std::isfinite(single) ? ShortestDecimal(single) : "null";
}

// Built by appending: g++ 12 at -O3 takes a literal + a temporary string for
// an overlapping copy (-Wrestrict).
std::string Pair(double low, double high) {
  std::string pair(1, '[');
  pair += Number(low);
  pair += ", ";
  pair += Number(high);
  return pair + "]";
}

std::string Texts(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) json += (i ? ", " : "") + JsonString(texts[i]);
  return json + "]";
}

std::string SummaryOf(const uncertainty::MemberSummary& summary, const std::vector<double>& levels,
                      std::string_view unit, int depth) {
  JsonObject object(depth);
  object.Raw("median", Number(summary.median)).Text("unit", unit);
  object.Integer("members", static_cast<long long>(summary.members));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    object.Raw(LevelText(levels[i]), Pair(summary.intervals[i].low, summary.intervals[i].high));
  }
  return object.Close();
}

std::string FailedOf(const std::vector<FailureCount>& failures, std::int64_t failed,
                     const char* noun, int depth) {
  JsonObject reasons(depth + 1);
  for (const FailureCount& failure : failures) reasons.Integer(failure.reason, failure.runs);
  JsonObject object(depth);
  object.Integer(noun, failed).Raw("reasons", reasons.Close());
  return object.Close();
}

std::string PlaceOf(const Event& event, const UncertaintySummary& summary, std::size_t p,
                    int depth) {
  const std::vector<double>& levels = event.uncertainty->levels;
  const HydrographPlace& place = event.hydrographs[p].place;
  JsonObject item(depth);
  AddPlace(item, place);
  item.Raw("peak_height", SummaryOf(summary.places[p].hp, levels, "m", depth + 1));
  item.Raw("peak_time", SummaryOf(summary.places[p].peakTime, levels, "s", depth + 1));
  if (event.mode == EventMode::kRecorded) {
    item.Raw("lead_time", SummaryOf(summary.places[p].leadTime, levels, "s", depth + 1));
  }
  return item.Close();
}

std::string IndicesOf(const std::vector<uncertainty::IndexEstimate>& estimates,
                      const std::vector<std::string>& inputs, int depth) {
  JsonObject object(depth);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const uncertainty::IndexEstimate& estimate = estimates[i];
    object.Raw(inputs[i], "{\"value\": " + Number(estimate.value) + ", \"interval\": " +
                              Pair(estimate.confidence.low, estimate.confidence.high) + "}");
  }
  return object.Close();
}

std::string TornadoOf(const uncertainty::Tornado& tornado, const SensitivitySummary& summary,
                      int depth) {
  std::vector<std::string> bars;
  for (const uncertainty::TornadoBar& bar : tornado.bars) {
    JsonObject item(depth + 2);
    const uncertainty::Interval& ends = summary.tornadoEnds[bar.input];
    item.Text("input", summary.tornadoInputs[bar.input])
        .Raw("low_end", Number(ends.low))
        .Raw("at_low_end", Number(bar.low))
        .Raw("high_end", Number(ends.high))
        .Raw("at_high_end", Number(bar.high));
    bars.push_back(item.Close());
  }
  JsonObject object(depth);
  object.Raw("level", LevelText(summary.tornadoLevel))
      .Raw("nominal", Number(tornado.nominal))
      .Raw("bars", JsonArray(bars.data(), bars.size(), depth + 1));
  return object.Close();
}

std::string OutputOf(const OutputSensitivity& output, const SensitivitySummary& summary,
                     int depth) {
  JsonObject item(depth);
  item.Text("output", output.output.key);
  if (!output.output.unit.empty()) item.Text("unit", output.output.unit);
  if (output.indices) {
    item.Raw("variance", Number(output.indices->variance));
    item.Raw("first_order", IndicesOf(output.indices->firstOrder, summary.inputs, depth + 1));
    item.Raw("total", IndicesOf(output.indices->total, summary.inputs, depth + 1));
  }
  if (output.tornado) item.Raw("tornado", TornadoOf(*output.tornado, summary, depth + 1));
  return item.Close();
}

}  // namespace

std::string UncertaintyJson(const Event& event, const UncertaintySummary& summary, int depth) {
  const UncertaintyPlan& plan = *event.uncertainty;
  JsonObject object(depth);
  object.Integer("members", summary.members)
      .Integer("seed", static_cast<long long>(plan.seed))
      .Raw("failed", FailedOf(summary.failures, summary.failed, "members", depth + 1))
      .Integer("settled_in_a_cycle", summary.settledInCycle);
  for (std::size_t k = 0; k < summary.model.size(); ++k) {
    object.Raw(kModelResults[k],
               SummaryOf(summary.model[k], plan.levels, kModelUnits[k], depth + 1));
  }
  std::vector<std::string> places;
  for (std::size_t p = 0; p < summary.places.size(); ++p) {
    places.push_back(PlaceOf(event, summary, p, depth + 2));
  }
  object.Raw("hydrographs", JsonArray(places.data(), places.size(), depth + 1));
  return object.Close();
}

std::string SensitivityJson(const SensitivitySummary& summary, const SensitivityPlan& plan,
                            int depth) {
  JsonObject object(depth);
  object.Integer("base_samples", summary.base)
      .Integer("seed", static_cast<long long>(plan.seed))
      .Integer("resamples", plan.resamples)
      .Raw("confidence", LevelText(plan.confidence))
      .Raw("inputs", Texts(summary.inputs))
      .Integer("runs", summary.runs)
      .Raw("failed", FailedOf(summary.failures, summary.failed, "runs", depth + 1))
      .Integer("rows_used", summary.rowsUsed);
  std::vector<std::string> outputs;
  for (const OutputSensitivity& output : summary.outputs) {
    outputs.push_back(OutputOf(output, summary, depth + 2));
  }
  object.Raw("outputs", JsonArray(outputs.data(), outputs.size(), depth + 1));
  return object.Close();
}

}  // namespace vardel::run
