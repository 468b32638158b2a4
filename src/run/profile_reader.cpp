#include "run/profile_reader.h"

#include <cmath>
#include <string>

#include "run/event_keys.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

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

// A place by its distance from the profile's origin, or below a station.
ProfilePlace ReadPlace(const EventTable& place, std::string name, ProfileOrigin origin,
                       EventMode mode) {
  const toml::node* given = nullptr;
  std::string_view key;
  for (const std::string_view candidate : {"distance", "below_a", "below_b"}) {
    const toml::node* node = place.Find(candidate);
    if (node == nullptr) continue;
    if (given != nullptr) {
      place.source().Fail(*node,
                          "a place of [profile] takes one of 'distance', 'below_a' and "
                          "'below_b'");
    }
    given = node;
    key = candidate;
  }
  if (given == nullptr) {
    place.source().Fail(place.table().source().begin,
                        "missing key 'distance' (m from the profile's origin), 'below_a' or "
                        "'below_b' (m below a station) in [[profile.places]]");
  }
  if (key != "distance") {
    if (mode != EventMode::kRecorded) {
      place.source().Fail(*given, std::string(key) +
                                      " needs a recorded event ([stations]); the places of an "
                                      "own-parameter event take 'distance'");
    }
    origin = key == "below_a" ? ProfileOrigin::kStationA : ProfileOrigin::kStationB;
  }
  return {std::move(name), place.SingleOf(key, *given), origin};
}

ProfileOrigin ReadOrigin(const EventTable& profile, EventMode mode) {
  const toml::node* node = profile.Find("origin");
  if (node == nullptr) return ProfileOrigin::kInception;
  const std::string origin = profile.TextOf("origin", *node);
  if (origin == "inception") return ProfileOrigin::kInception;
  if (origin != "a" && origin != "b") {
    profile.source().Fail(*node, R"(origin in [profile] must be "a", "b" or "inception", not ")" +
                                     VisibleText(origin) + "\"");
  }
  if (mode != EventMode::kRecorded) {
    profile.source().Fail(*node, "origin = \"" + origin +
                                     "\" needs a recorded event ([stations]); an own-parameter "
                                     "event's distances count from the inception");
  }
  return origin == "a" ? ProfileOrigin::kStationA : ProfileOrigin::kStationB;
}

std::vector<ProfilePlace> ReadPlaces(const EventTable& profile, ProfileOrigin origin,
                                     EventMode mode) {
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
    places.push_back(ReadPlace(place, std::move(name), origin, mode));
  }
  return places;
}

// Zoning's classes, lowest first, each with its thresholds on h and h v.
std::vector<IntensityClass> ReadIntensityClasses(const EventTable& profile) {
  const toml::node* node = profile.Find("intensity_classes");
  if (node == nullptr) return {};
  if (!node->is_array_of_tables()) {
    profile.WrongType("intensity_classes", *node,
                      "a list of classes ({ name = ..., h = ..., hv = ... })");
  }
  std::vector<IntensityClass> classes;
  for (const toml::node& element : *node->as_array()) {
    const EventTable entry(profile.source(), *element.as_table(), "[[profile.intensity_classes]]");
    entry.RefuseUnknownKeys(kClassKeys);
    IntensityClass level{PlaceName(entry), 0, 0};
    const toml::node& h = entry.Need("h", "the peak height (m) the class starts at");
    const toml::node& hv = entry.Need("hv", "the intensity h v (m²/s) the class starts at");
    level.height = entry.SingleOf("h", h);
    level.heightVelocity = entry.SingleOf("hv", hv);
    if (!classes.empty()) {
      const IntensityClass& below = classes.back();
      const bool heightFalls = level.height < below.height;
      if (heightFalls || level.heightVelocity < below.heightVelocity) {
        profile.source().Fail(
            heightFalls ? h : hv,
            std::string("the thresholds of intensity_classes in [profile] must rise from class "
                        "to class: ") +
                (heightFalls
                     ? "h " + ShortestDecimal(level.height) + " of \"" + level.name +
                           "\" is below " + ShortestDecimal(below.height)
                     : "hv " + ShortestDecimal(level.heightVelocity) + " of \"" + level.name +
                           "\" is below " + ShortestDecimal(below.heightVelocity)));
      }
    }
    classes.push_back(std::move(level));
  }
  return classes;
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

ProfilePlan ReadProfile(const EventTable& profile, EventMode mode) {
  profile.RefuseUnknownKeys(kProfileKeys);
  ProfilePlan plan;
  ProfileRequest& request = plan.request;
  request.origin = ReadOrigin(profile, mode);
  request.distances = ReadDistances(profile);
  request.places = ReadPlaces(profile, request.origin, mode);
  if (request.distances.size() + request.places.size() > kMostProfileRows) {
    profile.source().Fail(*profile.Find("places"), kTooMany);
  }
  request.width = OptionalPositive(profile, "width");
  request.density = OptionalPositive(profile, "density");
  request.pressureCoefficient = OptionalPositive(profile, "pressure_coefficient");
  if (request.density && !request.pressureCoefficient) {
    profile.source().Fail(*profile.Find("density"),
                          "density in [profile] needs 'pressure_coefficient' too: the impact "
                          "pressure is a density u^2, with a coefficient a that varies widely "
                          "between studies and has no default");
  }
  if (request.pressureCoefficient && !request.density) {
    profile.source().Fail(*profile.Find("pressure_coefficient"),
                          "pressure_coefficient in [profile] needs 'density' too: the impact "
                          "pressure is a density u^2");
  }
  request.thresholdHeight = OptionalPositive(profile, "threshold_height");
  request.thresholdPressure = OptionalPositive(profile, "threshold_pressure");
  if (request.thresholdPressure && !request.density) {
    profile.source().Fail(*profile.Find("threshold_pressure"),
                          "threshold_pressure in [profile] needs 'density' and "
                          "'pressure_coefficient' too: the impact pressure is a density u^2");
  }
  request.intensityClasses = ReadIntensityClasses(profile);
  plan.table = profile.Text("table", "the tab-separated table of the profile's rows");
  plan.svg = profile.OptionalText("svg");
  return plan;
}

}  // namespace vardel::run
