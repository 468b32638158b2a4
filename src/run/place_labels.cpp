#include "run/place_labels.h"

#include <algorithm>

#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

std::string PlaceLabel(const HydrographPlace& place) {
  switch (place.kind) {
    case HydrographPlace::Kind::kStationA:
      return "a";
    case HydrographPlace::Kind::kStationB:
      return "b";
    case HydrographPlace::Kind::kDistance:
      break;
    case HydrographPlace::Kind::kBelowStationA:
      return (place.distance < 0 ? "a" : "a+") + ShortestDecimal(place.distance);
  }
  return ShortestDecimal(place.distance);
}

}  // namespace

std::vector<std::string> PlaceLabels(const std::vector<HydrographEntry>& hydrographs) {
  std::vector<std::string> places, labels;
  for (const HydrographEntry& entry : hydrographs) {
    const std::string place = PlaceLabel(entry.place);
    const auto same = std::count(places.begin(), places.end(), place);
    places.push_back(place);
    labels.push_back(same == 0 ? place : place + "_" + std::to_string(same + 1));
  }
  return labels;
}

}  // namespace vardel::run
