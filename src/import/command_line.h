#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "import/logger_reader.h"
#include "import/spike_filter.h"

namespace vardel::import {

/// What is asked of one logger file.
struct StationOptions {
  std::string file;
  ReadOptions read;
  std::optional<double> bed;             // m above the logger's datum
  std::optional<std::string> bedWindow;  // "FROM/TO"
  std::optional<double> threshold;       // m
  std::optional<std::size_t> surge;      // from 1
  std::optional<double> cut;             // m
  std::optional<std::string> until;      // the limb ends before this time
  std::optional<std::string> surgeAt;    // the surge holding this time
  std::optional<double> minSeconds;      // a surge lasts this long
  std::optional<double> hysteresis;      // m
  // The reading is the distance down from a sensor this high (m) to the surface.
  std::optional<double> sensorHeight;
  SpikeSettings spikes;
};

struct ImportOptions {
  enum class Mode { kImport, kListSurges, kCheck };
  Mode mode = Mode::kImport;
  std::vector<StationOptions> stations;  // one or two for kImport, one for kListSurges
  std::vector<std::string> checked;      // the station files of kCheck
  std::optional<std::string> output;     // station A's file
  std::optional<std::string> outputB;
  std::optional<std::string> event;
  std::optional<double> distance;  // m
  std::optional<double> slope;
  std::optional<double> attemptK;
  double smoothSeconds = 0;
  std::size_t points = 100;
  int decimals = 2;
  bool crossCorrelate = false;
  bool force = false;
};

using ImportCommandLine = std::variant<ImportOptions, cli::Special, cli::UsageError>;

/// Reads the arguments as GNU programs do. The options that describe a
/// logger file apply to both files when given once; given twice, the first
/// is station A's and the second station B's.
ImportCommandLine ParseCommandLine(int argc, const char* const* argv);

/// The text of --help.
const std::string& ImportUsage();

/// The options, as --help lists them.
std::span<const cli::OptionRule> ImportOptionRules();

}  // namespace vardel::import
