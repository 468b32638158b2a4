#include "run/profile_reader.h"

#include <cmath>
#include <string>

#include "run/event_keys.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

// A step count that the rounding of (to - from) / step leaves a hair below a
// whole number is that whole number.
constexpr double kStepTolerance = 1e-9;

const std::string kTooMany = "a [profile] has at most " + std::to_string(kMostProfileRows) +
                             " distances and places together";

std::string Metres(double value) { return ShortestDecimal(static_cast<float>(value)) + " m"; }

std::vector<float> ReadStepped(const EventTable& profile) {
  const toml::node& fromNode = profile.Need("from", "the first distance, m from the inception");
  const toml::node& toNode = profile.Need("to", "the last distance, m from the inception");
  const toml::node& stepNode = profile.Need("step", "the distance between two rows, m");
  // Checked as singles, stepped from the numbers as written.
  profile.SingleOf("from", fromNode);
  profile.SingleOf("to", toNode);
  profile.Positive("step", stepNode);
  const double from = NumberOf(fromNode);
  const double to = NumberOf(toNode);
  const double step = NumberOf(stepNode);
  if (to < from) {
    profile.source().Fail(
        toNode, "to in [profile] (" + Metres(to) + ") is below from (" + Metres(from) + ")");
  }
  std::optional<std::vector<float>> distances = SteppedDistances(from, to, step, kMostProfileRows);
  if (!distances) {
    profile.source().Fail(stepNode, "from " + Metres(from) + " to " + Metres(to) + " by " +
                                        Metres(step) + " makes more than " +
                                        std::to_string(kMostProfileRows) +
                                        " distances: " + kTooMany);
  }
  return std::move(*distances);
}

std::vector<float> ReadListed(const EventTable& profile, const toml::node& node) {
  if (!node.is_array()) profile.WrongType("distances", node, "a list of distances (m)");
  const toml::array& values = *node.as_array();
  if (values.empty()) profile.source().Fail(node, "distances in [profile] has no values");
  if (values.size() > kMostProfileRows) profile.source().Fail(node, kTooMany);
  std::vector<float> distances;
  distances.reserve(values.size());
  for (const toml::node& value : values) distances.push_back(profile.SingleOf("distances", value));
  return distances;
}

std::vector<float> ReadDistances(const EventTable& profile) {
  const toml::node* listed = profile.Find("distances");
  if (listed == nullptr && profile.Find("from") == nullptr && profile.Find("to") == nullptr &&
      profile.Find("step") == nullptr) {
    profile.source().Fail(profile.table().source().begin,
                          "missing the distances of [profile]: 'from', 'to' and 'step', or "
                          "'distances' (m from the theoretical point of inception)");
  }
  if (listed == nullptr) return ReadStepped(profile);
  for (std::string_view key : {"from", "to", "step"}) {
    if (profile.Find(key) != nullptr) {
      profile.source().Fail(*listed,
                            "a [profile] takes 'from', 'to' and 'step' or 'distances', not both");
    }
  }
  return ReadListed(profile, *listed);
}

// A place's name is a cell of the table and a label of the figures: no tab,
// line end or other control character may break them.
std::string PlaceName(const EventTable& place) {
  const toml::node& node = place.Need("name", "what the place is called");
  std::string name = place.TextOf("name", node);
  for (char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      place.source().Fail(node,
                          "name in [[profile.places]] holds a control character (a tab, a "
                          "line end, ...)");
    }
  }
  return name;
}

std::vector<ProfilePlace> ReadPlaces(const EventTable& profile) {
  const toml::node* node = profile.Find("places");
  if (node == nullptr) return {};
  if (!node->is_array_of_tables() && !(node->is_array() && node->as_array()->empty())) {
    profile.WrongType("places", *node, "a list of places ({ name = ..., distance = ... })");
  }
  std::vector<ProfilePlace> places;
  for (const toml::node& element : *node->as_array()) {
    const EventTable place(profile.source(), *element.as_table(), "[[profile.places]]");
    place.RefuseUnknownKeys(kPlaceKeys);
    std::string name = PlaceName(place);
    const float distance = place.SingleOf(
        "distance", place.Need("distance", "m from the theoretical point of inception"));
    places.push_back({std::move(name), distance});
  }
  return places;
}

std::optional<float> OptionalPositive(const EventTable& profile, std::string_view key) {
  const toml::node* node = profile.Find(key);
  if (node == nullptr) return std::nullopt;
  return profile.Positive(key, *node);
}

}  // namespace

std::optional<std::vector<float>> SteppedDistances(double from, double to, double step,
                                                   std::size_t most) {
  const double span = (to - from) / step;
  const double steps = std::floor(span + kStepTolerance * std::max(1.0, span));
  if (!(steps < static_cast<double>(most))) return std::nullopt;
  const auto count = static_cast<std::size_t>(steps) + 1;
  std::vector<float> distances;
  distances.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    distances.push_back(static_cast<float>(from + static_cast<double>(i) * step));
  }
  // The steps that reach `to` end on `to` itself, not on what they add up to.
  if (span - steps <= kStepTolerance * std::max(1.0, span))
    distances.back() = static_cast<float>(to);
  return distances;
}

ProfilePlan ReadProfile(const EventTable& profile) {
  profile.RefuseUnknownKeys(kProfileKeys);
  ProfilePlan plan;
  ProfileRequest& request = plan.request;
  request.distances = ReadDistances(profile);
  request.places = ReadPlaces(profile);
  if (request.distances.size() + request.places.size() > kMostProfileRows) {
    profile.source().Fail(*profile.Find("places"), kTooMany);
  }
  request.width = OptionalPositive(profile, "width");
  request.density = OptionalPositive(profile, "density");
  request.thresholdHeight = OptionalPositive(profile, "threshold_height");
  request.thresholdPressure = OptionalPositive(profile, "threshold_pressure");
  if (request.thresholdPressure && !request.density) {
    profile.source().Fail(*profile.Find("threshold_pressure"),
                          "threshold_pressure in [profile] needs 'density' too: the pressure is "
                          "density u^2");
  }
  plan.table = profile.Text("table", "the tab-separated table of the profile's rows");
  plan.svg = profile.OptionalText("svg");
  return plan;
}

}  // namespace vardel::run
