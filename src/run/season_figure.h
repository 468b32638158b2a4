#pragma once

#include "plot/figure.h"
#include "plot/figure_svg.h"
#include "run/season_reader.h"
#include "run/season_run.h"

namespace vardel::run {

/// The season's figure: each surge's K against its volume, the season's
/// median and the central 95 % of the surges' K as a band, and the split of
/// the spread in words.
plot::Figure SeasonFigure(const SeasonSummary& summary, const SeasonPlan& plan);

/// The figure's page (mm).
inline constexpr plot::Page kSeasonPage{160, 110};

}  // namespace vardel::run
