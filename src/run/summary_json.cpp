#include "run/summary_json.h"

#include <algorithm>
#include <vector>

#include "run/event_clock.h"
#include "run/export_check.h"
#include "run/export_formats.h"
#include "run/json_text.h"
#include "run/objective_choice.h"
#include "run/objective_json.h"
#include "run/study_json.h"

namespace vardel::run {
namespace {

constexpr std::string_view kNone = "1";                 // a ratio, a dimensionless quantity
constexpr std::string_view kCoefficient = "m^(1-K)/s";  // C of u = C h^K S^0.5

std::string InputsJson(const Event& event) {
  JsonObject inputs(1);
  if (event.mode == EventMode::kRecorded) {
    const RecordedInputs& in = event.recorded;
    inputs.Quantity("slope", in.S, kNone)
        .Quantity("stations.distance", in.D, "m")
        .Quantity("stations.mean_velocity", in.U, "m/s")
        .Quantity("stations.attempt_k", in.K, kNone)
        .Quantity("stations.a.peak_height", in.h1, "m")
        .Quantity("stations.b.peak_height", in.h2, "m");
  } else {
    const OwnInputs& in = event.own;
    inputs.Quantity("slope", in.S, kNone)
        .Quantity("model.k", in.K, kNone)
        .Quantity("model.c", in.C, kCoefficient)
        .Quantity("model.h", in.H, "m");
  }
  return inputs.Close();
}

std::string CalibrationJson(const Event& event, const PlainRun& study) {
  JsonObject calibration(1);
  // K of another objective is no fixed point of the calibration: said so.
  if (const Objective objective = ChoosingObjective(event); objective != Objective::kLogLog) {
    calibration.Text("objective", kObjectiveNames[static_cast<std::size_t>(objective)])
        .Text("objective_note", ObjectiveNote(event, study.model))
        .Number("k_search_from", static_cast<float>(event.kSearch.from))
        .Number("k_search_to", static_cast<float>(event.kSearch.to));
  }
  calibration.Quantity("attempt_k", study.attempt, kNone)
      .Integer("passes", study.outcome.passes)
      .Boolean("settled", study.outcome.settled)
      .Quantity("slope", study.fit.slope.value(), kNone)
      .Quantity("intercept", study.fit.intercept.value(), "ln(m)")
      .Quantity("r", study.fit.r.value(), kNone);
  return calibration.Close();
}

std::string HydrographJson(const HydrographEntry& entry, const EventHydrograph& hydrograph) {
  JsonObject item(2);
  AddPlace(item, entry.place);
  item.Integer("points", entry.points)
      .Quantity("hp", hydrograph.hp, "m")
      .Quantity("xi", hydrograph.xi, kNone)
      .Quantity("peak_time", hydrograph.peakTime, "s");
  if (!entry.file.empty()) item.Text("file", entry.file);
  if (!entry.dimensionless.empty()) item.Text("dimensionless", entry.dimensionless);
  return item.Close();
}

// The volumes are the width's, as the file carries them; the clock time of
// the front where the event has a time origin.
std::string ExportJson(const Event& event, const ExportEntry& entry, const ExportedHydrograph& h,
                       const ModelState& model) {
  JsonObject item(2);
  AddPlace(item, entry.place);
  item.Text("format", ExportFormatName(entry.format))
      .Text("file", entry.file)
      .Quantity("width", static_cast<float>(entry.width), "m")
      .Quantity("step", static_cast<float>(entry.step), "s")
      .Integer("steps", static_cast<long long>(h.unitDischarge.size()))
      .Quantity("front_time", static_cast<float>(h.frontTime), "s");
  if (event.timeOrigin) {
    item.Text("front_clock_time",
              ClockText(ClockOfModelTime(*event.timeOrigin, model, h.frontTime)));
  }
  item.Quantity("peak_height", static_cast<float>(h.peakHeight), "m")
      .Quantity("peak_discharge", static_cast<float>(entry.width * h.peakUnitDischarge), "m^3/s")
      .Quantity("volume", static_cast<float>(entry.width * h.Volume()), "m^3")
      .Quantity("event_volume", static_cast<float>(entry.width * h.eventVolume), "m^3")
      .Quantity("volume_left_out", static_cast<float>(entry.width * (h.eventVolume - h.Volume())),
                "m^3")
      .Quantity("tail_end", static_cast<float>(h.tailEnd), "s");
  const VelocityCheck check = CheckVelocity(entry, h, model);
  JsonObject velocity(3);
  velocity.Quantity("model", static_cast<float>(check.modelVelocity), "m/s")
      .Quantity("empirical", static_cast<float>(check.empiricalVelocity), "m/s")
      .Quantity("ratio", static_cast<float>(check.ratio), "1")
      .Text("relation", kVelocityRelation);
  item.Raw("velocity_check", velocity.Close());
  return item.Close();
}

// {"value": ..., "unit": "m", "threshold": {...}}, or a null value and why.
std::string ReachJson(const ProfileReach& reach, float threshold, std::string_view unit) {
  JsonObject item(2);
  if (reach.distance) {
    item.Number("value", *reach.distance);
  } else {
    item.Raw("value", "null");
  }
  item.Text("unit", "m").Quantity("threshold", threshold, unit);
  if (!reach.distance) item.Text("why", reach.note);
  return item.Close();
}

std::string ProfileJson(const ProfilePlan& plan, const EventProfile& profile) {
  JsonObject item(1);
  const auto without = std::count_if(profile.rows.begin(), profile.rows.end(),
                                     [](const ProfileRow& row) { return !row.peak.computed; });
  item.Text("table", plan.table)
      .Integer("rows", static_cast<long long>(profile.rows.size()))
      .Integer("rows_without_peak", static_cast<long long>(without));
  if (profile.volumePerWidth) {
    item.Quantity("volume_per_width", *profile.volumePerWidth, "m^3/m");
  } else {
    item.Raw("volume_per_width", "null");
  }
  const ProfileRequest& request = plan.request;
  if (profile.heightReach) {
    item.Raw("reach_height", ReachJson(*profile.heightReach, *request.thresholdHeight, "m"));
  }
  if (profile.pressureReach) {
    item.Raw("reach_pressure",
             ReachJson(*profile.pressureReach, *request.thresholdPressure, "kPa"));
  }
  if (!plan.svg.empty()) item.Text("svg", plan.svg);
  return item.Close();
}

}  // namespace

void AddPlace(JsonObject& item, const HydrographPlace& place) {
  switch (place.kind) {
    case HydrographPlace::Kind::kStationA:
      item.Text("at", "a");
      break;
    case HydrographPlace::Kind::kStationB:
      item.Text("at", "b");
      break;
    case HydrographPlace::Kind::kDistance:
      item.Quantity("distance", place.distance, "m");
      break;
    case HydrographPlace::Kind::kBelowStationA:
      item.Quantity("below_a", place.distance, "m");
      break;
  }
}

std::string SummaryJson(std::string_view eventName, const Event& event, const PlainRun& study,
                        const EventStudies* studies) {
  const ModelState& m = study.model;
  JsonObject summary;
  summary.Text("event", eventName);
  summary.Text("mode", event.mode == EventMode::kRecorded ? "recorded" : "own parameters");
  if (event.timeOrigin) {
    JsonObject origin(1);
    origin.Text("clock_time", ClockText(event.timeOrigin->clock))
        .Text("at", event.timeOrigin->at == TimeOrigin::At::kPeakA ? "a_peak" : "inception")
        .Text("inception_clock_time", ClockText(ClockOfModelTime(*event.timeOrigin, m, 0)));
    summary.Raw("time_origin", origin.Close());
  }
  summary.Raw("inputs", InputsJson(event));
  std::vector<std::string> warnings;
  for (const std::string& warning : study.warnings) warnings.push_back(JsonString(warning));
  summary.Raw("warnings", JsonArray(warnings.data(), warnings.size(), 1));
  if (event.mode == EventMode::kRecorded) {
    summary.Quantity("K", m.K.value(), kNone)
        .Quantity("H", m.H.value(), "m")
        .Quantity("x", m.x.value(), "m")
        .Quantity("L", m.L.value(), "m")
        .Quantity("xi1", m.xi1.value(), kNone)
        .Quantity("tau1", m.tau1.value(), kNone)
        .Quantity("C", m.C.value(), kCoefficient)
        .Quantity("uH", m.uH.value(), "m/s")
        .Quantity("t", m.t.value(), "s")
        .Quantity("travel_time", event.recorded.D / event.recorded.U, "s")
        .Quantity("model_travel_time", study.modelTravelTime, "s")
        .Raw("calibration", CalibrationJson(event, study));
  } else {
    summary.Quantity("L", m.L.value(), "m").Quantity("uH", m.uH.value(), "m/s");
  }
  std::vector<std::string> hydrographs;
  for (std::size_t i = 0; i < event.hydrographs.size(); ++i) {
    hydrographs.push_back(HydrographJson(event.hydrographs[i], study.hydrographs[i]));
  }
  summary.Raw("hydrographs", JsonArray(hydrographs.data(), hydrographs.size(), 1));
  if (!event.exports.empty()) {
    std::vector<std::string> exports;
    for (std::size_t i = 0; i < event.exports.size(); ++i) {
      exports.push_back(ExportJson(event, event.exports[i], study.exports[i], m));
    }
    summary.Raw("exports", JsonArray(exports.data(), exports.size(), 1));
  }
  if (event.profile && study.profile)
    summary.Raw("profile", ProfileJson(*event.profile, *study.profile));
  if (!study.objectives.empty()) summary.Raw("objectives", ObjectivesJson(study.objectives, 1));
  if (study.identifiability) {
    summary.Raw("identifiability",
                IdentifiabilityJson(*study.identifiability, *event.identifiability, 1));
  }
  if (studies != nullptr) {
    summary.Raw("uncertainty", UncertaintyJson(event, studies->uncertainty, 1));
    if (studies->sensitivity) {
      summary.Raw("sensitivity", SensitivityJson(*studies->sensitivity, *event.sensitivity, 1));
    }
  }
  return summary.Close() + "\n";
}

}  // namespace vardel::run
