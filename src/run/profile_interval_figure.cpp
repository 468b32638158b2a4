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

// The widest level's interval shaded, with `levelLines` the others' ends.
void AddQuantity(plot::Panel& panel, const EventProfile& profile, const Event& event,
                 const UncertaintySummary& summary, RowQuantity quantity, const std::string& what,
                 bool levelLines = true) {
  const std::vector<double>& levels = event.uncertainty->levels;
  const auto widest =
      static_cast<std::size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
  std::vector<Series> added =
      IntervalSeries(profile, summary, quantity, widest,
                     PercentText(levels[widest]) + " interval of the " + what, true);
  for (std::size_t i = 0; i < levels.size() && levelLines; ++i) {
    if (i == widest) continue;
    std::vector<Series> ends = IntervalSeries(
        profile, summary, quantity, i, PercentText(levels[i]) + " interval of the " + what, false);
    added.insert(added.end(), ends.begin(), ends.end());
  }
  // Before the plain run's lines, which are drawn over them; the bands go
  // behind every line wherever they stand.
  panel.series.insert(panel.series.begin(), added.begin(), added.end());
}

}  // namespace

void AddProfileIntervals(plot::Figure& figure, const EventProfile& profile, const Event& event,
                         const UncertaintySummary& summary) {
  if (summary.profile.empty() || figure.panels.empty()) return;
  AddQuantity(figure.panels[0], profile, event, summary, &RowSummary::hp, "peak height");
  if (figure.panels.size() > 1 && profile.leadTimes) {
    AddQuantity(figure.panels[1], profile, event, summary, &RowSummary::leadTime, "lead time");
  }
}

void AddProfileChartIntervals(plot::Figure& chart, const EventProfile& profile, const Event& event,
                              const UncertaintySummary& summary) {
  if (summary.profile.empty() || chart.panels.empty()) return;
  AddQuantity(chart.panels[0], profile, event, summary, &RowSummary::hp, "peak height", false);
}

std::string ProfileSvgWithIntervals(const EventProfile& profile, const Event& event,
                                    const UncertaintySummary& summary) {
  plot::Figure figure = ProfileFigure(profile, event.profile->request);
  AddProfileIntervals(figure, profile, event, summary);
  return plot::FigureSvg(figure, kProfilePage);
}

}  // namespace vardel::run
