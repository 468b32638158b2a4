#pragma once

#include <string>

#include "engine/event_profile.h"
#include "plot/figure.h"
#include "run/event.h"
#include "run/uncertainty_summary.h"

namespace vardel::run {

/// The profile's figure (or chart) `figure` of the plain run with the
/// uncertainty study's intervals of each row behind its lines: the widest
/// level's interval of the peak height, of the peak discharge (with a
/// width) and of the lead time shaded, the
/// other levels' ends as black lines, over the rows where members have them.
void AddProfileIntervals(plot::Figure& figure, const EventProfile& profile, const Event& event,
                         const UncertaintySummary& summary);

/// The same in the terminal's chart, whose cells hold no more than the
/// peak height's widest interval shaded behind its line.
void AddProfileChartIntervals(plot::Figure& chart, const EventProfile& profile, const Event& event,
                              const UncertaintySummary& summary);

/// The profile's SVG with the study's intervals, on the profile's page.
std::string ProfileSvgWithIntervals(const EventProfile& profile, const Event& event,
                                    const UncertaintySummary& summary);

}  // namespace vardel::run
