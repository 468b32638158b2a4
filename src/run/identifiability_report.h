#pragma once

#include <optional>
#include <string>

#include "plot/figure.h"
#include "plot/figure_svg.h"
#include "run/identifiability.h"
#include "uncertainty/central_interval.h"

namespace vardel::run {

/// The rows as a tab-separated table, a header with the units first: K,
/// the derived H, x, C and t, the misfits at station A (RMSE, NSE, KGE, the
/// peak-weighted RMSE), the log-log map's next K and its residual next K - K,
/// station B's misfits (empty without its record), and why a row has none.
std::string IdentifiabilityTable(const Identifiability& study);

/// What standard output says of it: the log-log map's fixed points and
/// their slopes, each objective's K of least misfit, and the calibration's K.
std::string IdentifiabilityText(const Identifiability& study, const IdentifiabilityPlan& plan,
                                double calibratedK);

/// The figure: the RMSEs (m), the NSEs, the KGEs and the log-log residual
/// against K, with the calibrated K and each RMSE's least marked, and the
/// 95 % interval of K of the event's uncertainty study shaded where given.
plot::Figure IdentifiabilityFigure(const Identifiability& study, double calibratedK,
                                   const std::optional<uncertainty::Interval>& band);

/// The page of the figure: four panels one below the other.
inline constexpr plot::Page kIdentifiabilityPage{90, 130};

}  // namespace vardel::run
