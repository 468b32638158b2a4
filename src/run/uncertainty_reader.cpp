#include "run/uncertainty_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "records/recorded_series.h"
#include "run/event_keys.h"
#include "run/input_keys.h"
#include "run/level_text.h"
#include "textio/visible_text.h"
#include "uncertainty/central_interval.h"

namespace vardel::run {
namespace {

constexpr std::size_t kMostLevels = 10;
constexpr std::int64_t kMostBlock = RecordedSeries::kCapacity;
constexpr std::int64_t kMostResamples = 10'000;

// A whole number of `key` from `low` to `high`, or the mistake that says so.
std::int64_t IntegerIn(const EventTable& table, std::string_view key, const toml::node& node,
                       std::int64_t low, std::int64_t high) {
  const std::int64_t value = table.Integer(key, node);
  if (value < low || value > high) {
    table.source().Fail(node, std::string(key) + table.In() + " must be from " +
                                  std::to_string(low) + " to " + std::to_string(high) + ", not " +
                                  std::to_string(value));
  }
  return value;
}

std::uint64_t Seed(const EventTable& table, const toml::node& node) {
  const std::int64_t value = table.Integer("seed", node);
  if (value < 0) table.source().Fail(node, "seed" + table.In() + " must be 0 or above");
  return static_cast<std::uint64_t>(value);
}

// A level of the intervals, or the confidence of the indices: inside (0, 1).
double Level(const EventTable& table, std::string_view key, const toml::node& node) {
  if (!node.is_number()) table.WrongType(key, node, "a number between 0 and 1");
  const double level = NumberOf(node);
  if (!uncertainty::IsLevel(level)) {
    table.source().Fail(node, std::string(key) + table.In() +
                                  " must lie between 0 and 1 (both excluded), not " +
                                  DoubleText(level));
  }
  return level;
}

std::vector<double> Levels(const EventTable& table, const toml::node& node) {
  if (!node.is_array())
    table.WrongType("levels", node, "a list of levels such as [0.5, 0.9, 0.95]");
  const toml::array& values = *node.as_array();
  if (values.empty() || values.size() > kMostLevels) {
    table.source().Fail(node, "levels" + table.In() + " must hold from 1 to " +
                                  std::to_string(kMostLevels) + " levels");
  }
  std::vector<double> levels;
  for (const toml::node& value : values) {
    const double level = Level(table, "a level of levels", value);
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) {
      table.source().Fail(value, "the level " + DoubleText(level) + " is given twice");
    }
    levels.push_back(level);
  }
  return levels;
}

// sd or half_width: a number 0 or above in the input's unit, or "p %".
void ReadSpread(const EventTable& error, std::string_view key, const toml::node& node,
                uncertainty::ErrorModel& model) {
  const std::string what = std::string(key) + error.In();
  if (node.is_string()) {
    const std::string text = **node.as_string();
    const std::optional<double> share = uncertainty::ParsePercent(text);
    if (!share) {
      error.source().Fail(node, what + R"( must be a number or a percentage such as "3 %", not ")" +
                                    VisibleText(text) + "\"");
    }
    model.spread = *share;
    model.relative = true;
  } else {
    if (!node.is_number()) error.WrongType(key, node, "a number or a percentage such as \"3 %\"");
    model.spread = NumberOf(node);
  }
  if (!uncertainty::IsSpread(model.spread)) {
    error.source().Fail(node, what + " must be 0 or above, not " +
                                  (model.relative ? DoubleText(model.spread * 100) + " %"
                                                  : DoubleText(model.spread)));
  }
}

InputError ReadError(const EventTable& table, EventInput input, const toml::node& node,
                     EventMode mode) {
  const std::string name(kEventInputNames[static_cast<std::size_t>(input)]);
  RefuseInputOfOtherMode(table.source(), input, mode, node, "uncertain input");
  if (input == EventInput::kAttemptK) {
    table.source().Fail(node,
                        "stations.attempt_k is where the calibration starts, not a "
                        "measurement: it takes no error");
  }
  if (!node.is_table()) {
    table.WrongType(name, node, "{ sd = ... } (a normal error) or { half_width = ... } (uniform)");
  }
  const EventTable error(table.source(), *node.as_table(), "the error of " + name);
  error.RefuseUnknownKeys(kErrorKeys);
  const toml::node* sd = error.Find("sd");
  const toml::node* halfWidth = error.Find("half_width");
  if (sd != nullptr && halfWidth != nullptr) {
    error.source().Fail(*halfWidth, "the error of " + name + " takes sd or half_width, not both");
  }
  if (sd == nullptr && halfWidth == nullptr) {
    error.source().Fail(
        node, "the error of " + name + " needs sd (a normal error) or half_width (a uniform one)");
  }
  InputError result{input, {}};
  result.error.shape =
      sd != nullptr ? uncertainty::ErrorShape::kNormal : uncertainty::ErrorShape::kUniform;
  ReadSpread(error, sd != nullptr ? "sd" : "half_width", sd != nullptr ? *sd : *halfWidth,
             result.error);
  return result;
}

std::size_t RecordBlock(const EventTable& table, const toml::node& node, EventMode mode) {
  if (mode != EventMode::kRecorded) {
    table.source().Fail(node,
                        "record in [uncertainty] needs a recorded event: an "
                        "own-parameter event has no record");
  }
  if (!node.is_table()) table.WrongType("record", node, "{ resample = \"block\", block = ... }");
  const EventTable record(table.source(), *node.as_table(), "the record's resampling");
  record.RefuseUnknownKeys(kRecordKeys);
  const toml::node& resample = record.Need("resample", "\"block\": a moving-block bootstrap");
  const std::string how = record.TextOf("resample", resample);
  if (how != "block") {
    record.source().Fail(resample, R"(resample in the record's resampling must be "block", not ")" +
                                       VisibleText(how) + "\"");
  }
  const toml::node& block = record.Need("block", "the pairs of a block, 1 to 100");
  return static_cast<std::size_t>(IntegerIn(record, "block", block, 1, kMostBlock));
}

constexpr std::string_view kBandKindNames[] = {"parameters", "predictive"};

BandKind BandKindOf(const EventTable& table, const toml::node& node) {
  if (!node.is_string()) table.WrongType("band", node, R"("parameters" or "predictive")");
  const std::string name = table.TextOf("band", node);
  for (std::size_t i = 0; i < std::size(kBandKindNames); ++i) {
    if (name == kBandKindNames[i]) return static_cast<BandKind>(i);
  }
  table.source().Fail(node, "band" + table.In() +
                                R"( must be "parameters" or "predictive", not ")" +
                                VisibleText(name) + "\"");
}

// `band = "predictive"` or a list of kinds, each once; a predictive band
// needs a record at station A and the band files it is written to.
std::vector<BandKind> BandKinds(const EventTable& table, const toml::node& node, EventMode mode,
                                bool files) {
  std::vector<BandKind> kinds;
  if (const toml::array* list = node.as_array()) {
    if (list->empty()) {
      table.source().Fail(
          node, "band" + table.In() + R"( needs a kind: "parameters", "predictive" or both)");
    }
    for (const toml::node& item : *list) {
      const BandKind kind = BandKindOf(table, item);
      if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
        table.source().Fail(item, "band" + table.In() + " names the kind \"" +
                                      std::string(kBandKindNames[static_cast<int>(kind)]) +
                                      "\" twice");
      }
      kinds.push_back(kind);
    }
  } else {
    kinds.push_back(BandKindOf(table, node));
  }
  if (!files) {
    table.source().Fail(
        node, "band" + table.In() + " needs band_files, the files its bands are written to");
  }
  if (mode != EventMode::kRecorded &&
      std::find(kinds.begin(), kinds.end(), BandKind::kPredictive) != kinds.end()) {
    table.source().Fail(node,
                        "a predictive band needs a recorded event: its error is the "
                        "model's about the station-A record");
  }
  return kinds;
}

}  // namespace

UncertaintyPlan ReadUncertainty(const EventTable& table, EventMode mode,
                                const std::vector<HydrographEntry>& hydrographs) {
  UncertaintyPlan plan;
  if (const toml::node* members = table.Find("members")) {
    plan.members = IntegerIn(table, "members", *members, 1, kMaxUncertaintyMembers);
  }
  if (const toml::node* seed = table.Find("seed")) plan.seed = Seed(table, *seed);
  plan.strictSettle = StrictSettle(table);
  if (const toml::node* levels = table.Find("levels")) plan.levels = Levels(table, *levels);
  if (const toml::node* record = table.Find("record")) {
    plan.recordBlock = RecordBlock(table, *record, mode);
  }
  if (const toml::node* bands = table.Find("band_files")) {
    plan.bandFiles = table.TextOf("band_files", *bands);
    const std::string last = std::filesystem::path(plan.bandFiles).filename().string();
    if (last.empty() || last == "." || last == "..") {
      table.source().Fail(*bands, "band_files = " + Quoted(plan.bandFiles) +
                                      " names a folder: band_files is the start of the files' "
                                      "names, such as \"band\" for band-a-median.dat, or "
                                      "\"sub/band\" in sub");
    }
    if (hydrographs.empty()) {
      table.source().Fail(*bands,
                          "band_files needs a [[hydrograph]]: the bands are those of the "
                          "hydrographs' places");
    }
    std::int64_t points = 0;
    for (const HydrographEntry& entry : hydrographs) points += entry.points;
    if (points * plan.members > kMostBandPoints) {
      table.source().Fail(
          *bands, "band_files keeps every member's hydrographs: " + std::to_string(plan.members) +
                      " members of " + std::to_string(points) + " points are more than " +
                      std::to_string(kMostBandPoints) + " points");
    }
  }
  if (const toml::node* kinds = table.Find("band")) {
    plan.bands = BandKinds(table, *kinds, mode, !plan.bandFiles.empty());
  }
  if (const toml::node* format = table.Find("band_format")) {
    const std::string text = table.TextOf("band_format", *format);
    if (text != "hydrograph" && text != "csv") {
      table.source().Fail(*format, "band_format" + table.In() +
                                       R"( must be "hydrograph" (the hydrograph files' format) )"
                                       R"(or "csv" (tables for analysis), not ")" +
                                       VisibleText(text) + "\"");
    }
    if (plan.bandFiles.empty()) {
      table.source().Fail(*format, "band_format" + table.In() +
                                       " needs band_files, the files its bands are written to");
    }
    plan.bandCsv = text == "csv";
  }
  const auto given = FindInputKeys(table, kUncertaintyKeys, "uncertain input");
  for (int i = 0; i < kEventInputCount; ++i) {
    if (given[i] != nullptr) {
      plan.errors.push_back(ReadError(table, static_cast<EventInput>(i), *given[i], mode));
    }
  }
  if (plan.errors.empty() && plan.recordBlock == 0) {
    table.source().Fail(table.table().source().begin,
                        "an [uncertainty] table needs the error of at least one input (slope = { "
                        "sd = 0.005 }, ...) or the record's resampling");
  }
  return plan;
}

SensitivityPlan ReadSensitivity(const EventTable& table, const UncertaintyPlan& uncertainty) {
  table.RefuseUnknownKeys(kSensitivityKeys);
  SensitivityPlan plan;
  plan.seed = uncertainty.seed;
  if (const toml::node* n = table.Find("n"))
    plan.base = IntegerIn(table, "n", *n, 2, kMaxSensitivityBase);
  if (const toml::node* seed = table.Find("seed")) plan.seed = Seed(table, *seed);
  if (const toml::node* resamples = table.Find("resamples")) {
    plan.resamples = IntegerIn(table, "resamples", *resamples, 1, kMostResamples);
  }
  if (const toml::node* confidence = table.Find("confidence")) {
    plan.confidence = Level(table, "confidence", *confidence);
  }
  plan.svg = table.OptionalText("svg");
  const bool varies = plan.base > 0 &&
                      (uncertainty.recordBlock > 0 ||
                       std::any_of(uncertainty.errors.begin(), uncertainty.errors.end(),
                                   [](const InputError& input) { return input.error.spread > 0; }));
  if (!varies) {
    table.source().Fail(table.table().source().begin,
                        "[sensitivity] needs an input whose error in [uncertainty] is above 0, "
                        "or the record's resampling: nothing else varies");
  }
  return plan;
}

}  // namespace vardel::run
