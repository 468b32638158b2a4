#include "compare/hydrograph_figure.h"

#include <algorithm>
#include <cstdio>

#include "compare/fit_statistics.h"

namespace vardel::compare {
namespace {

// The room left before the first and after the last time shown by default,
// as a share of the times between them.
constexpr double kTimeMargin = 0.04;
// The height of the residuals' panel against the hydrographs'.
constexpr double kResidualsWeight = 0.45;

// Whether a number above 0 shows its "+": an error's sign says which way it goes.
enum class Sign { kPlain, kAlways };

// A number with `decimals` decimals.
std::string Shown(double value, int decimals, Sign sign) {
  char text[64];
  std::snprintf(text, sizeof text, sign == Sign::kAlways ? "%+.*f" : "%.*f", decimals, value);
  std::string shown = text;
  if (shown.find_first_not_of("+-0.") == std::string::npos) shown.erase(0, 1);  // no "-0.0"
  return shown;
}

std::string Shown(const std::optional<double>& value, int decimals, Sign sign) {
  return value ? Shown(*value, decimals, sign) : "n/a";
}

// Each curve's fit in a few short lines, its name first when there are several.
std::vector<std::string> StatsNote(const std::vector<CurveResult>& results) {
  std::vector<std::string> note;
  for (const CurveResult& result : results) {
    if (!result.fit) continue;
    const FitStatistics& fit = *result.fit;
    if (results.size() > 1) note.push_back(result.label);
    note.push_back("NSE " + Shown(fit.nse, 3, Sign::kPlain) + ", KGE " +
                   Shown(fit.kge, 3, Sign::kPlain));
    note.push_back("PBIAS " + Shown(fit.pbias, 1, Sign::kAlways) + " %, peak h " +
                   Shown(fit.peakHeightError, 1, Sign::kAlways) + " %");
    note.push_back("peak t " + Shown(fit.peakTimeError, 1, Sign::kAlways) + " s, front " +
                   Shown(fit.frontTimeError, 1, Sign::kAlways) + " s");
  }
  return note;
}

// Record minus model at the recorded times inside each curve.
plot::Panel ResidualsPanel(const FigureData& data) {
  plot::Panel panel;
  panel.yTitle = {"Residual", "m"};  // record minus model
  panel.weight = kResidualsWeight;
  panel.thresholds = {{0, ""}};
  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    plot::Series residuals{
        data.curves[i]->name, plot::Mark::kLine, static_cast<int>(i), {}, {}, {}, false};
    for (std::size_t k = 0; k < data.recorded->size(); ++k) {
      const double t = data.recorded->time[k];
      if (std::optional<double> model = HeightAt(*data.curves[i], t)) {
        residuals.x.push_back(t);
        residuals.y.push_back(data.recorded->height[k] - *model);
      }
    }
    panel.series.push_back(std::move(residuals));
  }
  return panel;
}

}  // namespace

std::string LabelOf(const std::vector<Label>& labels, const std::string& file) {
  // The last one given counts, as an option given twice does.
  std::string name = file;
  for (const Label& label : labels) {
    if (label.file == file) name = label.text;
  }
  return name;
}

std::string BandLabel(const std::vector<Label>& labels, const std::string& low,
                      const std::string& high) {
  for (const std::string& file : {low, high}) {
    std::string label = LabelOf(labels, file);
    if (label != file) return label;
  }
  return low + " to " + high;
}

plot::Range TimesShown(const FigureData& data, const TimeRange& range) {
  if (range.kind == TimeRange::Kind::kGiven) return {range.from, range.to};
  std::vector<const Series*> all = data.curves;
  for (const Series* series : {data.recorded, data.bandLow, data.bandHigh, data.peak}) {
    if (series != nullptr) all.push_back(series);
  }
  if (range.kind == TimeRange::Kind::kFull || data.recorded == nullptr) {
    plot::Range full{all.front()->time.front(), all.front()->time.back()};
    for (const Series* series : all) {
      full.low = std::min(full.low, series->time.front());
      full.high = std::max(full.high, series->time.back());
    }
    return full;
  }
  double from = data.recorded->time.front();
  for (const Series* curve : data.curves) from = std::min(from, curve->time.front());
  const double to = data.recorded->time.back();
  const double margin = (to - from) * kTimeMargin;
  // Times from inception: no room before it.
  return {from >= 0 ? std::max(0.0, from - margin) : from - margin, to + margin};
}

plot::Series BandSeries(const Series& low, const Series& high, const std::string& label) {
  plot::Series band;
  band.label = label;
  band.mark = plot::Mark::kBand;
  band.slot = plot::kNeutralSlot;
  const double from = std::max(low.time.front(), high.time.front());
  const double to = std::min(low.time.back(), high.time.back());
  std::vector<double> times;
  for (const Series* edge : {&low, &high}) {
    for (double t : edge->time) {
      if (t >= from && t <= to) times.push_back(t);
    }
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  for (double t : times) {
    const double a = *HeightAt(low, t), b = *HeightAt(high, t);
    band.x.push_back(t);
    band.y.push_back(std::min(a, b));
    band.yHigh.push_back(std::max(a, b));
  }
  return band;
}

plot::Series PeakBar(const Series& peak, const std::string& label) {
  return {label, plot::Mark::kErrorBar, plot::kNeutralSlot, peak.time, peak.height, {}, true};
}

plot::Figure HydrographFigure(const FigureData& data, const FigureChoices& choices,
                              const std::vector<CurveResult>& results) {
  plot::Figure figure;
  figure.title = choices.title;
  figure.xTitle = {"Time from inception", "s"};
  figure.x = TimesShown(data, choices.timeRange);
  if (choices.clock) {
    // The ticks are times of day: the title gives the dates of the times
    // shown, the first and the last when they pass midnight.
    const ClockTime origin = *choices.clock;
    const std::string first = DateText(ClockAfter(origin, figure.x->low));
    const std::string last = DateText(ClockAfter(origin, figure.x->high));
    figure.xTitle = {
        first == last ? "Clock time on " + first : "Clock time from " + first + " to " + last,
        OffsetText(origin.offsetMinutes)};
    figure.xClockAtZero = SecondsOfDay(origin);
  }
  figure.xExact = choices.timeRange.kind == TimeRange::Kind::kGiven;
  plot::Panel& panel = figure.panels.emplace_back();
  panel.yTitle = {"Flow height", "m"};
  panel.logarithmic = choices.logarithmic;
  if (data.bandLow != nullptr && data.bandHigh != nullptr) {
    panel.series.push_back(
        BandSeries(*data.bandLow, *data.bandHigh,
                   BandLabel(choices.labels, data.bandLow->name, data.bandHigh->name)));
  }
  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    const Series& curve = *data.curves[i];
    panel.series.push_back({LabelOf(choices.labels, curve.name),
                            plot::Mark::kLine,
                            static_cast<int>(i),
                            curve.time,
                            curve.height,
                            {},
                            true});
  }
  if (data.recorded != nullptr) {
    panel.series.push_back({LabelOf(choices.labels, data.recorded->name),
                            plot::Mark::kPoints,
                            plot::kNeutralSlot,
                            data.recorded->time,
                            data.recorded->height,
                            {},
                            true});
  }
  if (data.peak != nullptr) {
    panel.series.push_back(PeakBar(*data.peak, LabelOf(choices.labels, data.peak->name)));
  }
  if (choices.stats) panel.note = StatsNote(results);
  if (choices.residuals && data.recorded != nullptr) figure.panels.push_back(ResidualsPanel(data));
  return figure;
}

}  // namespace vardel::compare
