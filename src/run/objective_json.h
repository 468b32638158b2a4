#pragma once

#include <string>
#include <vector>

#include "run/identifiability.h"
#include "run/json_text.h"
#include "run/objective_choice.h"

namespace vardel::run {

/// A station's scores as members of `item`: nse and kge where defined,
/// rmse, peak_height_error where defined, peak_time_error.
void AddStationScores(JsonObject& item, const StationScores& scores);

/// The objectives compared, as the summary's array: each one's name, K, H
/// and C, its RMSE at station A and station B's scores, or why it has none.
std::string ObjectivesJson(const std::vector<ObjectiveRow>& rows, int depth);

/// The misfits of K, as the summary's object: the range, the table, the
/// log-log map's fixed points with their slopes, and each misfit's K of
/// least value.
std::string IdentifiabilityJson(const Identifiability& study, const IdentifiabilityPlan& plan,
                                int depth);

}  // namespace vardel::run
