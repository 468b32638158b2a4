#pragma once

#include <optional>
#include <string>

#include "engine/study_inputs.h"
#include "model/model_state.h"

namespace vardel {

/// What a profile works out at each place beyond the peak itself.
struct ProfileQuantities {
  std::optional<float> width;            // m: the peak discharge Q = width q
  std::optional<float> density;          // kg/m³: the pressures of the flow at its peak
  std::optional<float> thresholdHeight;  // m: how long the flow stays above it
  std::optional<float> stationATime;     // s: the peak's time at station A, for the lead time
  /// a of the impact pressure a density u².
  std::optional<float> pressureCoefficient;
};

/// The peak of the flow at one place, or why there is none (`note`).
struct ProfilePeak {
  bool computed = false;
  float xi = 0;
  float hp = 0;             // m, as the peak relation stores it (h1, h2 at the stations)
  float peakTime = 0;       // s from the theoretical inception: the generator's peak point
  float velocity = 0;       // m/s, u = C hp^K S^0.5
  float unitDischarge = 0;  // m²/s, q = u hp
  float discharge = 0;      // m³/s, Q = width q (with width)
  float leadTime = 0;       // s, peakTime minus station A's (with stationATime)
  float durationAbove = 0;  // s from the peak until the falling limb passes thresholdHeight
  float pressure = 0;       // kPa, the impact pressure a density u² (with density and a)
  /// kPa, the dynamic pressure density u² / 2 (with density).
  float dynamicPressure = 0;
  /// m³/s², the intensity hp u².
  float heightVelocitySquared = 0;
  std::string note;  // empty when computed
};

/// The peak at `place` of `model` (calibrated or of own parameters): the
/// targeting and the generator's peak point as the hydrographs have them,
/// then the quantities asked for, each through the model's arithmetic (one
/// extended expression rounded once to a single). A failure of any step is
/// a peak that is not computed, its note naming the step, the formula and
/// its inputs. Takes and returns values only: safe on any thread.
ProfilePeak ProfilePeakAt(const ModelState& model, const HydrographPlace& place,
                          const ProfileQuantities& wanted);

}  // namespace vardel
