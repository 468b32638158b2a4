#include "engine/event_profile.h"

#include <algorithm>

#include "model/model_step.h"

namespace vardel {
namespace {

// Station B lies D below station A.
float StationBDistance(const ModelState& m) {
  const ModelStep thisStep;
  Single distance;
  distance = m.x + m.D;
  return distance.value();
}

}  // namespace

std::vector<ProfileRowPlace> ProfileRowPlaces(const ModelState& model, bool calibrated,
                                              const ProfileRequest& request) {
  std::vector<ProfileRowPlace> places;
  places.reserve(request.distances.size() + request.places.size() + 2);
  const auto at = [&model](float distance, ProfileOrigin origin, std::string name) {
    if (origin == ProfileOrigin::kInception) {
      return ProfileRowPlace{
          distance, std::move(name), {HydrographPlace::Kind::kDistance, distance}};
    }
    const float belowA = origin == ProfileOrigin::kStationA
                             ? distance
                             : static_cast<float>(static_cast<double>(model.D.value()) + distance);
    const auto x = static_cast<float>(static_cast<double>(model.x.value()) + belowA);
    return ProfileRowPlace{x, std::move(name), {HydrographPlace::Kind::kBelowStationA, belowA}};
  };
  for (float distance : request.distances) places.push_back(at(distance, request.origin, ""));
  for (const ProfilePlace& place : request.places) {
    places.push_back(at(place.distance, place.origin, place.name));
  }
  if (calibrated) {
    places.push_back({model.x.value(), "station A", {HydrographPlace::Kind::kStationA, 0}});
    try {
      places.push_back(
          {StationBDistance(model), "station B", {HydrographPlace::Kind::kStationB, 0}});
    } catch (const BasicError&) {
      // x + D beyond a single: a calibrated model has no such station.
    }
  }
  std::stable_sort(places.begin(), places.end(),
                   [](const ProfileRowPlace& left, const ProfileRowPlace& right) {
                     return left.distance < right.distance;
                   });
  return places;
}

std::string IntensityClassOf(const std::vector<IntensityClass>& classes, float hp, float q) {
  std::string reached;
  for (const IntensityClass& level : classes) {
    if (hp >= level.height || q >= level.heightVelocity) reached = level.name;
  }
  return reached;
}

ProfileQuantities QuantitiesOf(const ModelState& model, bool calibrated,
                               const ProfileRequest& request) {
  ProfileQuantities quantities{
      request.width, request.density, request.thresholdHeight, {}, request.pressureCoefficient};
  if (calibrated) {
    const ProfilePeak stationA =
        ProfilePeakAt(model, {HydrographPlace::Kind::kStationA, 0}, ProfileQuantities{});
    if (stationA.computed) quantities.stationATime = stationA.peakTime;
  }
  return quantities;
}

EventProfile ComputeProfile(const ModelState& model, bool calibrated, const ProfileRequest& request,
                            const RowLoop& loop) {
  EventProfile profile;
  const ProfileQuantities quantities = QuantitiesOf(model, calibrated, request);
  profile.leadTimes = calibrated;
  profile.stationATime = quantities.stationATime;
  if (calibrated) profile.stationADistance = model.x.value();
  for (ProfileRowPlace& at : ProfileRowPlaces(model, calibrated, request)) {
    profile.rows.push_back({std::move(at), {}});
  }
  std::vector<ProfileRow>& rows = profile.rows;
  const auto row = [&](std::size_t i) {
    rows[i].peak = ProfilePeakAt(model, rows[i].at.place, quantities);
  };
  if (loop) {
    loop(rows.size(), row);
  } else {
    for (std::size_t i = 0; i < rows.size(); ++i) row(i);
  }
  profile.volumePerWidth = VolumePerWidth(model);
  if (request.thresholdHeight) profile.heightReach = HeightReach(model, *request.thresholdHeight);
  if (request.density && request.pressureCoefficient && request.thresholdPressure) {
    // The impact pressure a density u^2 is the pressure of the density a density.
    const auto impactDensity =
        static_cast<float>(static_cast<double>(*request.pressureCoefficient) * *request.density);
    profile.pressureReach = PressureReach(model, impactDensity, *request.thresholdPressure);
  }
  return profile;
}

}  // namespace vardel
