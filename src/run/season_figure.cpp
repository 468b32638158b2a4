#include "run/season_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace vardel::run {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

plot::Figure SeasonFigure(const SeasonSummary& summary, const SeasonPlan& plan) {
  std::vector<std::pair<double, double>> points;
  for (const SurgeResult& surge : summary.surges) {
    if (surge.failure.empty())
      points.emplace_back(SurgeVolume(surge, plan.width), surge.model.K.value());
  }
  std::sort(points.begin(), points.end());
  plot::Figure figure;
  figure.title = "K of the season's surges";
  figure.xTitle = {"volume", plan.width > 0 ? "m³" : "m³/m"};
  plot::Panel panel;
  panel.yTitle = {"K", ""};
  panel.includesZero = false;
  const double first = points.front().first;
  const double last = points.back().first;
  plot::Series band{"central 95 % of the surges", plot::Mark::kBand, 0, {first, last}, {}, {}};
  band.y = {summary.k.intervals[0].low, summary.k.intervals[0].low};
  band.yHigh = {summary.k.intervals[0].high, summary.k.intervals[0].high};
  plot::Series median{"median of the surges",
                      plot::Mark::kLine,
                      0,
                      {first, last},
                      {summary.k.median, summary.k.median},
                      {}};
  plot::Series surges{"surges", plot::Mark::kPoints, plot::kNeutralSlot, {}, {}, {}};
  for (const auto& [volume, k] : points) {
    surges.x.push_back(volume);
    surges.y.push_back(k);
  }
  panel.series = {band, median, surges};
  if (summary.kSplit) {
    const uncertainty::VarianceSplit& split = *summary.kSplit;
    panel.note = {"spread of K: sd " + Fixed(std::sqrt(split.total), 4),
                  "the surges' own: sd " + Fixed(std::sqrt(split.within), 4),
                  "between surges: sd " + Fixed(std::sqrt(split.between), 4) + " (" +
                      Fixed(split.betweenSd.low, 4) + " to " + Fixed(split.betweenSd.high, 4) +
                      ")"};
  }
  figure.panels.push_back(panel);
  return figure;
}

}  // namespace vardel::run
