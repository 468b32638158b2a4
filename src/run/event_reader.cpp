#include "run/event_reader.h"

#include <cstdio>
#include <string>

#include "engine/event_hydrograph.h"
#include "run/event_keys.h"
#include "run/event_table.h"
#include "run/export_reader.h"
#include "run/identifiability_reader.h"
#include "run/objective_reader.h"
#include "run/plausibility.h"
#include "run/profile_reader.h"
#include "run/sweep_reader.h"
#include "run/uncertainty_reader.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

constexpr int kMostPoints = 150;
constexpr std::size_t kMostAttempts = 10;

// ---- the parts of the event

// H^2 = (D S - (1 - K) / 2K (h1 - h2)) / (a (1 / h2 - 1 / h1)) has no root
// where the reach's drop D S does not exceed the peak's fall term: named at
// the attempt K, before the derivation's square root fails there.
void RefuseReachTooShortOrFlat(const EventTable& stations, const RecordedInputs& in) {
  const double drop = static_cast<double>(in.D) * in.S;
  const double fall = (1.0 - in.K) / (2.0 * in.K) * (static_cast<double>(in.h1) - in.h2);
  if (drop > fall) return;
  auto shown = [](double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", metres);
    return std::string(text);
  };
  stations.source().Fail(
      *stations.Find("distance"),
      "the reach is too short or too flat for the fall of the peak from " + ShortestDecimal(in.h1) +
          " to " + ShortestDecimal(in.h2) + " m: D S = " + shown(drop) +
          " m is not above (1 - K) / 2K (h1 - h2) = " + shown(fall) + " m at the attempt K " +
          ShortestDecimal(in.K) + ", and the two-station derivation has no solution (H^2 < 0)");
}

// attempt_k: one K the calibration starts from, or a list of them, tried in
// turn until a calibration settles.
void ReadAttempts(const EventTable& stations, RecordedInputs& in) {
  const toml::node& node = stations.Need("attempt_k", "the K the calibration starts from");
  if (!node.is_array()) {
    in.K = stations.Positive("attempt_k", node);
    return;
  }
  const toml::array& attempts = *node.as_array();
  if (attempts.empty() || attempts.size() > kMostAttempts) {
    stations.source().Fail(node, "attempt_k in [stations] takes 1 to " +
                                     std::to_string(kMostAttempts) + " values, not " +
                                     std::to_string(attempts.size()));
  }
  in.K = stations.Positive("attempt_k", attempts[0]);
  for (std::size_t i = 1; i < attempts.size(); ++i) {
    in.laterAttempts.push_back(stations.Positive("attempt_k", attempts[i]));
  }
}

void ReadStationsTable(const EventTable& stations, Event& event) {
  stations.RefuseUnknownKeys(kStationsKeys);
  RecordedInputs& in = event.recorded;
  in.D = stations.Positive("distance", "D (m) from station A down to station B");
  in.U = stations.Positive("mean_velocity", "U (m/s) of the peak between the stations");
  ReadAttempts(stations, in);
  if (const toml::node* rule = stations.Find("c_from")) {
    const std::string name = stations.TextOf("c_from", *rule);
    if (name == "travel_time") {
      in.cFrom = CoefficientRule::kTravelTime;
    } else if (name != "mean_height") {
      stations.source().Fail(*rule, R"(c_from in [stations] must be "mean_height" or )"
                                    R"("travel_time", not ")" +
                                        VisibleText(name) + "\"");
    }
  }
  ReadObjectives(stations, event);
  const EventTable a = stations.SubTable("a", "the table of station A");
  a.RefuseUnknownKeys(kStationKeys);
  in.h1 = a.Positive("peak_height", "h1 (m)");
  event.recordA = a.Text("record", "the station-A record, in the station-file format");
  event.correctedA = a.OptionalText("corrected");
  const EventTable b = stations.SubTable("b", "the table of station B");
  b.RefuseUnknownKeys(kStationKeys);
  in.h2 = b.Positive("peak_height", "h2 (m)");
  if (in.h2 >= in.h1) {
    b.source().Fail(*b.Find("peak_height"),
                    "peak_height" + b.In() + " (" + ShortestDecimal(in.h2) +
                        " m) is not below that of station A (" + ShortestDecimal(in.h1) +
                        " m): the model's peak falls as it travels, and the two-station "
                        "derivation has no solution");
  }
  RefuseReachTooShortOrFlat(stations, in);
  event.recordB = b.OptionalText("record");
  event.correctedB = b.OptionalText("corrected");
  if (event.recordB.empty() != event.correctedB.empty()) {
    const std::string_view given = event.recordB.empty() ? "corrected" : "record";
    const std::string_view other = event.recordB.empty() ? "record" : "corrected";
    b.source().Fail(*b.Find(given), std::string(given) + b.In() + " needs " + Quoted(other) +
                                        " too: the station-B correction reads "
                                        "the record and writes its corrected copy");
  }
}

void ReadModelTable(const EventTable& model, Event& event) {
  model.RefuseUnknownKeys(kModelKeys);
  event.own.K = model.Positive("k", "K, the exponent of the hydraulic radius");
  event.own.C = model.Positive("c", "C, the flow coefficient");
  event.own.H = model.Positive("h", "H (m), the height of the initial debris mass");
}

// below_a: a place that keeps its distance from station A on the ground,
// whatever x the calibration (or a member of a study) finds.
HydrographPlace ReadPlaceBelowA(const EventTable& entry, EventMode mode, const toml::node& below) {
  if (entry.Find("at") != nullptr || entry.Find("distance") != nullptr) {
    entry.source().Fail(below,
                        "a " + entry.name() + " takes one of 'at', 'distance' and 'below_a'");
  }
  if (mode == EventMode::kOwnParameters) {
    entry.source().Fail(below,
                        "below_a needs a recorded event ([stations]); the hydrographs of an "
                        "own-parameter event take 'distance'");
  }
  return {HydrographPlace::Kind::kBelowStationA, entry.SingleOf("below_a", below)};
}

}  // namespace

HydrographPlace ReadPlace(const EventTable& entry, EventMode mode) {
  if (const toml::node* below = entry.Find("below_a")) return ReadPlaceBelowA(entry, mode, *below);
  const toml::node* at = entry.Find("at");
  const toml::node* distance = entry.Find("distance");
  if (at != nullptr && distance != nullptr) {
    entry.source().Fail(*distance, "a " + entry.name() + " takes 'at' or 'distance', not both");
  }
  HydrographPlace place;
  if (distance != nullptr) {
    place.kind = HydrographPlace::Kind::kDistance;
    place.distance = entry.SingleOf("distance", *distance);
    if (!(place.distance > 0)) {
      entry.source().Fail(*distance, "distance in [[hydrograph]] must be above 0, not " +
                                         ShortestDecimal(place.distance) +
                                         ": at or above the point of inception no flow reaches");
    }
    return place;
  }
  if (at == nullptr) {
    entry.source().Fail(entry.table().source().begin,
                        "missing key 'at' (\"a\" or \"b\") or 'distance' (m from the "
                        "theoretical point of inception) in " +
                            entry.name());
  }
  const std::string station = entry.TextOf("at", *at);
  if (station != "a" && station != "b") {
    entry.source().Fail(*at, "at in " + entry.name() + R"( must be "a" or "b", not ")" +
                                 VisibleText(station) + "\"");
  }
  if (mode == EventMode::kOwnParameters) {
    entry.source().Fail(*at, "at = \"" + station +
                                 "\" needs a recorded event ([stations]); the hydrographs of an "
                                 "own-parameter event take 'distance'");
  }
  place.kind = station == "a" ? HydrographPlace::Kind::kStationA : HydrographPlace::Kind::kStationB;
  return place;
}

namespace {

HydrographEntry ReadHydrograph(const EventTable& entry, EventMode mode) {
  entry.RefuseUnknownKeys(kHydrographKeys);
  HydrographEntry hydrograph;
  hydrograph.place = ReadPlace(entry, mode);
  hydrograph.file = entry.OptionalText("file");
  hydrograph.dimensionless = entry.OptionalText("dimensionless");
  hydrograph.csv = entry.OptionalText("csv");
  // The dialogue's files hold at most 150 points; a table for analysis
  // alone as many as the model counts.
  const bool analysisOnly =
      !hydrograph.csv.empty() && hydrograph.file.empty() && hydrograph.dimensionless.empty();
  const std::int64_t most = analysisOnly ? kMostAnalysisPoints : kMostPoints;
  const toml::node& points = entry.Need("points", "the number of points, 1 to 150");
  const std::int64_t count = entry.Integer("points", points);
  if (count < 1 || count > most) {
    entry.source().Fail(points, "points in [[hydrograph]] must be from 1 to " +
                                    std::to_string(most) + ", not " + std::to_string(count) +
                                    (!analysisOnly && count > most && count <= kMostAnalysisPoints
                                         ? " (the dialogue's files hold 150; csv alone takes up "
                                           "to " +
                                               std::to_string(kMostAnalysisPoints) + ")"
                                         : ""));
  }
  hydrograph.points = static_cast<std::int16_t>(count);
  if (!hydrograph.dimensionless.empty() && hydrograph.file.empty()) {
    entry.source().Fail(*entry.Find("dimensionless"),
                        "dimensionless in [[hydrograph]] needs 'file' too: the dimensionless "
                        "file goes with the dimensional one");
  }
  return hydrograph;
}

void ReadHydrographs(const EventTable& top, Event& event) {
  const toml::node* node = top.Find("hydrograph");
  if (node == nullptr) return;
  if (!node->is_array_of_tables() && !(node->is_array() && node->as_array()->empty())) {
    top.WrongType("hydrograph", *node, "an array of tables ([[hydrograph]])");
  }
  for (const toml::node& element : *node->as_array()) {
    event.hydrographs.push_back(ReadHydrograph(
        EventTable(top.source(), *element.as_table(), "[[hydrograph]]"), event.mode));
  }
}

// time_origin = 2025-08-14T16:38:10.4+02:00: a TOML date and time with its
// offset; time_origin_at says of what.
std::optional<TimeOrigin> ReadTimeOrigin(const EventTable& top, EventMode mode) {
  const toml::node* node = top.Find("time_origin");
  const toml::node* at = top.Find("time_origin_at");
  if (node == nullptr) {
    if (at != nullptr) top.source().Fail(*at, "time_origin_at needs time_origin");
    return std::nullopt;
  }
  const toml::date_time* clock = node->as_date_time() ? &**node->as_date_time() : nullptr;
  if (clock == nullptr || !clock->offset) {
    top.source().Fail(*node,
                      "time_origin must be a date and time with its offset from UTC, "
                      "written bare as TOML writes one (time_origin = "
                      "2025-08-14T16:38:10.4+02:00, or Z for UTC)");
  }
  TimeOrigin origin;
  origin.clock = ClockOf(clock->date.year, clock->date.month, clock->date.day, clock->time.hour,
                         clock->time.minute, clock->time.second, clock->time.nanosecond / 1e9,
                         clock->offset->minutes);
  origin.at = mode == EventMode::kRecorded ? TimeOrigin::At::kPeakA : TimeOrigin::At::kInception;
  if (at != nullptr) {
    const std::string text = top.TextOf("time_origin_at", *at);
    if (text != "a_peak" && text != "inception") {
      top.source().Fail(*at, R"(time_origin_at must be "a_peak" (station A's peak) or )"
                             R"("inception" (the theoretical point of inception))");
    }
    if (text == "a_peak" && mode != EventMode::kRecorded) {
      top.source().Fail(*at, "time_origin_at = \"a_peak\" needs a recorded event ([stations])");
    }
    origin.at = text == "a_peak" ? TimeOrigin::At::kPeakA : TimeOrigin::At::kInception;
  }
  return origin;
}

EventMode ReadMode(const EventTable& top) {
  const toml::node* stations = top.Find("stations");
  const toml::node* model = top.Find("model");
  if (stations != nullptr && model != nullptr) {
    top.source().Fail(*model,
                      "an event has [stations] (recorded) or [model] (own parameters), "
                      "not both");
  }
  if (stations == nullptr && model == nullptr) {
    top.source().Fail(top.table().source().begin,
                      "missing [stations] (a recorded event) or [model] (an own-parameter event)");
  }
  return stations != nullptr ? EventMode::kRecorded : EventMode::kOwnParameters;
}

// [uncertainty] and [sensitivity], which run the event as it is given many
// times over: not beside a [sweep], which gives it other inputs.
void ReadStudies(const EventTable& top, Event& event) {
  const toml::node* uncertainty = top.Find("uncertainty");
  const toml::node* sensitivity = top.Find("sensitivity");
  if (uncertainty != nullptr && event.sweep) {
    top.source().Fail(*uncertainty, "an event has a [sweep] or an [uncertainty] table, not both");
  }
  if (sensitivity != nullptr && uncertainty == nullptr) {
    top.source().Fail(*sensitivity,
                      "a [sensitivity] table needs an [uncertainty] table: it "
                      "varies the inputs over the errors given there");
  }
  if (uncertainty == nullptr) return;
  event.uncertainty = ReadUncertainty(top.SubTable("uncertainty", "the uncertainty study"),
                                      event.mode, event.hydrographs);
  if (sensitivity != nullptr) {
    event.sensitivity =
        ReadSensitivity(top.SubTable("sensitivity", "the sensitivity study"), *event.uncertainty);
  }
  if (event.profile) {
    // Every member works out every row: the station rows too.
    const ProfileRequest& request = event.profile->request;
    const auto rows = static_cast<std::int64_t>(request.distances.size() + request.places.size() +
                                                (event.mode == EventMode::kRecorded ? 2 : 0));
    if (rows * event.uncertainty->members > kMostProfileMemberRows) {
      top.source().Fail(*uncertainty,
                        "the members of [uncertainty] work out every row of the "
                        "[profile]: " +
                            std::to_string(event.uncertainty->members) + " members of " +
                            std::to_string(rows) + " rows are more than " +
                            std::to_string(kMostProfileMemberRows) + " rows");
    }
  }
}

// The members of sweeps and studies draw their hydrographs as the dialogue
// does, 150 points at the most.
void RefuseLongHydrographsInStudies(const EventTable& top, const Event& event) {
  if ((!event.sweep && !event.uncertainty) || event.hydrographs.empty()) return;
  const toml::array& hydrographs = *top.Find("hydrograph")->as_array();
  for (std::size_t i = 0; i < event.hydrographs.size(); ++i) {
    if (event.hydrographs[i].points <= kMostPoints) continue;
    const toml::node& points = *hydrographs.get(i)->as_table()->get("points");
    top.source().Fail(points, "points in [[hydrograph]] of an event with a " +
                                  std::string(event.sweep ? "[sweep]" : "[uncertainty]") +
                                  " must be from 1 to " + std::to_string(kMostPoints) +
                                  ": its members draw each hydrograph as the dialogue does");
  }
}

Event ReadTop(const EventTable& top) {
  top.RefuseUnknownKeys(kTopKeys);
  Event event;
  event.mode = ReadMode(top);
  const float slope =
      top.Slope("slope", top.Need("slope", "S, the channel's slope (a ratio, not per cent)"));
  if (event.mode == EventMode::kRecorded) {
    event.recorded.S = slope;
    ReadStationsTable(top.SubTable("stations", "the two stations"), event);
  } else {
    event.own.S = slope;
    ReadModelTable(top.SubTable("model", "the model's parameters"), event);
  }
  event.timeOrigin = ReadTimeOrigin(top, event.mode);
  ReadHydrographs(top, event);
  event.exports = ReadExports(top, event.mode);
  if (const toml::node* results = top.Find("results")) {
    if (event.mode != EventMode::kRecorded) {
      top.source().Fail(*results,
                        "results needs a recorded event: an own-parameter event has "
                        "no results table");
    }
    event.results = top.TextOf("results", *results);
  }
  if (top.Find("sweep") != nullptr && !event.exports.empty()) {
    top.source().Fail(*top.Find("export"),
                      "an [[export]] is for an event without a [sweep]: a sweep writes its table "
                      "alone");
  }
  if (top.Find("sweep") != nullptr) {
    event.sweep = ReadSweep(top.SubTable("sweep", "the sweep"), event.mode);
  }
  if (const toml::node* profile = top.Find("profile")) {
    if (event.sweep) {
      top.source().Fail(*profile,
                        "a [profile] is for an event without a [sweep]: a sweep writes its table "
                        "alone");
    }
    event.profile =
        ReadProfile(top.SubTable("profile", "the profile along the channel"), event.mode);
  }
  if (const toml::node* identifiability = top.Find("identifiability")) {
    if (event.sweep) {
      top.source().Fail(*identifiability,
                        "an [identifiability] table is for an event without a [sweep]: a sweep "
                        "writes its table alone");
    }
    event.identifiability = ReadIdentifiability(top.SubTable("identifiability", "the misfits of K"),
                                                event.mode, *identifiability);
  }
  ReadStudies(top, event);
  RefuseLongHydrographsInStudies(top, event);
  RefuseObjectivesInStudies(top, event);
  event.warnings = PlausibilityWarnings(event);
  return event;
}

}  // namespace

Event ReadEvent(std::string_view text, std::string_view fileName) {
  const EventSource source(fileName);
  toml::table document;
  try {
    document = toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    source.Fail(error.source().begin, "not valid TOML: " + VisibleText(error.description()));
  }
  return ReadTop(EventTable(source, document, std::string(kTopLevel)));
}

}  // namespace vardel::run
