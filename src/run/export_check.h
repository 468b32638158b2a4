#pragma once

#include <string>
#include <vector>

#include "engine/event_export.h"
#include "model/model_state.h"
#include "run/event.h"

namespace vardel::run {

/// The model's velocity at an export's section against an empirical
/// relation of debris-flow practice, for the peak discharge there: a check
/// that the calibrated event is of a plausible kind, not a second model.
struct VelocityCheck {
  double peakDischarge = 0;      // m³/s, the width's
  double modelVelocity = 0;      // m/s at the peak, by the velocity law
  double empiricalVelocity = 0;  // m/s
  double ratio = 0;              // model / empirical
};

/// The source of the empirical relation, as the outputs cite it.
inline constexpr const char* kVelocityRelation =
    "v = 2.1 Q^0.33 S^0.33 (Rickenmann 1999, Natural Hazards 19: 47-77)";

VelocityCheck CheckVelocity(const ExportEntry& entry, const ExportedHydrograph& hydrograph,
                            const ModelState& model);

/// The checks of the exports as standard output says them, a line for each
/// section and width (exports in several formats at one section share it).
std::string VelocityCheckText(const Event& event, const std::vector<ExportedHydrograph>& exports,
                              const ModelState& model);

}  // namespace vardel::run
