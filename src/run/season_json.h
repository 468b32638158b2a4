#pragma once

#include <string>

#include "run/season_reader.h"
#include "run/season_run.h"

namespace vardel::run {

/// The season as JSON (--summary): the season file, each surge (its model,
/// its study's medians and 95 % intervals of K and C, station B's scores,
/// its forecast from the other surges, or why it failed), K and C over the
/// surges, the split of their spread and the trends with the number tested.
std::string SeasonJson(const std::string& seasonFile, const SeasonSummary& summary,
                       const SeasonPlan& plan);

}  // namespace vardel::run
