#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/study_inputs.h"
#include "model/model_state.h"
#include "textio/data_line.h"

namespace vardel {

/// Which of a hydrograph's files are wanted as text, and whether its points
/// are wanted as numbers (for a study that bands many hydrographs).
struct HydrographTexts {
  bool dimensional = false;
  bool dimensionless = false;
  bool points = false;
};

/// A theoretical hydrograph of a study: its target, the time of its peak
/// point (the last line of its file) and, when wanted, the files' text.
struct EventHydrograph {
  float xi = 0;        // dimensionless distance of the target
  float hp = 0;        // peak height (m)
  float peakTime = 0;  // s from the theoretical inception
  TextDataLines dimensional;
  TextDataLines dimensionless;
  // With texts.points: the dimensional points as the file holds them, in the
  // generator's order (the lowest height first, the peak last).
  std::vector<float> time, height;
};

/// A place as the messages name it: "station A", "station B", "1720 m",
/// "1000 m below station A".
std::string PlaceName(const HydrographPlace& place);

/// Targets `m` at `place` as the dialogue's location menu does: xi and hp
/// (and x for a distance). Raises the model's errors.
void TargetPlace(ModelState& m, const HydrographPlace& place);

/// Why `model` has no wave at `place`, or empty where it has: a place at or
/// above the point of inception (x <= 0) sees no flow, and one inside the
/// initial mass (0 < x < L) sees the wedge itself, highest at t = 0 (H x /
/// L), never the peak of a wave. The stations are always places of the wave.
std::string NoWaveAt(const ModelState& model, const HydrographPlace& place);

/// The time (s from the theoretical inception) of the peak point of the
/// hydrograph that the generator builds on the targeted `m` (hp, xi), of
/// any number of points: the last line of its file. Raises the model's
/// errors.
float PeakPointTime(const ModelState& targeted);

/// The hydrograph of `points` points (1 to 150) at `place` of `model` (a
/// calibrated or an own-parameter model; the stations only for the former),
/// targeted and built as the dialogue does. Throws ModelFailure naming the
/// place.
EventHydrograph HydrographAt(const ModelState& model, const HydrographPlace& place,
                             std::int16_t points, HydrographTexts texts);

/// The most points of a hydrograph that is not written as the dialogue's
/// files: the model counts them in 16 bits, and the height step divides by
/// the count plus 2.
inline constexpr std::int32_t kMostAnalysisPoints = 32765;

/// The hydrograph of `points` points (1 to kMostAnalysisPoints) at `place`
/// as numbers alone: each point worked out as the generator works it, in
/// its order (the lowest height first, the peak last), without the
/// generator's table of 150 rows; for up to 150 points the same singles as
/// HydrographAt with texts.points. Throws ModelFailure naming the place.
EventHydrograph PointsAt(const ModelState& model, const HydrographPlace& place,
                         std::int16_t points);

}  // namespace vardel
