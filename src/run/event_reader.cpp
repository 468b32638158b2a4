#include "run/event_reader.h"

// The TOML library is compiled into this file alone (no shared library to
// load at every start); its writers are not needed.
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "run/nearest_name.h"
#include "run/sweep_members.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

using Names = std::span<const std::string_view>;

constexpr std::string_view kTopKeys[] = {"slope",      "stations", "model",
                                         "hydrograph", "results",  "sweep"};
constexpr std::string_view kStationsKeys[] = {"distance", "mean_velocity", "attempt_k", "a", "b"};
constexpr std::string_view kStationKeys[] = {"peak_height", "record", "corrected"};
constexpr std::string_view kModelKeys[] = {"k", "c", "h"};
constexpr std::string_view kHydrographKeys[] = {"at", "distance", "points", "file",
                                                "dimensionless"};
constexpr std::string_view kSweepKeys[] = {"method", "table", "members", "seed"};
constexpr std::string_view kRangeKeys[] = {"from", "to", "steps"};

constexpr int kMostPoints = 150;
constexpr std::string_view kTopLevel = "the top level";

// A number as written, for the messages about it.
std::string DoubleText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

double NumberOf(const toml::node& node) {
  return node.is_integer() ? static_cast<double>(**node.as_integer()) : **node.as_floating_point();
}

std::string Quoted(std::string_view text) { return "'" + VisibleText(text) + "'"; }

std::string TypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// The event file being read: where its mistakes are.
class Reader {
 public:
  explicit Reader(std::string_view fileName) : fileName_(fileName) {}

  [[noreturn]] void Fail(const toml::source_position& at, const std::string& what) const {
    throw EventError(VisibleText(fileName_) + ":" + std::to_string(at.line) + ":" +
                     std::to_string(at.column) + ": " + what);
  }
  [[noreturn]] void Fail(const toml::node& node, const std::string& what) const {
    Fail(node.source().begin, what);
  }

 private:
  std::string fileName_;
};

// One table of the event file, named as its messages name it ("[stations.a]").
class Table {
 public:
  Table(const Reader& reader, const toml::table& table, std::string name)
      : reader_(reader), table_(table), name_(std::move(name)) {}

  const toml::table& table() const { return table_; }
  const std::string& name() const { return name_; }
  /// " in [stations.a]"; nothing at the top level.
  std::string In() const { return name_ == kTopLevel ? std::string() : " in " + name_; }
  const Reader& reader() const { return reader_; }

  /// Refuses the first key that is not one of `known`, naming the nearest.
  void RefuseUnknownKeys(Names known) const {
    for (auto&& [key, value] : table_) {
      if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
      UnknownKey(key, known);
    }
  }

  [[noreturn]] void UnknownKey(const toml::key& key, Names known) const {
    std::string what = "unknown key " + Quoted(key.str()) + In();
    const std::string_view nearest = NearestName(key.str(), known);
    if (!nearest.empty()) {
      what += "; did you mean " + Quoted(nearest) + "?";
    } else {
      what += name_ == kTopLevel ? "; the top-level keys are" : "; the keys of " + name_ + " are";
      for (std::size_t i = 0; i < known.size(); ++i)
        what += (i ? ", " : " ") + std::string(known[i]);
    }
    reader_.Fail(key.source().begin, what);
  }

  const toml::node* Find(std::string_view key) const { return table_.get(key); }

  const toml::node& Need(std::string_view key, std::string_view expected) const {
    const toml::node* node = Find(key);
    if (node == nullptr) {
      reader_.Fail(table_.source().begin,
                   "missing key " + Quoted(key) + In() + " (" + std::string(expected) + ")");
    }
    return *node;
  }

  [[noreturn]] void WrongType(std::string_view key, const toml::node& node,
                              std::string_view expected) const {
    reader_.Fail(node, std::string(key) + In() + " must be " + std::string(expected) + ", not " +
                           TypeName(node.type()));
  }

  Table SubTable(std::string_view key, std::string_view expected) const {
    const toml::node& node = Need(key, expected);
    if (!node.is_table()) WrongType(key, node, "a table");
    return Table(reader_, *node.as_table(), SubName(key));
  }

  std::string SubName(std::string_view key) const {
    if (name_ == kTopLevel) return "[" + std::string(key) + "]";
    return name_.substr(0, name_.size() - 1) + "." + std::string(key) + "]";
  }

  std::string Text(std::string_view key, std::string_view expected) const {
    return TextOf(key, Need(key, expected));
  }
  std::string OptionalText(std::string_view key) const {
    const toml::node* node = Find(key);
    return node ? TextOf(key, *node) : std::string();
  }
  std::string TextOf(std::string_view key, const toml::node& node) const {
    if (!node.is_string()) WrongType(key, node, "a string");
    std::string text = **node.as_string();
    if (text.empty()) reader_.Fail(node, std::string(key) + In() + " is empty");
    if (text.find('\0') != std::string::npos) {
      reader_.Fail(node, std::string(key) + In() + " holds a NUL character");
    }
    return text;
  }

  /// A number as the single the model stores; the range is checked by the caller.
  float SingleOf(std::string_view key, const toml::node& node) const {
    if (!node.is_number()) WrongType(key, node, "a number");
    const double value = NumberOf(node);
    if (!std::isfinite(value)) {
      reader_.Fail(node, std::string(key) + In() + " must be a finite number");
    }
    // As the dialogue reads a typed number: at double precision, then
    // rounded once to the nearest single.
    const float single = static_cast<float>(value);
    if (std::isinf(single)) {
      reader_.Fail(node, std::string(key) + In() + " = " + DoubleText(value) +
                             " is beyond the range of a single");
    }
    return single;
  }

  /// A number that must be above 0 as a single: every input of the model.
  float Positive(std::string_view key, const toml::node& node) const {
    const float value = SingleOf(key, node);
    if (!(value > 0)) {
      reader_.Fail(node,
                   std::string(key) + In() + " must be above 0, not " + ShortestDecimal(value));
    }
    return value;
  }
  float Positive(std::string_view key, std::string_view expected) const {
    return Positive(key, Need(key, expected));
  }

  std::int64_t Integer(std::string_view key, const toml::node& node) const {
    if (!node.is_integer()) WrongType(key, node, "a whole number");
    return **node.as_integer();
  }

 private:
  const Reader& reader_;
  const toml::table& table_;
  std::string name_;
};

// ---- the parts of the event

void ReadStationsTable(const Table& stations, Event& event) {
  stations.RefuseUnknownKeys(kStationsKeys);
  RecordedInputs& in = event.recorded;
  in.D = stations.Positive("distance", "D (m) from station A down to station B");
  in.U = stations.Positive("mean_velocity", "U (m/s) of the peak between the stations");
  in.K = stations.Positive("attempt_k", "the K the calibration starts from");
  const Table a = stations.SubTable("a", "the table of station A");
  a.RefuseUnknownKeys(kStationKeys);
  in.h1 = a.Positive("peak_height", "h1 (m)");
  event.recordA = a.Text("record", "the station-A record, in the station-file format");
  event.correctedA = a.OptionalText("corrected");
  const Table b = stations.SubTable("b", "the table of station B");
  b.RefuseUnknownKeys(kStationKeys);
  in.h2 = b.Positive("peak_height", "h2 (m)");
  event.recordB = b.OptionalText("record");
  event.correctedB = b.OptionalText("corrected");
  if (event.recordB.empty() != event.correctedB.empty()) {
    const std::string_view given = event.recordB.empty() ? "corrected" : "record";
    const std::string_view other = event.recordB.empty() ? "record" : "corrected";
    b.reader().Fail(*b.Find(given), std::string(given) + b.In() + " needs " + Quoted(other) +
                                        " too: the station-B correction reads "
                                        "the record and writes its corrected copy");
  }
}

void ReadModelTable(const Table& model, Event& event) {
  model.RefuseUnknownKeys(kModelKeys);
  event.own.K = model.Positive("k", "K, the exponent of the hydraulic radius");
  event.own.C = model.Positive("c", "C, the flow coefficient");
  event.own.H = model.Positive("h", "H (m), the height of the initial debris mass");
}

HydrographPlace ReadPlace(const Table& entry, EventMode mode) {
  const toml::node* at = entry.Find("at");
  const toml::node* distance = entry.Find("distance");
  if (at != nullptr && distance != nullptr) {
    entry.reader().Fail(*distance, "a [[hydrograph]] takes 'at' or 'distance', not both");
  }
  HydrographPlace place;
  if (distance != nullptr) {
    place.kind = HydrographPlace::Kind::kDistance;
    place.distance = entry.SingleOf("distance", *distance);
    return place;
  }
  if (at == nullptr) {
    entry.reader().Fail(entry.table().source().begin,
                        "missing key 'at' (\"a\" or \"b\") or 'distance' (m from the "
                        "theoretical point of inception) in [[hydrograph]]");
  }
  const std::string station = entry.TextOf("at", *at);
  if (station != "a" && station != "b") {
    entry.reader().Fail(
        *at, "at in [[hydrograph]] must be \"a\" or \"b\", not \"" + VisibleText(station) + "\"");
  }
  if (mode == EventMode::kOwnParameters) {
    entry.reader().Fail(*at, "at = \"" + station +
                                 "\" needs a recorded event ([stations]); the hydrographs of an "
                                 "own-parameter event take 'distance'");
  }
  place.kind = station == "a" ? HydrographPlace::Kind::kStationA : HydrographPlace::Kind::kStationB;
  return place;
}

HydrographEntry ReadHydrograph(const Table& entry, EventMode mode) {
  entry.RefuseUnknownKeys(kHydrographKeys);
  HydrographEntry hydrograph;
  hydrograph.place = ReadPlace(entry, mode);
  const toml::node& points = entry.Need("points", "the number of points, 1 to 150");
  const std::int64_t count = entry.Integer("points", points);
  if (count < 1 || count > kMostPoints) {
    entry.reader().Fail(points, "points in [[hydrograph]] must be from 1 to " +
                                    std::to_string(kMostPoints) + ", not " + std::to_string(count));
  }
  hydrograph.points = static_cast<std::int16_t>(count);
  hydrograph.file = entry.OptionalText("file");
  hydrograph.dimensionless = entry.OptionalText("dimensionless");
  if (!hydrograph.dimensionless.empty() && hydrograph.file.empty()) {
    entry.reader().Fail(*entry.Find("dimensionless"),
                        "dimensionless in [[hydrograph]] needs 'file' too: the dimensionless "
                        "file goes with the dimensional one");
  }
  return hydrograph;
}

void ReadHydrographs(const Table& top, Event& event) {
  const toml::node* node = top.Find("hydrograph");
  if (node == nullptr) return;
  if (!node->is_array_of_tables() && !(node->is_array() && node->as_array()->empty())) {
    top.WrongType("hydrograph", *node, "an array of tables ([[hydrograph]])");
  }
  for (const toml::node& element : *node->as_array()) {
    event.hydrographs.push_back(
        ReadHydrograph(Table(top.reader(), *element.as_table(), "[[hydrograph]]"), event.mode));
  }
}

// The inputs of the [sweep] table, found wherever they are written.
struct SweepReader {
  const Reader& reader;
  EventMode mode;
  SweepSpec& sweep;
  std::array<const toml::node*, kSweepInputCount> given{};

  static int InputIndex(std::string_view name) {
    for (int i = 0; i < kSweepInputCount; ++i) {
      if (kSweepInputNames[i] == name) return i;
    }
    return -1;
  }

  // Every key of the [sweep] table, its inputs written as quoted dotted keys
  // ("stations.distance") or as nested tables (stations.distance = ...).
  void ReadKeys(const Table& table, const std::string& prefix) {
    std::vector<std::string_view> known;
    if (prefix.empty()) known.assign(std::begin(kSweepKeys), std::end(kSweepKeys));
    known.insert(known.end(), kSweepInputNames.begin(), kSweepInputNames.end());
    for (auto&& [key, value] : table.table()) {
      const std::string name = prefix + std::string(key.str());
      if (prefix.empty() &&
          std::find(std::begin(kSweepKeys), std::end(kSweepKeys), name) != std::end(kSweepKeys)) {
        continue;
      }
      const int index = InputIndex(name);
      if (index >= 0) {
        if (given[index] != nullptr) {
          reader.Fail(key.source().begin, "the sweep input " + Quoted(name) + " is given twice");
        }
        given[index] = &value;
        continue;
      }
      const bool nests = value.is_table() && (name == "stations" || name == "model" ||
                                              name == "stations.a" || name == "stations.b");
      if (nests) {
        ReadKeys(Table(reader, *value.as_table(), "[sweep]"), name + ".");
        continue;
      }
      std::vector<std::string_view> full;
      for (std::string_view candidate : known) full.push_back(candidate);
      table.UnknownKey(key, full);
    }
  }

  static bool BelongsTo(SweepInput input, EventMode mode) {
    const bool station = input >= SweepInput::kDistance && input <= SweepInput::kPeakHeightB;
    const bool model = input >= SweepInput::kModelK;
    return mode == EventMode::kRecorded ? !model : !station;
  }

  SweepAxis ReadAxis(const Table& sweepTable, SweepInput input, const toml::node& node) const {
    const std::string name(kSweepInputNames[static_cast<int>(input)]);
    if (!BelongsTo(input, mode)) {
      reader.Fail(node, "the sweep input " + Quoted(name) + " needs " +
                            (mode == EventMode::kRecorded ? "an own-parameter event ([model])"
                                                          : "a recorded event ([stations])"));
    }
    SweepAxis axis;
    axis.input = input;
    if (node.is_array()) {
      if (sweep.method == SweepMethod::kLatinHypercube) {
        reader.Fail(node, "a Latin hypercube samples ranges: " + name +
                              " must be { from = ..., to = ... }");
      }
      const toml::array& values = *node.as_array();
      if (values.empty()) reader.Fail(node, "the sweep input " + Quoted(name) + " has no values");
      for (const toml::node& value : values)
        axis.values.push_back(sweepTable.Positive(name, value));
      return axis;
    }
    if (!node.is_table()) {
      sweepTable.WrongType(name, node, "a list of values or { from = ..., to = ..., steps = ... }");
    }
    ReadRange(Table(reader, *node.as_table(), "the range of " + name), name, axis);
    return axis;
  }

  void ReadRange(const Table& range, const std::string& name, SweepAxis& axis) const {
    range.RefuseUnknownKeys(kRangeKeys);
    const toml::node& from = range.Need("from", "the first value");
    const toml::node& to = range.Need("to", "the last value");
    range.Positive("from", from);
    range.Positive("to", to);
    axis.from = NumberOf(from);
    axis.to = NumberOf(to);
    const toml::node* steps = range.Find("steps");
    if (sweep.method == SweepMethod::kLatinHypercube) {
      if (steps != nullptr) reader.Fail(*steps, "a Latin hypercube takes no steps; give members");
      return;
    }
    if (steps == nullptr) {
      reader.Fail(range.table().source().begin, "missing key 'steps' in the range of " + name +
                                                    " (how many equal steps from 'from' to 'to')");
    }
    const std::int64_t count = range.Integer("steps", *steps);
    if (count < 1 || count >= kMaxSweepMembers) {
      reader.Fail(*steps, "steps in the range of " + name + " must be from 1 to " +
                              std::to_string(kMaxSweepMembers - 1) + ", not " +
                              std::to_string(count));
    }
    axis.values = RangeValues(axis.from, axis.to, static_cast<int>(count));
    for (float value : axis.values) {
      if (!(value > 0)) reader.Fail(*steps, "a value of the range of " + name + " is not above 0");
    }
  }
};

SweepMethod ReadMethod(const Table& sweep) {
  const toml::node* node = sweep.Find("method");
  if (node == nullptr) return SweepMethod::kGrid;
  const std::string method = sweep.TextOf("method", *node);
  if (method == "grid") return SweepMethod::kGrid;
  if (method == "oat") return SweepMethod::kOneAtATime;
  if (method == "lhs") return SweepMethod::kLatinHypercube;
  sweep.reader().Fail(*node, "method in [sweep] must be \"grid\", \"oat\" or \"lhs\", not \"" +
                                 VisibleText(method) + "\"");
}

void ReadMembersAndSeed(const Table& sweepTable, SweepSpec& sweep) {
  const toml::node* members = sweepTable.Find("members");
  const toml::node* seed = sweepTable.Find("seed");
  if (sweep.method != SweepMethod::kLatinHypercube) {
    if (members != nullptr) sweepTable.reader().Fail(*members, "members is for method = \"lhs\"");
    if (seed != nullptr) sweepTable.reader().Fail(*seed, "seed is for method = \"lhs\"");
    return;
  }
  const toml::node& count =
      sweepTable.Need("members", "how many members the Latin hypercube draws");
  sweep.members = sweepTable.Integer("members", count);
  if (sweep.members < 1 || sweep.members > kMaxSweepMembers) {
    sweepTable.reader().Fail(count, "members in [sweep] must be from 1 to " +
                                        std::to_string(kMaxSweepMembers) + ", not " +
                                        std::to_string(sweep.members));
  }
  if (seed != nullptr) {
    const std::int64_t value = sweepTable.Integer("seed", *seed);
    if (value < 0) sweepTable.reader().Fail(*seed, "seed in [sweep] must be 0 or above");
    sweep.seed = static_cast<std::uint64_t>(value);
  }
}

SweepSpec ReadSweep(const Table& sweepTable, EventMode mode) {
  SweepSpec sweep;
  sweep.method = ReadMethod(sweepTable);
  sweep.table = sweepTable.Text("table", "the tab-separated table the sweep writes");
  ReadMembersAndSeed(sweepTable, sweep);
  SweepReader reader{sweepTable.reader(), mode, sweep, {}};
  reader.ReadKeys(sweepTable, "");
  for (int i = 0; i < kSweepInputCount; ++i) {
    if (reader.given[i] == nullptr) continue;
    sweep.axes.push_back(reader.ReadAxis(sweepTable, static_cast<SweepInput>(i), *reader.given[i]));
  }
  if (sweep.axes.empty()) {
    sweepTable.reader().Fail(sweepTable.table().source().begin,
                             "a [sweep] needs at least one input to vary (slope, "
                             "stations.distance, ...)");
  }
  if (sweep.method != SweepMethod::kLatinHypercube) {
    sweep.members = MemberCount(sweep);
    if (sweep.members > kMaxSweepMembers) {
      sweepTable.reader().Fail(
          sweepTable.table().source().begin,
          "the sweep has more than " + std::to_string(kMaxSweepMembers) + " members");
    }
  }
  return sweep;
}

EventMode ReadMode(const Table& top) {
  const toml::node* stations = top.Find("stations");
  const toml::node* model = top.Find("model");
  if (stations != nullptr && model != nullptr) {
    top.reader().Fail(*model,
                      "an event has [stations] (recorded) or [model] (own parameters), "
                      "not both");
  }
  if (stations == nullptr && model == nullptr) {
    top.reader().Fail(top.table().source().begin,
                      "missing [stations] (a recorded event) or [model] (an own-parameter event)");
  }
  return stations != nullptr ? EventMode::kRecorded : EventMode::kOwnParameters;
}

Event ReadTop(const Table& top) {
  top.RefuseUnknownKeys(kTopKeys);
  Event event;
  event.mode = ReadMode(top);
  const float slope = top.Positive("slope", "S, the channel's slope (a ratio, not per cent)");
  if (event.mode == EventMode::kRecorded) {
    event.recorded.S = slope;
    ReadStationsTable(top.SubTable("stations", "the two stations"), event);
  } else {
    event.own.S = slope;
    ReadModelTable(top.SubTable("model", "the model's parameters"), event);
  }
  ReadHydrographs(top, event);
  if (const toml::node* results = top.Find("results")) {
    if (event.mode != EventMode::kRecorded) {
      top.reader().Fail(*results,
                        "results needs a recorded event: an own-parameter event has "
                        "no results table");
    }
    event.results = top.TextOf("results", *results);
  }
  if (top.Find("sweep") != nullptr) {
    event.sweep = ReadSweep(top.SubTable("sweep", "the sweep"), event.mode);
  }
  return event;
}

}  // namespace

Event ReadEvent(std::string_view text, std::string_view fileName) {
  const Reader reader(fileName);
  toml::table document;
  try {
    document = toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    reader.Fail(error.source().begin, "not valid TOML: " + VisibleText(error.description()));
  }
  return ReadTop(Table(reader, document, std::string(kTopLevel)));
}

}  // namespace vardel::run
