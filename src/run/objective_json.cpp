#include "run/objective_json.h"

namespace vardel::run {
void AddStationScores(JsonObject& item, const StationScores& scores) {
  if (scores.nse) item.Number("nse", static_cast<float>(*scores.nse));
  if (scores.kge) item.Number("kge", static_cast<float>(*scores.kge));
  item.Quantity("rmse", static_cast<float>(scores.rmse), "m");
  if (scores.peakHeightError) {
    item.Quantity("peak_height_error", static_cast<float>(*scores.peakHeightError), "%");
  }
  item.Quantity("peak_time_error", static_cast<float>(scores.peakTimeError), "s");
}

std::string ObjectivesJson(const std::vector<ObjectiveRow>& rows, int depth) {
  std::vector<std::string> items;
  for (const ObjectiveRow& row : rows) {
    JsonObject item(depth + 1);
    item.Text("objective", kObjectiveNames[static_cast<std::size_t>(row.objective)]);
    if (!row.error.empty()) {
      item.Text("failure", row.error);
      items.push_back(item.Close());
      continue;
    }
    item.Number("K", row.model.K.value())
        .Quantity("H", row.model.H.value(), "m")
        .Quantity("C", row.model.C.value(), "m^(1-K)/s")
        .Quantity("rmse_a", static_cast<float>(row.a.rmse), "m");
    if (row.b) {
      JsonObject b(depth + 2);
      AddStationScores(b, *row.b);
      item.Raw("station_b", b.Close());
    }
    items.push_back(item.Close());
  }
  return JsonArray(items.data(), items.size(), depth);
}

std::string IdentifiabilityJson(const Identifiability& study, const IdentifiabilityPlan& plan,
                                int depth) {
  JsonObject item(depth);
  item.Number("from", static_cast<float>(plan.from))
      .Number("to", static_cast<float>(plan.to))
      .Integer("steps", plan.steps)
      .Text("table", plan.table);
  std::vector<std::string> points;
  for (const FixedPoint& point : study.fixedPoints) {
    JsonObject fixed(depth + 2);
    fixed.Number("K", static_cast<float>(point.K)).Number("slope", static_cast<float>(point.slope));
    points.push_back(fixed.Close());
  }
  item.Raw("loglog_fixed_points", JsonArray(points.data(), points.size(), depth + 1));
  std::vector<std::string> minima;
  for (const ObjectiveMinimum& minimum : study.minima) {
    JsonObject least(depth + 2);
    least.Text("misfit", minimum.what);
    if (minimum.K) {
      least.Number("K", static_cast<float>(*minimum.K));
    } else {
      least.Raw("K", "null");
    }
    minima.push_back(least.Close());
  }
  item.Raw("least_misfit", JsonArray(minima.data(), minima.size(), depth + 1));
  return item.Close();
}

}  // namespace vardel::run
