#pragma once

#include "engine/event_profile.h"
#include "plot/figure.h"
#include "plot/figure_svg.h"

namespace vardel::run {

/// The printed size of a profile's figure: two panels and their labels
/// across a page's text width.
inline constexpr plot::Page kProfilePage{160, 130};

/// The profile for the terminal: the peak height above and the time of the
/// peak below, against the distance from the theoretical point of
/// inception; the stations and the named places marked, the recorded peaks
/// h1 and h2 as points (a calibrated event), threshold_height as a line.
plot::Figure ProfileChart(const EventProfile& profile, const ProfileRequest& request);

/// The profile for a report (the SVG): as the chart, with the peak
/// discharge (with a width) or the peak velocity on the upper panel's
/// right-hand axis, the lead time beside the time of the peak (a calibrated
/// event), and the reaches of the thresholds marked.
plot::Figure ProfileFigure(const EventProfile& profile, const ProfileRequest& request);

}  // namespace vardel::run
