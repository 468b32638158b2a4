#pragma once

#include <string>

#include "run/season_reader.h"
#include "run/season_run.h"

namespace vardel::run {

/// The season's tidy table: a header with units, then a row per surge in
/// the season's order: the event, its time origin, its inputs, K, C, H, x,
/// L and t each with its study's median and 95 % interval, the volume, the
/// calibration's passes and whether it settled, or why the surge failed.
std::string SeasonTable(const SeasonSummary& summary, const SeasonPlan& plan);

/// What the season says, for standard output: K and C over the surges, the
/// split of their spread, and the trends, each with the number tested.
std::string SeasonText(const SeasonSummary& summary, const SeasonPlan& plan);

}  // namespace vardel::run
