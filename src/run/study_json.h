#pragma once

#include <string>

#include "run/event.h"
#include "run/event_studies.h"

namespace vardel::run {

/// The summary's "uncertainty" object at `depth`: members, seed, failed
/// (members and the count of each reason), then for K, H, x, L, t and C (a
/// recorded event) and under "hydrographs" for each [[hydrograph]]'s
/// peak_height, peak_time and lead_time (recorded) an object of its
/// median, its unit, the members it stands over and, under each level as
/// the event file writes it ("0.95"), the interval [low, high]. Each number
/// is the shortest decimal that reads back to the same single.
std::string UncertaintyJson(const Event& event, const UncertaintySummary& summary, int depth);

/// The summary's "sensitivity" object: the design, the inputs, the failed
/// runs and for each output its first-order and total indices with their
/// intervals and its tornado.
std::string SensitivityJson(const SensitivitySummary& summary, const SensitivityPlan& plan,
                            int depth);

}  // namespace vardel::run
