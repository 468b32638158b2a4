#pragma once

#include <optional>
#include <string>

#include "model/model_state.h"

namespace vardel {

/// Where a profile's peak falls below a threshold for good, or why that
/// distance is not known.
struct ProfileReach {
  std::optional<float> distance;  // m from the theoretical point of inception
  std::string note;               // empty when the distance is known
};

/// The distance downstream of which the peak height stays below `threshold`
/// (m): the peak relation solved for x at that height, where its root lies
/// on the branch the peak formula takes (every height for 0 < K <= 1; for
/// K > 1 the heights below the largest peak).
ProfileReach HeightReach(const ModelState& model, float threshold);

/// The same for the dynamic pressure density u² (kPa) with `density`
/// (kg/m³): the height whose velocity gives that pressure, by the velocity
/// law solved for h, then its reach.
ProfileReach PressureReach(const ModelState& model, float density, float threshold);

/// The volume of the event per metre of width, H L / 2 = H² / (2 S) (m³/m):
/// the initial wedge of debris that every place downstream sees pass. None
/// when it lies beyond a single.
std::optional<float> VolumePerWidth(const ModelState& model);

}  // namespace vardel
