#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/profile_peak.h"
#include "engine/profile_reach.h"
#include "engine/study_inputs.h"
#include "model/model_state.h"

namespace vardel {

/// Where a profile's distances count from: the theoretical point of
/// inception, which moves with x from member to member of a study, or a
/// station of a recorded event, which stays on the ground.
enum class ProfileOrigin { kInception, kStationA, kStationB };

/// A named place along the channel: a bridge, a road, the fan's apex.
struct ProfilePlace {
  std::string name;
  float distance = 0;  // m from `origin` (negative upstream of it)
  ProfileOrigin origin = ProfileOrigin::kInception;
};

/// A class of debris-flow intensity: reached where the peak height reaches
/// `height` or the intensity h v (the unit discharge) reaches `heightVelocity`.
struct IntensityClass {
  std::string name;
  float height = 0;          // m
  float heightVelocity = 0;  // m²/s
};

/// The name of the highest of `classes` (their thresholds rising) that a
/// peak of height `hp` and unit discharge `q` reaches; empty for none.
std::string IntensityClassOf(const std::vector<IntensityClass>& classes, float hp, float q);

/// What a profile asks for: where, and what beyond the peak.
struct ProfileRequest {
  std::vector<float> distances;  // m from `origin`
  ProfileOrigin origin = ProfileOrigin::kInception;
  std::vector<ProfilePlace> places;  // rows of their own, with their names
  std::optional<float> width;        // m
  std::optional<float> density;      // kg/m³
  /// a of the impact pressure a density u², with density.
  std::optional<float> pressureCoefficient;
  std::optional<float> thresholdHeight;          // m
  std::optional<float> thresholdPressure;        // kPa, with density
  std::vector<IntensityClass> intensityClasses;  // each row's class; none: no column
};

/// The most rows a profile's distances and places make together.
inline constexpr std::size_t kMostProfileRows = 100'000;

/// Where one row of a profile lies.
struct ProfileRowPlace {
  float distance = 0;     // m from the theoretical point of inception
  std::string name;       // a place's or a station's; empty for a plain distance
  HydrographPlace place;  // a station's target, or the distance
};

/// One row: its place and the peak there.
struct ProfileRow {
  ProfileRowPlace at;
  ProfilePeak peak;
};

/// A profile of an event along the channel.
struct EventProfile {
  std::vector<ProfileRow> rows;               // in order of distance
  bool leadTimes = false;                     // the rows hold lead times (a calibrated event)
  std::optional<float> stationATime;          // s, the peak's time at station A
  std::optional<float> stationADistance;      // m, x: a calibrated event's rows have below_a
  std::optional<float> volumePerWidth;        // m³/m
  std::optional<ProfileReach> heightReach;    // with thresholdHeight
  std::optional<ProfileReach> pressureReach;  // with density and thresholdPressure
};

/// The rows' places in order of distance from the inception (stable: the
/// distances, the named places, then the stations of a calibrated `model`,
/// "station A" at its x and "station B" D further down). A distance from a
/// station is a place below station A (x + its distance), as a
/// [[hydrograph]] below_a is.
std::vector<ProfileRowPlace> ProfileRowPlaces(const ModelState& model, bool calibrated,
                                              const ProfileRequest& request);

/// What every row computes beyond its peak: the request's quantities, and
/// for a calibrated `model` station A's time of the peak (for the lead times;
/// none when that peak cannot be computed).
ProfileQuantities QuantitiesOf(const ModelState& model, bool calibrated,
                               const ProfileRequest& request);

/// How a profile's rows are worked out: `row(i)` once for every i from 0 to
/// `count` - 1, in any order, on any threads (each row is its own); by
/// default one after the other.
using RowLoop = std::function<void(std::size_t count, const std::function<void(std::size_t)>& row)>;

/// The profile of `model` (calibrated, with its stations, or of own
/// parameters): a row for each place, each through ProfilePeakAt (a place
/// without a peak is a row with its note) in `loop`, the reaches of the
/// thresholds and the event's volume per metre of width. The same, whatever
/// the loop.
EventProfile ComputeProfile(const ModelState& model, bool calibrated, const ProfileRequest& request,
                            const RowLoop& loop = {});

}  // namespace vardel
