#include "import/command_line.h"

#include <array>
#include <cmath>
#include <utility>

#include "cli/single_value.h"
#include "import/csv_fields.h"
#include "import/height_units.h"
#include "import/logger_time.h"
#include "import/station_file.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

enum OptionId {
  kOutput,
  kOutputB,
  kStationB,
  kDistance,
  kEvent,
  kSlope,
  kAttemptK,
  kListSurges,
  kCheck,
  kTimeColumn,
  kHeightColumn,
  kDelimiter,
  kDecimalComma,
  kUnit,
  kUtcOffset,
  kBed,
  kBedWindow,
  kThreshold,
  kSurge,
  kCut,
  kSmooth,
  kPoints,
  kDecimals,
  kCrossCorrelate,
  kForce,
};

constexpr std::array kOptions = {
    cli::OptionRule{"output", 'o', cli::Value::kRequired, kOutput},
    cli::OptionRule{"output-b", 'O', cli::Value::kRequired, kOutputB},
    cli::OptionRule{"station-b", 0, cli::Value::kRequired, kStationB},
    cli::OptionRule{"distance", 0, cli::Value::kRequired, kDistance},
    cli::OptionRule{"event", 0, cli::Value::kRequired, kEvent},
    cli::OptionRule{"slope", 0, cli::Value::kRequired, kSlope},
    cli::OptionRule{"attempt-k", 0, cli::Value::kRequired, kAttemptK},
    cli::OptionRule{"list-surges", 0, cli::Value::kNone, kListSurges},
    cli::OptionRule{"check", 0, cli::Value::kNone, kCheck},
    cli::OptionRule{"time-column", 0, cli::Value::kRequired, kTimeColumn},
    cli::OptionRule{"height-column", 0, cli::Value::kRequired, kHeightColumn},
    cli::OptionRule{"delimiter", 0, cli::Value::kRequired, kDelimiter},
    cli::OptionRule{"decimal-comma", 0, cli::Value::kNone, kDecimalComma},
    cli::OptionRule{"unit", 0, cli::Value::kRequired, kUnit},
    cli::OptionRule{"utc-offset", 0, cli::Value::kRequired, kUtcOffset},
    cli::OptionRule{"bed", 0, cli::Value::kRequired, kBed},
    cli::OptionRule{"bed-window", 0, cli::Value::kRequired, kBedWindow},
    cli::OptionRule{"threshold", 0, cli::Value::kRequired, kThreshold},
    cli::OptionRule{"surge", 0, cli::Value::kRequired, kSurge},
    cli::OptionRule{"cut", 0, cli::Value::kRequired, kCut},
    cli::OptionRule{"smooth", 0, cli::Value::kRequired, kSmooth},
    cli::OptionRule{"points", 0, cli::Value::kRequired, kPoints},
    cli::OptionRule{"decimals", 0, cli::Value::kRequired, kDecimals},
    cli::OptionRule{"cross-correlate", 0, cli::Value::kNone, kCrossCorrelate},
    cli::OptionRule{"force", 0, cli::Value::kNone, kForce},
    cli::OptionRule{"help", 'h', cli::Value::kNone, cli::kHelpId},
    cli::kVersionOption,
};

// The options of one logger file: given once for both, twice for A and B.
constexpr std::array kStationOptionIds = {kTimeColumn, kHeightColumn, kDelimiter, kUnit,
                                          kUtcOffset,  kBed,          kBedWindow, kThreshold,
                                          kSurge,      kCut};

// Each value, or the usage error it makes.
class Values {
 public:
  explicit Values(const cli::GivenOption& given) : given_(given) {}

  std::optional<cli::UsageError> error;

  double Number(bool (*allowed)(double), const char* expected) {
    const std::optional<double> value = ParseDecimal(given_.value, false);
    if (!value || !allowed(*value)) Refuse(expected);
    return value.value_or(0);
  }
  long long Whole(long long least, long long most) {
    const std::optional<double> value = ParseDecimal(given_.value, false);
    if (!value || *value != std::floor(*value) || *value < static_cast<double>(least) ||
        *value > static_cast<double>(most)) {
      Refuse(
          ("a whole number from " + std::to_string(least) + " to " + std::to_string(most)).c_str());
      return least;
    }
    return static_cast<long long>(*value);
  }
  void Refuse(const char* expected) {
    if (!error) {
      error = cli::UsageError{"invalid value '" + VisibleText(given_.value) + "' for " +
                              given_.spelled + ": " + expected};
    }
  }

 private:
  const cli::GivenOption& given_;
};

bool Positive(double value) { return value > 0; }
// vardel-run reads the values of the event file as singles, above 0.
bool PositiveSingle(double value) {
  return cli::PositiveSingleFaultOf(value) == cli::SingleFault::kNone;
}
bool NotNegative(double value) { return value >= 0; }
bool AnyNumber(double /*value*/) { return true; }

// One option of a logger file, taken into `station`.
std::optional<cli::UsageError> TakeStationOption(const cli::GivenOption& given,
                                                 StationOptions& station) {
  Values values(given);
  switch (given.id) {
    case kTimeColumn:
      station.read.timeColumn = given.value;
      break;
    case kHeightColumn:
      station.read.heightColumn = given.value;
      break;
    case kDelimiter:
      station.read.delimiter = ParseDelimiter(given.value);
      if (!station.read.delimiter) values.Refuse("',', ';', '|', 'tab' or 'blank'");
      break;
    case kUnit:
      station.read.unit = ParseHeightUnit(given.value);
      if (!station.read.unit) values.Refuse("mm, cm, m or ft");
      break;
    case kUtcOffset:
      station.read.utcOffset = ParseUtcOffset(given.value);
      if (!station.read.utcOffset) values.Refuse("an offset such as +01:00, -05:00 or Z");
      break;
    case kBed:
      station.bed = values.Number(AnyNumber, "a height in metres");
      break;
    case kBedWindow:
      station.bedWindow = given.value;
      if (given.value.find('/') == std::string::npos) values.Refuse("FROM/TO");
      break;
    case kThreshold:
      station.threshold = values.Number(Positive, "a height above 0 in metres");
      break;
    case kSurge:
      station.surge = static_cast<std::size_t>(values.Whole(1, 1'000'000));
      break;
    case kCut:
      station.cut = values.Number(NotNegative, "a height in metres, 0 or more");
      break;
    default:
      break;
  }
  if (!values.error && station.bed && station.bedWindow) {
    return cli::UsageError{"--bed and --bed-window cannot both give the bed of one station"};
  }
  return values.error;
}

std::optional<cli::UsageError> TakeGlobalOption(const cli::GivenOption& given,
                                                ImportOptions& options,
                                                std::vector<std::string>& stationB) {
  Values values(given);
  switch (given.id) {
    case kOutput:
      options.output = given.value;
      break;
    case kOutputB:
      options.outputB = given.value;
      break;
    case kStationB:
      stationB.push_back(given.value);
      break;
    case kDistance:
      options.distance =
          values.Number(PositiveSingle, "a distance above 0 in metres of the range of a single");
      break;
    case kEvent:
      options.event = given.value;
      break;
    case kSlope:
      options.slope =
          values.Number(PositiveSingle, "a slope above 0 (a ratio) of the range of a single");
      break;
    case kAttemptK:
      options.attemptK =
          values.Number(PositiveSingle, "a value of K above 0 of the range of a single");
      break;
    case kListSurges:
      options.mode = ImportOptions::Mode::kListSurges;
      break;
    case kCheck:
      options.mode = ImportOptions::Mode::kCheck;
      break;
    case kDecimalComma:
      break;
    case kSmooth:
      options.smoothSeconds = values.Number(NotNegative, "seconds, 0 or more");
      break;
    case kPoints:
      options.points = static_cast<std::size_t>(values.Whole(2, kStationPairs));
      break;
    case kDecimals:
      options.decimals = static_cast<int>(values.Whole(0, 6));
      break;
    case kCrossCorrelate:
      options.crossCorrelate = true;
      break;
    case kForce:
      options.force = true;
      break;
    default:
      break;
  }
  return values.error;
}

bool IsStationOption(int id) {
  for (OptionId station : kStationOptionIds) {
    if (station == id) return true;
  }
  return false;
}

// The mode's operands and options fit together.
std::optional<cli::UsageError> CheckMode(const ImportOptions& options, bool stationOnlyOptions) {
  using Mode = ImportOptions::Mode;
  const std::size_t files =
      options.mode == Mode::kCheck ? options.checked.size() : options.stations.size();
  if (files == 0) return cli::UsageError{"no input file given"};
  const bool twoStationOptions = options.outputB || options.distance || options.event ||
                                 options.crossCorrelate || options.slope || options.attemptK;
  if (options.mode == Mode::kCheck) {
    if (stationOnlyOptions || options.output || twoStationOptions)
      return cli::UsageError{"--check takes station files and no other option"};
    return std::nullopt;
  }
  if (options.mode == Mode::kListSurges) {
    if (files != 1) return cli::UsageError{"--list-surges takes one logger file"};
    if (options.output || twoStationOptions)
      return cli::UsageError{"--list-surges writes no file: no -o, -O or --event"};
    return std::nullopt;
  }
  if (files > 2) return cli::UsageError{"at most two logger files: station A's and station B's"};
  if (!options.output) return cli::UsageError{"no station file given: -o FILE"};
  if (files == 1) {
    if (twoStationOptions)
      return cli::UsageError{
          "-O, --distance, --event, --cross-correlate, --slope and "
          "--attempt-k need two logger files"};
    return std::nullopt;
  }
  if (!options.outputB) return cli::UsageError{"no station file for station B given: -O FILE"};
  if (!options.distance) return cli::UsageError{"two stations need --distance D"};
  if ((options.slope || options.attemptK) && !options.event)
    return cli::UsageError{"--slope and --attempt-k go into the event file: give --event FILE"};
  return std::nullopt;
}

}  // namespace

const char* const kImportUsage =
    "Usage: vardel-import [OPTION]... LOGGER-FILE -o STATION-FILE\n"
    "  or:  vardel-import [OPTION]... LOGGER-FILE-A LOGGER-FILE-B --distance D\n"
    "                     -o STATION-FILE-A -O STATION-FILE-B [--event EVENT.toml]\n"
    "  or:  vardel-import --list-surges [OPTION]... LOGGER-FILE\n"
    "  or:  vardel-import --check STATION-FILE...\n"
    "Turn a data logger's record (CSV or TOA5) into the station file that vardel\n"
    "reads: the falling limb of one surge from its peak, in at most 100 pairs.\n"
    "\n"
    "The logger file:\n"
    "      --time-column NAME|N    the times (default: TOA5's TIMESTAMP, else column 1)\n"
    "      --height-column NAME|N  the heights (default: the one other column)\n"
    "      --delimiter C           ',', ';', '|', tab or blank (default: detected)\n"
    "      --decimal-comma         numbers with a decimal comma\n"
    "      --unit U                mm, cm, m or ft (default: the header's unit)\n"
    "      --utc-offset +HH:MM     the offset of clock times written without one\n"
    "The event (heights in metres):\n"
    "      --bed LEVEL             the stage of the bed, taken from every height\n"
    "      --bed-window FROM/TO    the bed as the median stage between two times\n"
    "                              (default: of the first 2 minutes, which must be quiet)\n"
    "      --threshold H           surges rise above H (default: a tenth of the highest)\n"
    "      --surge N               the Nth surge (default: the highest)\n"
    "      --cut H                 the limb ends below H (default: a tenth of the peak)\n"
    "      --smooth SECONDS        smooth the heights with a moving line this wide\n"
    "      --points N              at most N pairs, 2 to 100 (default 100)\n"
    "      --decimals N            decimals of the heights, 0 to 6 (default 2)\n"
    "Two stations:\n"
    "      --distance D            metres from station A down to station B\n"
    "  -O, --output-b FILE         station B's station file\n"
    "      --station-b FILE        station B's logger file (or the second operand)\n"
    "      --cross-correlate       the velocity from the lag that best aligns the surges\n"
    "      --event FILE            also write the event file of vardel-run\n"
    "      --slope S               the channel's slope, for the event file\n"
    "      --attempt-k K           the K the calibration starts from, for the event file\n"
    "Other:\n"
    "  -o, --output FILE           the station file (station A's with two stations)\n"
    "      --list-surges           list the surges: time of the peak, peak, duration\n"
    "      --check                 report every trap vardel would fall into\n"
    "      --force                 replace output files that exist\n"
    "  -h, --help                  show this text and end\n"
    "      --version               show the version and end\n"
    "\n"
    "An option of the logger file given once applies to both files; given twice,\n"
    "the first is station A's and the second station B's.\n"
    "\n"
    "Exit status: 0 on success (--check: every file clean), 1 for data that cannot\n"
    "be imported (--check: a trap found), 2 for a usage error.\n";

ImportCommandLine ParseCommandLine(int argc, const char* const* argv) {
  cli::ParseResult parsed = cli::ParseArguments(kOptions, argc, argv);
  if (const auto* special = std::get_if<cli::Special>(&parsed)) return *special;
  if (auto* error = std::get_if<cli::UsageError>(&parsed)) return std::move(*error);
  cli::Arguments& arguments = std::get<cli::Arguments>(parsed);
  ImportOptions options;
  std::vector<std::string> stationB;
  const bool decimalComma = arguments.Has(kDecimalComma);
  // How often each station option was given, in order, for A then B.
  std::array<std::vector<const cli::GivenOption*>, kForce + 1> stationGiven;
  bool stationOnly = decimalComma;
  for (const cli::GivenOption& given : arguments.options) {
    if (IsStationOption(given.id)) {
      stationGiven[static_cast<std::size_t>(given.id)].push_back(&given);
      stationOnly = true;
      continue;
    }
    if (std::optional<cli::UsageError> error = TakeGlobalOption(given, options, stationB))
      return *error;
  }
  if (options.mode == ImportOptions::Mode::kCheck) {
    options.checked = arguments.operands;
  } else {
    for (std::string& file : arguments.operands)
      options.stations.emplace_back().file = std::move(file);
    for (std::string& file : stationB) options.stations.emplace_back().file = std::move(file);
    if (!stationB.empty() && options.stations.size() != 2)
      return cli::UsageError{"--station-b names station B's file: give one file for station A"};
  }
  if (std::optional<cli::UsageError> error = CheckMode(options, stationOnly)) return *error;
  for (StationOptions& station : options.stations) station.read.decimalComma = decimalComma;
  for (const std::vector<const cli::GivenOption*>& given : stationGiven) {
    if (given.size() > options.stations.size()) {
      return cli::UsageError{given.front()->spelled + " given " + std::to_string(given.size()) +
                             " times for " + std::to_string(options.stations.size()) +
                             (options.stations.size() == 1 ? " logger file" : " logger files")};
    }
    for (std::size_t s = 0; s < options.stations.size() && !given.empty(); ++s) {
      const cli::GivenOption& option = *given[given.size() == 1 ? 0 : s];
      if (std::optional<cli::UsageError> error = TakeStationOption(option, options.stations[s]))
        return *error;
    }
  }
  return options;
}

}  // namespace vardel::import
