#pragma once

// An event file written from values drawn from the fuzzer's bytes, each key
// in one of TOML's spellings (under a table's header, dotted, quoted, in an
// inline table), with the values the reader must give back: every number as
// the single nearest to the double of its text, every name as its string
// unescaped.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/event.h"

namespace vardel::fuzz {

/// The fuzzer's bytes as draws; 0 once they are used up.
class Draws {
 public:
  explicit Draws(std::string_view bytes) : bytes_(bytes) {}
  unsigned Byte() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
  unsigned Below(unsigned count) { return Byte() % count; }
  bool Coin() { return (Byte() & 1) != 0; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

/// A number's text and the single it must read as.
struct DrawnNumber {
  std::string text;
  float value = 0;
};

/// A positive number in one of TOML's forms (or a negative one).
inline DrawnNumber DrawNumber(Draws& draws, bool negative = false) {
  const unsigned thousandths = 1 + (draws.Byte() << 8 | draws.Byte());
  char text[48];
  switch (draws.Below(4)) {
    case 0:
      std::snprintf(text, sizeof text, "%u.%03u", thousandths / 1000, thousandths % 1000);
      break;
    case 1:
      std::snprintf(text, sizeof text, "%ue-3", thousandths);
      break;
    case 2:
      std::snprintf(text, sizeof text, "%u", thousandths / 100 + 1);
      break;
    default:
      std::snprintf(text, sizeof text, "%u.%03uE+1", thousandths / 1000, thousandths % 1000);
      break;
  }
  std::string written = (negative ? "-" : "") + std::string(text);
  return {written, static_cast<float>(std::strtod(written.c_str(), nullptr))};
}

/// A file name as written and as read.
struct DrawnName {
  std::string text;
  std::string value;
};

inline DrawnName DrawName(Draws& draws, std::string_view stem) {
  const std::string name(stem);
  switch (draws.Below(4)) {
    case 0:
      return {"\"" + name + ".dat\"", name + ".dat"};
    case 1:
      return {"'" + name + "\\.dat'", name + "\\.dat"};
    case 2:
      return {"\"caf\\u00e9-" + name + ".dat\"", "caf\xc3\xa9-" + name + ".dat"};
    default:
      return {"\"sub/\\\"" + name + "\\\".dat\"", "sub/\"" + name + "\".dat"};
  }
}

/// One key's line, or its part of an inline table, in the spelling drawn
/// for its table.
class TableText {
 public:
  // 0: under the header, 1: dotted, 2: quoted and dotted, 3: inline.
  TableText(std::string path, unsigned spelling) : path_(std::move(path)), spelling_(spelling) {}
  void Add(const std::string& key, const std::string& value) { keys_.push_back({key, value}); }
  /// The keys before any table header (dotted and inline spellings).
  std::string TopLevel() const {
    std::string text;
    if (spelling_ == 1 || spelling_ == 2) {
      for (const auto& [key, value] : keys_) text += Prefix() + key + " = " + value + "\n";
    } else if (spelling_ == 3) {
      text += path_ + " = { ";
      for (std::size_t i = 0; i < keys_.size(); ++i) {
        text += (i > 0 ? ", " : "") + keys_[i].first + " = " + keys_[i].second;
      }
      text += " }\n";
    }
    return text;
  }
  /// The table under its header.
  std::string Tables() const {
    if (spelling_ != 0) return "";
    std::string text = "[" + path_ + "]\n";
    for (const auto& [key, value] : keys_) text += key + " = " + value + "\n";
    return text;
  }

 private:
  std::string Prefix() const {
    if (spelling_ == 1) return path_ + ".";
    std::string quoted = "\"";
    for (char ch : path_) quoted += ch == '.' ? std::string("\".\"") : std::string(1, ch);
    return quoted + "\".";
  }
  std::string path_;
  unsigned spelling_;
  std::vector<std::pair<std::string, std::string>> keys_;
};

/// The drawn event's text, and the event the reader must make of it.
struct DrawnEvent {
  std::string text;
  run::Event event;
  bool refused = false;  // steps out of their range
  bool range = false;    // the sweep's values {from, to} in rangeSteps steps
  std::int64_t rangeSteps = 0;
};

inline DrawnEvent DrawEvent(Draws& draws) {
  DrawnEvent drawn;
  run::Event& event = drawn.event;
  std::string top;
  std::string tables;
  const DrawnNumber slope = DrawNumber(draws);
  top += "slope = " + slope.text + "\n";
  event.mode = draws.Coin() ? run::EventMode::kRecorded : run::EventMode::kOwnParameters;
  if (event.mode == run::EventMode::kOwnParameters) {
    TableText model("model", draws.Below(4));
    float* fields[] = {&event.own.K, &event.own.C, &event.own.H};
    const char* keys[] = {"k", "c", "h"};
    for (int i = 0; i < 3; ++i) {
      const DrawnNumber number = DrawNumber(draws);
      model.Add(keys[i], number.text);
      *fields[i] = number.value;
    }
    event.own.S = slope.value;
    top += model.TopLevel();
    tables += model.Tables();
  } else {
    const unsigned spelling = draws.Below(4);
    // An inline [stations] holds its stations as inline tables too, one
    // under its header holds them under theirs.
    TableText stations("stations", spelling);
    float* fields[] = {&event.recorded.D, &event.recorded.U, &event.recorded.K};
    const char* keys[] = {"distance", "mean_velocity", "attempt_k"};
    for (int i = 0; i < 3; ++i) {
      const DrawnNumber number = DrawNumber(draws);
      stations.Add(keys[i], number.text);
      *fields[i] = number.value;
    }
    event.recorded.S = slope.value;
    std::string stationText[2];
    for (int s = 0; s < 2; ++s) {
      const std::string id = s == 0 ? "a" : "b";
      // Under a header of [stations] no dotted key may reopen it; after
      // dotted keys a header may still add a station's table.
      const unsigned stationSpelling = spelling == 0 || spelling == 3 ? spelling : draws.Below(3);
      TableText station("stations." + id, stationSpelling);
      const DrawnNumber peak = DrawNumber(draws);
      station.Add("peak_height", peak.text);
      (s == 0 ? event.recorded.h1 : event.recorded.h2) = peak.value;
      std::string& record = s == 0 ? event.recordA : event.recordB;
      std::string& corrected = s == 0 ? event.correctedA : event.correctedB;
      if (s == 0 || draws.Coin()) {
        const DrawnName name = DrawName(draws, "record-" + id);
        station.Add("record", name.text);
        record = name.value;
        // Station B's record is read for its corrected copy alone.
        if (s == 1 || draws.Coin()) {
          const DrawnName copy = DrawName(draws, "corrected-" + id);
          station.Add("corrected", copy.text);
          corrected = copy.value;
        }
      }
      if (spelling == 3) {
        // The station's inline table within the inline [stations].
        std::string inner = station.TopLevel();
        stations.Add(id, inner.substr(inner.find('{'), inner.rfind('}') - inner.find('{') + 1));
      } else {
        top += station.TopLevel();
        stationText[s] = station.Tables();
      }
    }
    top += stations.TopLevel();
    tables += stations.Tables() + stationText[0] + stationText[1];
    if (draws.Coin()) {
      const DrawnName results = DrawName(draws, "results");
      top += "results = " + results.text + "\n";
      event.results = results.value;
    }
  }
  const unsigned hydrographs = draws.Below(4);
  for (unsigned i = 0; i < hydrographs; ++i) {
    run::HydrographEntry entry;
    tables += "[[hydrograph]]\n";
    const unsigned place = event.mode == run::EventMode::kRecorded ? draws.Below(4) : 0;
    if (place == 1 || place == 2) {
      entry.place.kind =
          place == 1 ? HydrographPlace::Kind::kStationA : HydrographPlace::Kind::kStationB;
      tables += place == 1 ? "at = \"a\"\n" : "at = \"b\"\n";
    } else {
      const DrawnNumber distance = DrawNumber(draws, draws.Coin());
      entry.place.kind =
          place == 0 ? HydrographPlace::Kind::kDistance : HydrographPlace::Kind::kBelowStationA;
      entry.place.distance = distance.value;
      tables += (place == 0 ? "distance = " : "below_a = ") + distance.text + "\n";
    }
    entry.points = static_cast<std::int16_t>(1 + draws.Below(150));
    tables += "points = " + std::to_string(entry.points) + "\n";
    if (draws.Coin()) {
      const DrawnName file = DrawName(draws, "h" + std::to_string(i));
      tables += "file = " + file.text + "\n";
      entry.file = file.value;
      if (draws.Coin()) {
        const DrawnName other = DrawName(draws, "d" + std::to_string(i));
        tables += "dimensionless = " + other.text + "\n";
        entry.dimensionless = other.value;
      }
    }
    event.hydrographs.push_back(entry);
  }
  const unsigned study = draws.Below(4);
  if (study == 1) {
    // A grid of one input's listed values, the input quoted or nested.
    run::SweepPlan sweep;
    const unsigned first = event.mode == run::EventMode::kRecorded ? 0 : 6;
    const unsigned input = draws.Below(event.mode == run::EventMode::kRecorded ? 6 : 3) + first;
    const std::string name(run::kEventInputNames[input]);
    run::SweepAxis axis;
    axis.input = static_cast<run::EventInput>(input);
    std::string values = "[";
    std::int64_t count = 1 + draws.Below(3);
    if (draws.Coin()) {
      // A range, its steps at and beyond their limits as well.
      static constexpr std::int64_t kSteps[] = {1, 2, 3, 0, 999'999, 1'000'000, 4'294'967'297};
      const std::int64_t steps = kSteps[draws.Below(7)];
      const DrawnNumber from = DrawNumber(draws);
      const DrawnNumber to = DrawNumber(draws);
      values = "{ from = " + from.text + ", to = " + to.text + ", steps = " + std::to_string(steps);
      axis.values = {from.value, to.value};
      drawn.range = true;
      drawn.rangeSteps = steps;
      drawn.refused = steps < 1 || steps >= run::kMaxSweepMembers;
      count = steps + 1;
    } else {
      for (std::int64_t v = 0; v < count; ++v) {
        const DrawnNumber value = DrawNumber(draws);
        values += (v > 0 ? ", " : "") + value.text;
        axis.values.push_back(value.value);
      }
    }
    const bool quoted = draws.Coin() || name == "slope";
    tables += "[sweep]\ntable = \"sweep.tsv\"\n" + (quoted ? "\"" + name + "\"" : name) + " = " +
              values + (drawn.range ? " }\n" : "]\n");
    sweep.axes.push_back(axis);
    sweep.members = count;
    sweep.table = "sweep.tsv";
    event.sweep = sweep;
  } else if (study == 2) {
    run::ProfilePlan profile;
    std::string list = "[";
    float last = 0;
    const unsigned count = 1 + draws.Below(4);
    for (unsigned d = 0; d < count; ++d) {
      DrawnNumber distance = DrawNumber(draws);
      if (d > 0 && !(distance.value > last)) continue;
      list += (profile.request.distances.empty() ? "" : ", ") + distance.text;
      profile.request.distances.push_back(distance.value);
      last = distance.value;
    }
    tables += "[profile]\ntable = \"profile.tsv\"\ndistances = " + list + "]\n";
    profile.table = "profile.tsv";
    event.profile = profile;
  } else if (study == 3) {
    run::UncertaintyPlan plan;
    plan.members = 1 + draws.Below(250);
    plan.levels.clear();
    std::string levels = "[";
    const unsigned count = 1 + draws.Below(10);
    for (unsigned l = 0; l < count; ++l) {
      const double level = (l + 1) / 11.0;
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", level);
      levels += (l > 0 ? ", " : "") + std::string(text);
      plan.levels.push_back(std::strtod(text, nullptr));
    }
    const DrawnNumber spread = DrawNumber(draws);
    tables += "[uncertainty]\nmembers = " + std::to_string(plan.members) + "\nlevels = " + levels +
              "]\nslope = { sd = " + spread.text + " }\n";
    run::InputError error;
    error.input = run::EventInput::kSlope;
    error.error.spread = std::strtod(spread.text.c_str(), nullptr);
    plan.errors.push_back(error);
    event.uncertainty = plan;
  }
  drawn.text = top + tables;
  return drawn;
}

}  // namespace vardel::fuzz
