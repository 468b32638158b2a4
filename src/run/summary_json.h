#pragma once

#include <string>
#include <string_view>

#include "run/event.h"
#include "run/event_studies.h"
#include "run/event_study.h"
#include "run/json_text.h"

namespace vardel::run {

/// The summary of a run as JSON: the inputs and every derived quantity with
/// its unit (H, x, L, xi1, tau1, C, uH, t, K; the calibration's passes and
/// its fit's slope, intercept and r; each hydrograph's hp, xi and time of
/// the peak; the profile's rows, the event's volume per metre of width and
/// the reaches of its thresholds), each number the shortest decimal that
/// reads back to its single; then the uncertainty and the sensitivity
/// studies, when there are any.
std::string SummaryJson(std::string_view eventName, const Event& event, const PlainRun& study,
                        const EventStudies* studies);

/// Where a [[hydrograph]] stands, as its JSON object's first member: "at"
/// ("a", "b"), "distance" or "below_a" (m).
void AddPlace(JsonObject& item, const HydrographPlace& place);

}  // namespace vardel::run
