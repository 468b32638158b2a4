#include "run/profile_interval_figure.h"

#include <algorithm>

#include "plot/figure_svg.h"
#include "run/level_text.h"
#include "run/profile_figure.h"

namespace vardel::run {
namespace {

using plot::Mark;
using plot::Series;

using RowQuantity = std::optional<uncertainty::MemberSummary> RowSummary::*;

// The rows' interval `level` of `quantity` as runs of rows that have it:
// each run shaded (a band), or as its two ends (two lines).
std::vector<Series> IntervalSeries(const EventProfile& profile, const UncertaintySummary& summary,
                                   RowQuantity quantity, std::size_t level,
                                   const std::string& label, bool shaded) {
  std::vector<Series> runs;
  bool inRun = false;
  for (std::size_t r = 0; r < summary.profile.size() && r < profile.rows.size(); ++r) {
    const std::optional<uncertainty::MemberSummary>& value = summary.profile[r].*quantity;
    if (!value) {
      inRun = false;
      continue;
    }
    if (!inRun) {
      Series run;
      run.label = label;
      run.mark = shaded ? Mark::kBand : Mark::kLine;
      run.slot = plot::kNeutralSlot;
      run.inLegend = runs.empty();
      run.thin = !shaded;
      runs.push_back(run);
      if (!shaded) {
        run.inLegend = false;
        runs.push_back(run);
      }
      inRun = true;
    }
    const uncertainty::Interval interval = value->intervals[level];
    const double x = profile.rows[r].at.distance;
    Series& low = runs[runs.size() - (shaded ? 1 : 2)];
    low.x.push_back(x);
    low.y.push_back(interval.low);
    if (shaded) {
      low.yHigh.push_back(interval.high);
    } else {
      Series& high = runs.back();
      high.x.push_back(x);
      high.y.push_back(interval.high);
    }
  }
  return runs;
}

std::size_t Widest(const std::vector<double>& levels) {
  return static_cast<std::size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
}

// The widest level's interval shaded, with `levelLines` the others' ends,
// in the legend as `legend` once (none when empty).
void AddQuantity(plot::Panel& panel, const EventProfile& profile, const Event& event,
                 const UncertaintySummary& summary, RowQuantity quantity, const std::string& legend,
                 bool levelLines, bool rightAxis = false) {
  const std::vector<double>& levels = event.uncertainty->levels;
  const std::size_t widest = Widest(levels);
  std::vector<Series> added = IntervalSeries(profile, summary, quantity, widest, legend, true);
  for (std::size_t i = 0; i < levels.size() && levelLines; ++i) {
    if (i == widest) continue;
    std::vector<Series> ends = IntervalSeries(profile, summary, quantity, i, "", false);
    added.insert(added.end(), ends.begin(), ends.end());
  }
  for (Series& series : added) {
    series.rightAxis = rightAxis;
    series.inLegend = series.inLegend && !series.label.empty();
  }
  // Before the plain run's lines, which are drawn over them; the bands go
  // behind every line wherever they stand.
  panel.series.insert(panel.series.begin(), added.begin(), added.end());
}

// One entry for every interval: "95 % intervals (50 %, 90 %: thin lines)".
std::string IntervalsLegend(const std::vector<double>& levels) {
  const std::size_t widest = Widest(levels);
  std::string others;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i != widest) others += (others.empty() ? "" : ", ") + PercentText(levels[i]);
  }
  return PercentText(levels[widest]) + " intervals" +
         (others.empty() ? "" : " (" + others + ": thin lines)");
}

}  // namespace

void AddProfileIntervals(plot::Figure& figure, const EventProfile& profile, const Event& event,
                         const UncertaintySummary& summary) {
  if (summary.profile.empty() || figure.panels.empty()) return;
  AddQuantity(figure.panels[0], profile, event, summary, &RowSummary::hp,
              IntervalsLegend(event.uncertainty->levels), true);
  if (event.profile->request.width) {
    AddQuantity(figure.panels[0], profile, event, summary, &RowSummary::discharge, "", true, true);
  }
  if (figure.panels.size() > 1 && profile.leadTimes) {
    AddQuantity(figure.panels[1], profile, event, summary, &RowSummary::leadTime, "", true);
  }
}

void AddProfileChartIntervals(plot::Figure& chart, const EventProfile& profile, const Event& event,
                              const UncertaintySummary& summary) {
  if (summary.profile.empty() || chart.panels.empty()) return;
  const std::vector<double>& levels = event.uncertainty->levels;
  AddQuantity(chart.panels[0], profile, event, summary, &RowSummary::hp,
              PercentText(levels[Widest(levels)]) + " interval of the peak height", false);
}

std::string ProfileSvgWithIntervals(const EventProfile& profile, const Event& event,
                                    const UncertaintySummary& summary) {
  plot::Figure figure = ProfileFigure(profile, event.profile->request);
  AddProfileIntervals(figure, profile, event, summary);
  return plot::FigureSvg(figure, kProfilePage);
}

}  // namespace vardel::run
