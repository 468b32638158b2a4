#include "run/season_json.h"

#include <cmath>
#include <vector>

#include "run/event_clock.h"
#include "run/json_text.h"
#include "run/objective_json.h"

namespace vardel::run {
namespace {

constexpr std::string_view kNone = "1";
constexpr std::string_view kCoefficient = "m^(1-K)/s";

std::string Array(const std::vector<std::string>& items, int depth) {
  return JsonArray(items.data(), items.size(), depth);
}

std::string SpreadJson(const uncertainty::MemberSummary& s, std::string_view unit, int depth) {
  JsonObject item(depth);
  item.Quantity("median", static_cast<float>(s.median), unit);
  if (!s.intervals.empty()) {
    item.Quantity("low_95", static_cast<float>(s.intervals.back().low), unit)
        .Quantity("high_95", static_cast<float>(s.intervals.back().high), unit);
  }
  return item.Close();
}

// The study's summary at its 95 % level (or its widest).
std::string StudyJson(const SurgeResult& surge, std::size_t result, std::string_view unit) {
  const uncertainty::MemberSummary& s = surge.study->model[result];
  const std::vector<double>& levels = surge.event.uncertainty->levels;
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] == 0.95) {
      chosen = i;
      break;
    }
    if (levels[i] > levels[chosen]) chosen = i;
  }
  JsonObject item(3);
  item.Quantity("median", static_cast<float>(s.median), unit)
      .Number("level", static_cast<float>(levels[chosen]))
      .Quantity("low", static_cast<float>(s.intervals[chosen].low), unit)
      .Quantity("high", static_cast<float>(s.intervals[chosen].high), unit);
  return item.Close();
}

std::string SurgeJson(const SurgeResult& surge, const SeasonPlan& plan) {
  JsonObject item(2);
  item.Text("event", surge.file);
  if (surge.event.timeOrigin) item.Text("time_origin", ClockText(surge.event.timeOrigin->clock));
  if (!surge.failure.empty()) {
    item.Text("failure", surge.failure);
    return item.Close();
  }
  const ModelState& m = surge.model;
  item.Quantity("K", m.K.value(), kNone)
      .Quantity("C", m.C.value(), kCoefficient)
      .Quantity("H", m.H.value(), "m")
      .Quantity("x", m.x.value(), "m")
      .Quantity("L", m.L.value(), "m")
      .Quantity("t", m.t.value(), "s")
      .Quantity("volume", static_cast<float>(SurgeVolume(surge, plan.width)),
                plan.width > 0 ? "m3" : "m3/m")
      .Integer("passes", surge.outcome.passes)
      .Boolean("settled", surge.outcome.settled);
  if (surge.study) {
    item.Raw("study_K", StudyJson(surge, 0, kNone))
        .Raw("study_C", StudyJson(surge, 5, kCoefficient));
  }
  if (surge.stationB) {
    JsonObject b(3);
    AddStationScores(b, *surge.stationB);
    item.Raw("station_b", b.Close());
  }
  if (surge.leftOut) {
    JsonObject out(3);
    out.Quantity("K", static_cast<float>(surge.leftOut->K), kNone)
        .Quantity("C", static_cast<float>(surge.leftOut->C), kCoefficient);
    if (surge.leftOut->failure.empty()) {
      AddStationScores(out, surge.leftOut->scores);
    } else {
      out.Text("failure", surge.leftOut->failure);
    }
    item.Raw("leave_one_out", out.Close());
  }
  return item.Close();
}

std::string SplitJson(const uncertainty::VarianceSplit& split) {
  JsonObject item(2);
  item.Number("sd_total", static_cast<float>(std::sqrt(split.total)))
      .Number("sd_within", static_cast<float>(std::sqrt(split.within)))
      .Number("sd_between", static_cast<float>(std::sqrt(split.between)))
      .Number("sd_between_low_95", static_cast<float>(split.betweenSd.low))
      .Number("sd_between_high_95", static_cast<float>(split.betweenSd.high));
  return item.Close();
}

}  // namespace

std::string SeasonJson(const std::string& seasonFile, const SeasonSummary& summary,
                       const SeasonPlan& plan) {
  JsonObject season;
  season.Text("season", seasonFile)
      .Integer("ran", static_cast<long long>(summary.ran))
      .Raw("K", SpreadJson(summary.k, kNone, 1))
      .Raw("C", SpreadJson(summary.c, kCoefficient, 1));
  if (summary.kSplit) season.Raw("split_K", SplitJson(*summary.kSplit));
  if (summary.cSplit) season.Raw("split_C", SplitJson(*summary.cSplit));
  std::vector<std::string> trends;
  for (const SeasonTrend& trend : summary.trends) {
    JsonObject item(2);
    item.Text("result", trend.result)
        .Text("against", trend.against)
        .Integer("points", static_cast<long long>(trend.fit.points))
        .Number("slope", static_cast<float>(trend.fit.slope))
        .Number("slope_error", static_cast<float>(trend.fit.slopeError));
    trends.push_back(item.Close());
  }
  season.Integer("trends_tested", static_cast<long long>(trends.size()))
      .Raw("trends", Array(trends, 1));
  std::vector<std::string> surges;
  for (const SurgeResult& surge : summary.surges) surges.push_back(SurgeJson(surge, plan));
  season.Raw("surges", Array(surges, 1));
  std::vector<std::string> warnings;
  for (const std::string& warning : summary.warnings) warnings.push_back(JsonString(warning));
  season.Raw("warnings", Array(warnings, 1));
  return season.Close() + "\n";
}

}  // namespace vardel::run
