#include "run/profile_figure.h"

#include <string>

#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

using plot::Mark;
using plot::Panel;
using plot::Series;

// Style slots, so that a quantity keeps its colour and dash in both figures.
constexpr int kHeightSlot = 0;
constexpr int kRightSlot = 1;
constexpr int kTimeSlot = 2;
constexpr int kLeadSlot = 3;

// A quantity of the rows as lines: one line for each run of rows with a
// peak, the first of them in the legend.
void AddLines(Panel& panel, const EventProfile& profile, const std::string& label, int slot,
              float ProfilePeak::*value, bool rightAxis = false) {
  bool named = false;
  Series* run = nullptr;
  for (const ProfileRow& row : profile.rows) {
    if (!row.peak.computed) {
      run = nullptr;
      continue;
    }
    if (run == nullptr) {
      run = &panel.series.emplace_back();
      run->label = label;
      run->mark = Mark::kLine;
      run->slot = slot;
      run->inLegend = !named;
      run->rightAxis = rightAxis;
      named = true;
    }
    run->x.push_back(row.at.distance);
    run->y.push_back(row.peak.*value);
  }
}

// The stations' peaks are h1 and h2 as recorded.
void AddRecordedPeaks(Panel& panel, const EventProfile& profile) {
  Series points{"recorded peaks h1, h2", Mark::kPoints, plot::kNeutralSlot, {}, {}, {}};
  for (const ProfileRow& row : profile.rows) {
    if (row.at.place.kind == HydrographPlace::Kind::kDistance || !row.peak.computed) continue;
    points.x.push_back(row.at.distance);
    points.y.push_back(row.peak.hp);
  }
  if (!points.x.empty()) panel.series.push_back(std::move(points));
}

std::string Decimal(float value) { return ShortestDecimal(value); }

plot::Figure BaseFigure(const EventProfile& profile, const ProfileRequest& request) {
  plot::Figure figure;
  figure.xTitle = {"Distance from the point of inception", "m"};
  if (!profile.rows.empty()) {
    figure.x = plot::Range{profile.rows.front().at.distance, profile.rows.back().at.distance};
  }
  for (const ProfileRow& row : profile.rows) {
    if (!row.at.name.empty()) figure.markers.push_back({row.at.distance, row.at.name});
  }
  Panel& heights = figure.panels.emplace_back();
  heights.yTitle = {"Peak height", "m"};
  AddLines(heights, profile, "peak height", kHeightSlot, &ProfilePeak::hp);
  AddRecordedPeaks(heights, profile);
  if (request.thresholdHeight) {
    heights.thresholds.push_back(
        {*request.thresholdHeight, "threshold_height " + Decimal(*request.thresholdHeight) + " m"});
  }
  Panel& times = figure.panels.emplace_back();
  times.yTitle = {"Time of the peak", "s"};
  times.weight = 0.75;
  AddLines(times, profile, "time of the peak", kTimeSlot, &ProfilePeak::peakTime);
  return figure;
}

void AddReach(plot::Figure& figure, const std::optional<ProfileReach>& reach,
              const std::string& what) {
  if (reach && reach->distance) figure.markers.push_back({*reach->distance, what});
}

}  // namespace

plot::Figure ProfileChart(const EventProfile& profile, const ProfileRequest& request) {
  return BaseFigure(profile, request);
}

plot::Figure ProfileFigure(const EventProfile& profile, const ProfileRequest& request) {
  plot::Figure figure = BaseFigure(profile, request);
  Panel& heights = figure.panels[0];
  if (request.width) {
    heights.rightTitle = {"Peak discharge", "m\u00b3/s"};
    AddLines(heights, profile, "peak discharge (right)", kRightSlot, &ProfilePeak::discharge, true);
  } else {
    heights.rightTitle = {"Peak velocity", "m/s"};
    AddLines(heights, profile, "peak velocity (right)", kRightSlot, &ProfilePeak::velocity, true);
  }
  Panel& times = figure.panels[1];
  times.yTitle = {"Time", "s"};
  times.weight = 1;  // room for round ticks of the times and the lead times
  if (profile.leadTimes && profile.stationATime) {
    AddLines(times, profile, "lead time after station A", kLeadSlot, &ProfilePeak::leadTime);
  }
  if (request.thresholdHeight) {
    AddReach(figure, profile.heightReach, "hp < " + Decimal(*request.thresholdHeight) + " m");
  }
  if (request.thresholdPressure) {
    AddReach(figure, profile.pressureReach,
             "pressure < " + Decimal(*request.thresholdPressure) + " kPa");
  }
  return figure;
}

}  // namespace vardel::run
