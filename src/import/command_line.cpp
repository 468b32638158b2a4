#include "import/command_line.h"

#include <array>
#include <cmath>
#include <utility>

#include "cli/single_value.h"
#include "import/csv_fields.h"
#include "import/height_units.h"
#include "import/logger_time.h"
#include "import/station_file.h"
#include "import/zone_rules.h"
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
  kTimeZone,
  kTimeFormat,
  kBed,
  kBedWindow,
  kThreshold,
  kSurge,
  kCut,
  kUntil,
  kSurgeAt,
  kMinDuration,
  kHysteresis,
  kSensorHeight,
  kSpikes,
  kSpikeWindow,
  kSpikeThreshold,
  kSmooth,
  kPoints,
  kDecimals,
  kCrossCorrelate,
  kForce,
};

constexpr std::array kOptions = {
    cli::OptionRule{"time-column", 0, cli::Value::kRequired, kTimeColumn, "NAME|N",
                    "the times (default: TOA5's TIMESTAMP, else column 1)", "The logger file:"},
    cli::OptionRule{"height-column", 0, cli::Value::kRequired, kHeightColumn, "NAME|N",
                    "the heights (default: the one other column)"},
    cli::OptionRule{"delimiter", 0, cli::Value::kRequired, kDelimiter, "C",
                    "',', ';', '|', tab or blank (default: detected)"},
    cli::OptionRule{"decimal-comma", 0, cli::Value::kNone, kDecimalComma, "",
                    "numbers with a decimal comma"},
    cli::OptionRule{"unit", 0, cli::Value::kRequired, kUnit, "U",
                    "mm, cm, m or ft (default: the header's unit)"},
    cli::OptionRule{"utc-offset", 0, cli::Value::kRequired, kUtcOffset, "+HH:MM",
                    "the offset of clock times written without one"},
    cli::OptionRule{"time-zone", 0, cli::Value::kRequired, kTimeZone, "NAME",
                    "or the zone whose clocks they follow (Europe/Zurich)"},
    cli::OptionRule{"time-format", 0, cli::Value::kRequired, kTimeFormat, "FORMAT",
                    "the times as strftime writes them ('%d.%m.%Y %T')"},
    cli::OptionRule{"bed", 0, cli::Value::kRequired, kBed, "LEVEL",
                    "the stage of the bed, taken from every height",
                    "The event (heights in metres):"},
    cli::OptionRule{"bed-window", 0, cli::Value::kRequired, kBedWindow, "FROM/TO",
                    "the bed as the median stage between two times\n"
                    "(default: of the first 2 minutes, which must be quiet)"},
    cli::OptionRule{"threshold", 0, cli::Value::kRequired, kThreshold, "H",
                    "surges rise above H (default: a tenth of the highest)"},
    cli::OptionRule{"sensor-height", 0, cli::Value::kRequired, kSensorHeight, "M",
                    "the sensor looks down from M above the bed: the\n"
                    "height is M less the reading (none: a stage)"},
    cli::OptionRule{"spikes", 0, cli::Value::kRequired, kSpikes, "ACTION",
                    "replace (default), keep or refuse the spikes"},
    cli::OptionRule{"spike-window", 0, cli::Value::kRequired, kSpikeWindow, "N",
                    "rows on each side of a row it is tested against (3)"},
    cli::OptionRule{"spike-threshold", 0, cli::Value::kRequired, kSpikeThreshold, "K",
                    "a spike lies K spreads from their median (5)"},
    cli::OptionRule{"min-duration", 0, cli::Value::kRequired, kMinDuration, "SECONDS",
                    "a surge lasts this long (2 rows, 1 s or more)"},
    cli::OptionRule{"hysteresis", 0, cli::Value::kRequired, kHysteresis, "H",
                    "a surge ends below the threshold less H\n"
                    "(default: 3 times the noise)"},
    cli::OptionRule{"surge", 0, cli::Value::kRequired, kSurge, "N",
                    "the Nth surge (default: the highest)"},
    cli::OptionRule{"surge-at", 0, cli::Value::kRequired, kSurgeAt, "TIME",
                    "the surge holding this time"},
    cli::OptionRule{"cut", 0, cli::Value::kRequired, kCut, "H",
                    "the limb ends below H (default: a tenth of the peak)"},
    cli::OptionRule{"until", 0, cli::Value::kRequired, kUntil, "TIME",
                    "the limb ends before this time"},
    cli::OptionRule{"smooth", 0, cli::Value::kRequired, kSmooth, "SECONDS",
                    "smooth the heights, spikes gone, with a moving line\n"
                    "this wide"},
    cli::OptionRule{"points", 0, cli::Value::kRequired, kPoints, "N",
                    "at most N pairs, 2 to 100 (default 100)"},
    cli::OptionRule{"decimals", 0, cli::Value::kRequired, kDecimals, "N",
                    "decimals of the heights, 0 to 6 (default 2)"},
    cli::OptionRule{"distance", 0, cli::Value::kRequired, kDistance, "D",
                    "metres from station A down to station B", "Two stations:"},
    cli::OptionRule{"output-b", 'O', cli::Value::kRequired, kOutputB, "FILE",
                    "station B's station file"},
    cli::OptionRule{"station-b", 0, cli::Value::kRequired, kStationB, "FILE",
                    "station B's logger file (or the second operand)"},
    cli::OptionRule{"cross-correlate", 0, cli::Value::kNone, kCrossCorrelate, "",
                    "the velocity from the lag that best aligns the surges"},
    cli::OptionRule{"event", 0, cli::Value::kRequired, kEvent, "FILE",
                    "also write the event file of vardel-run"},
    cli::OptionRule{"slope", 0, cli::Value::kRequired, kSlope, "S",
                    "the channel's slope, for the event file"},
    cli::OptionRule{"attempt-k", 0, cli::Value::kRequired, kAttemptK, "K",
                    "the K the calibration starts from, for the event file"},
    cli::OptionRule{"output", 'o', cli::Value::kRequired, kOutput, "FILE",
                    "the station file (station A's with two stations)", "Other:"},
    cli::OptionRule{"list-surges", 0, cli::Value::kNone, kListSurges, "",
                    "list the surges: time of the peak, peak, duration"},
    cli::OptionRule{"check", 0, cli::Value::kNone, kCheck, "",
                    "report every trap vardel would fall into"},
    cli::OptionRule{"force", 0, cli::Value::kNone, kForce, "", "replace output files that exist"},
    cli::OptionRule{"help", 'h', cli::Value::kNone, cli::kHelpId, "", "show this text and end"},
    cli::kVersionOption,
};

// The column where --help's docs of the options start.
constexpr std::size_t kDocColumn = 30;

// The options of one logger file: given once for both, twice for A and B.
constexpr std::array kStationOptionIds = {
    kTimeColumn,  kHeightColumn, kDelimiter,    kUnit,   kUtcOffset,   kTimeZone,      kTimeFormat,
    kBed,         kBedWindow,    kThreshold,    kSurge,  kCut,         kUntil,         kSurgeAt,
    kMinDuration, kHysteresis,   kSensorHeight, kSpikes, kSpikeWindow, kSpikeThreshold};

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
// A slope is a ratio: 1 or more is per cent typed where the ratio belongs.
bool Ratio(double value) { return PositiveSingle(value) && value < 1; }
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
    case kTimeZone:
      station.read.timeZone = given.value;
      if (!ZoneRules::Open(given.value))
        values.Refuse("a zone of the system's time zone database, such as Europe/Zurich");
      break;
    case kTimeFormat:
      station.read.timeFormat = given.value;
      if (!IsTimeFormat(given.value))
        values.Refuse(
            "strftime's fields %Y, %m, %d, %H and %M, and %S, %z, %F, %T or %% (such as "
            "'%d.%m.%Y %H:%M:%S')");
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
    case kUntil:
      station.until = given.value;
      break;
    case kSurgeAt:
      station.surgeAt = given.value;
      break;
    case kMinDuration:
      station.minSeconds = values.Number(NotNegative, "seconds, 0 or more");
      break;
    case kHysteresis:
      station.hysteresis = values.Number(NotNegative, "a height in metres, 0 or more");
      break;
    case kSensorHeight:
      // "none": a gauge of the stage, beside a station whose sensor looks down.
      if (given.value != "none")
        station.sensorHeight = values.Number(Positive, "a height above 0 in metres, or none");
      break;
    case kSpikes:
      if (given.value == "replace") {
        station.spikes.action = SpikeAction::kReplace;
      } else if (given.value == "keep") {
        station.spikes.action = SpikeAction::kKeep;
      } else if (given.value == "refuse") {
        station.spikes.action = SpikeAction::kRefuse;
      } else {
        values.Refuse("replace, keep or refuse");
      }
      break;
    case kSpikeWindow:
      station.spikes.halfWindow = static_cast<std::size_t>(values.Whole(1, 1000));
      break;
    case kSpikeThreshold:
      station.spikes.deviations = values.Number(Positive, "a number of deviations above 0");
      break;
    default:
      break;
  }
  if (!values.error && station.bed && station.bedWindow) {
    return cli::UsageError{"--bed and --bed-window cannot both give the bed of one station"};
  }
  if (!values.error && station.read.utcOffset && station.read.timeZone) {
    return cli::UsageError{"--utc-offset and --time-zone cannot both give one file's offset"};
  }
  if (!values.error && station.surge && station.surgeAt) {
    return cli::UsageError{"--surge and --surge-at cannot both choose the surge of one station"};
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
          values.Number(Ratio,
                        "a slope above 0 (a ratio) of the range of a single, and below 1 "
                        "(0.12 for 12 %)");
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

const std::string& ImportUsage() {
  static const std::string usage =
      std::string(
          "Usage: vardel-import [OPTION]... LOGGER-FILE -o STATION-FILE\n"
          "  or:  vardel-import [OPTION]... LOGGER-FILE-A LOGGER-FILE-B --distance D\n"
          "                     -o STATION-FILE-A -O STATION-FILE-B [--event EVENT.toml]\n"
          "  or:  vardel-import --list-surges [OPTION]... LOGGER-FILE\n"
          "  or:  vardel-import --check STATION-FILE...\n"
          "Turn a data logger's record (CSV or TOA5) into the station file that vardel\n"
          "reads: the falling limb of one surge from its peak, in at most 100 pairs.\n"
          "\n") +
      cli::OptionHelp(kOptions, kDocColumn) +
      "\n"
      "An option of the logger file given once applies to both files; given twice,\n"
      "the first is station A's and the second station B's.\n"
      "\n"
      "Exit status: 0 on success (--check: every file clean), 1 for data that cannot\n"
      "be imported (--check: a trap found), 2 for a usage error.\n";
  return usage;
}

std::span<const cli::OptionRule> ImportOptionRules() { return kOptions; }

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
