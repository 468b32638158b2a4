#pragma once

#include <cstdint>
#include <vector>

#include "engine/study_inputs.h"
#include "model/model_state.h"

namespace vardel {

/// Where the tail of an exported hydrograph ends: when this share of the
/// event's volume has passed, or when the flow has fallen to this height.
struct ExportTail {
  enum class Kind { kVolumeShare, kHeight };
  Kind kind = Kind::kVolumeShare;
  double value = 0.995;
};

/// The hydrograph at a place as a runout model takes it in: uniform steps,
/// each carrying the volume that passes in it, per metre of width. The
/// front is a jump inside the first step.
struct ExportedHydrograph {
  double step = 0;               // s
  double firstStart = 0;         // s from the theoretical inception: the first step's start
  double frontTime = 0;          // s from the theoretical inception: the peak's arrival
  double peakHeight = 0;         // m, the model's peak at the place
  double peakUnitDischarge = 0;  // m²/s, at the peak
  double eventVolume = 0;        // m³ per metre of width, H²/(2S): all that passes the place
  double tailEnd = 0;            // s from the inception: where the tail was cut
  // One entry per step, in time order: the step's mean unit discharge (m²/s)
  // and the volume passed by its end (m³ per metre of width).
  std::vector<double> unitDischarge;
  std::vector<double> cumulativeVolume;
  /// The volume in the steps (m³ per metre of width).
  double Volume() const { return cumulativeVolume.empty() ? 0 : cumulativeVolume.back(); }
};

/// The most steps an export may have.
inline constexpr std::int64_t kMostExportSteps = 1'000'000;

/// Height (m) and velocity (m/s) of the flow that carries `unitDischarge`
/// by the model's velocity law v = C h^K S^0.5.
struct FlowOfDischarge {
  double height = 0;
  double velocity = 0;
};
FlowOfDischarge FlowCarrying(const ModelState& model, double unitDischarge);

/// The hydrograph at `place` of `model` in steps of `step` seconds until
/// `tail`, from the model's closed form: the volume that has passed a place
/// when the height there has fallen to h is (H²/S)(F(hp/H) − F(h/H)), with
/// F(η) = η²/2 + K η (ξ − η)/(K + 1). Throws ModelFailure naming the place
/// when the place has no hydrograph (at or above the initial mass's front)
/// or the steps would be too many.
ExportedHydrograph ExportAt(const ModelState& model, const HydrographPlace& place, double step,
                            ExportTail tail);

}  // namespace vardel
