#include "compare/command_line.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "textio/visible_text.h"

namespace vardel::compare {
namespace {

enum OptionId {
  kRecorded,
  kSvg,
  kForce,
  kTitle,
  kNoChart,
  kAscii,
  kTsv,
  kStats,
  kLabel,
  kTimeRange,
  kSize,
  kLog,
  kResiduals,
  kBand,
  kClock,
  kPeak
};

constexpr std::array kOptions = {
    cli::OptionRule{"recorded", 'r', cli::Value::kRequired, kRecorded, "FILE",
                    "a recorded series (a station file, best the\n"
                    "corrected one that vardel wrote)"},
    cli::OptionRule{"svg", 0, cli::Value::kRequired, kSvg, "FILE", "also write the figure as SVG"},
    cli::OptionRule{"force", 'f', cli::Value::kNone, kForce, "", "replace a figure that exists"},
    cli::OptionRule{"title", 0, cli::Value::kRequired, kTitle, "TEXT",
                    "the figure's and the chart's title (none without it)"},
    cli::OptionRule{"label", 0, cli::Value::kRequired, kLabel, "FILE=TEXT",
                    "the name of a curve, the record or the band (by\n"
                    "either file) in the legend and the table; repeatable"},
    cli::OptionRule{"stats", 0, cli::Value::kNone, kStats, "",
                    "the fit's statistics in a box inside the figure"},
    cli::OptionRule{"time-range", 0, cli::Value::kRequired, kTimeRange, "RANGE",
                    "fit (the default: the record with a little room),\n"
                    "full (every point), or FROM:TO in seconds"},
    cli::OptionRule{"size", 0, cli::Value::kRequired, kSize, "WxH",
                    "the figure's print size in mm (default 90x60,\n"
                    "90x80 with --residuals); its fonts are in points"},
    cli::OptionRule{"log", 0, cli::Value::kNone, kLog, "", "the height axis logarithmic"},
    cli::OptionRule{"residuals", 0, cli::Value::kNone, kResiduals, "",
                    "a panel of record minus model below the hydrographs"},
    cli::OptionRule{"band", 0, cli::Value::kTwo, kBand, "LOW HIGH",
                    "a band between two series, shaded; with a record\n"
                    "its P-factor and R-factor"},
    cli::OptionRule{"clock", 0, cli::Value::kRequired, kClock, "TIME",
                    "the time axis in clock times: TIME is the clock\n"
                    "time of the files' time 0, as ISO 8601 with its\n"
                    "offset (vardel-run's summary gives the inception's)"},
    cli::OptionRule{"peak", 0, cli::Value::kRequired, kPeak, "FILE",
                    "an interval of the peak's time and height, drawn as\n"
                    "an error bar: the low ends, the medians and the\n"
                    "high ends, a line each (vardel-run's peak files)"},
    cli::OptionRule{"no-chart", 0, cli::Value::kNone, kNoChart, "", "the statistics alone"},
    cli::OptionRule{"ascii", 0, cli::Value::kNone, kAscii, "",
                    "the chart in ASCII characters only"},
    cli::OptionRule{"tsv", 0, cli::Value::kNone, kTsv, "",
                    "the statistics as tab-separated values, one header\n"
                    "line"},
    cli::OptionRule{"help", 'h', cli::Value::kNone, cli::kHelpId, "", "show this text and end"},
    cli::kVersionOption,
};

// The column where --help's docs of the options start.
constexpr std::size_t kDocColumn = 27;

// The print sizes a figure may have, in millimetres.
constexpr double kSmallestSizeMm = 20;
constexpr double kLargestSizeMm = 2000;

// A whole text as a finite number within the range of the files' singles.
std::optional<double> NumberOf(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) return {};
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > FLT_MAX)
    return {};
  return value;
}

std::optional<TimeRange> TimeRangeOf(const std::string& text) {
  if (text == "fit") return TimeRange{TimeRange::Kind::kFit, 0, 0};
  if (text == "full") return TimeRange{TimeRange::Kind::kFull, 0, 0};
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return {};
  const std::optional<double> from = NumberOf(text.substr(0, colon));
  const std::optional<double> to = NumberOf(text.substr(colon + 1));
  if (!from || !to || !(*to > *from)) return {};
  return TimeRange{TimeRange::Kind::kGiven, *from, *to};
}

std::optional<PrintSize> SizeOf(const std::string& text) {
  const std::size_t by = text.find('x');
  if (by == std::string::npos) return {};
  const std::optional<double> width = NumberOf(text.substr(0, by));
  const std::optional<double> height = NumberOf(text.substr(by + 1));
  auto fits = [](const std::optional<double>& mm) {
    return mm && *mm >= kSmallestSizeMm && *mm <= kLargestSizeMm;
  };
  if (!fits(width) || !fits(height)) return {};
  return PrintSize{*width, *height};
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  quoted += VisibleText(text);
  quoted += '\'';
  return quoted;
}

// The checks of options that only make sense together.
std::optional<cli::UsageError> Mismatch(const CompareOptions& options) {
  if (options.theoretical.empty()) return cli::UsageError{"no theoretical hydrograph file given"};
  if (!options.recorded && options.stats) return cli::UsageError{"--stats needs a recorded series"};
  if (!options.recorded && options.residuals) {
    return cli::UsageError{"--residuals needs a recorded series"};
  }
  return std::nullopt;
}

// Each --label FILE=TEXT as its file and text: a file's name may hold "=",
// so the file is the longest start before an "=" that names a file given.
std::optional<cli::UsageError> ResolveLabels(const std::vector<std::string>& given,
                                             CompareOptions& options) {
  auto isGiven = [&](std::string_view name) {
    bool named = options.recorded == name || options.bandLow == name || options.bandHigh == name ||
                 options.peak == name;
    for (const std::string& file : options.theoretical) named = named || file == name;
    return named;
  };
  for (const std::string& value : given) {
    std::size_t equals = value.rfind('=');
    while (equals != std::string::npos && equals > 0 && !isGiven(value.substr(0, equals))) {
      equals = value.rfind('=', equals - 1);
    }
    if (equals == std::string::npos || equals == 0) {
      const std::string file = value.substr(0, value.find('='));
      return cli::UsageError{"--label " + Quoted(value) + ": " + Quoted(file) +
                             " is none of the files given"};
    }
    if (equals + 1 == value.size()) {
      return cli::UsageError{"--label " + Quoted(value) +
                             ": the label is empty: give the text to show, as in " +
                             VisibleText(value) + "TEXT"};
    }
    options.labels.push_back({value.substr(0, equals), value.substr(equals + 1)});
  }
  return std::nullopt;
}

}  // namespace

const std::string& CompareUsage() {
  static const std::string usage =
      std::string(
          "Usage: vardel-compare [OPTION]... THEORETICAL...\n"
          "Show theoretical hydrographs written by vardel against a recorded series,\n"
          "as a chart in the terminal, as fit statistics and, on request, as an SVG\n"
          "figure.\n"
          "\n") +
      cli::OptionHelp(kOptions, kDocColumn) +
      "\n"
      "The fit is taken over the recorded points inside a curve's time range, with\n"
      "the curve interpolated linearly at their times; those before the curve's\n"
      "front and after its end are counted. o recorded, s theoretical height:\n"
      "NSE = 1 - sum (o-s)^2 / sum (o-mean o)^2, RMSE, RSR = RMSE / sd o,\n"
      "PBIAS = 100 sum (o-s) / sum o (positive when the model is low), KGE from r,\n"
      "alpha = sd s / sd o and beta = mean s / mean o. The peaks compare each\n"
      "series' own highest point, the front its first time (model minus record:\n"
      "positive when the model is late). The areas under the curves (trapezoids)\n"
      "over the compared points and over the record's span, with their errors (%).\n"
      "P-factor: the share of recorded points inside the band; R-factor: the band's\n"
      "mean width at the recorded times over sd o. n/a marks an undefined statistic.\n"
      "\n"
      "Exit status: 0 on success, 1 for a file that cannot be read or holds no\n"
      "usable data, for fewer than 2 recorded points in a curve's time range, or for\n"
      "an output that exists (without --force) or cannot be written, 2 for a usage\n"
      "error.\n";
  return usage;
}

std::span<const cli::OptionRule> CompareOptionRules() { return kOptions; }

CompareCommandLine ParseCommandLine(int argc, const char* const* argv) {
  cli::ParseResult parsed = cli::ParseArguments(kOptions, argc, argv);
  if (const auto* special = std::get_if<cli::Special>(&parsed)) return *special;
  if (auto* error = std::get_if<cli::UsageError>(&parsed)) return std::move(*error);
  cli::Arguments& arguments = std::get<cli::Arguments>(parsed);
  CompareOptions options;
  std::vector<std::string> labels;  // FILE=TEXT as given
  for (cli::GivenOption& given : arguments.options) {
    const std::string invalid =
        "invalid argument " + Quoted(given.value) + " for '" + given.spelled + "'";
    switch (given.id) {
      case kRecorded:
        if (options.recorded) return cli::UsageError{"only one recorded series may be given"};
        options.recorded = std::move(given.value);
        break;
      case kSvg:
        options.svg = std::move(given.value);
        break;
      case kForce:
        options.force = true;
        break;
      case kTitle:
        options.title = std::move(given.value);
        break;
      case kNoChart:
        options.chart = false;
        break;
      case kAscii:
        options.ascii = true;
        break;
      case kTsv:
        options.tsv = true;
        break;
      case kStats:
        options.stats = true;
        break;
      case kLabel:
        if (given.value.find('=') == std::string::npos || given.value.front() == '=') {
          return cli::UsageError{invalid};
        }
        labels.push_back(std::move(given.value));
        break;
      case kTimeRange: {
        const std::optional<TimeRange> range = TimeRangeOf(given.value);
        if (!range) return cli::UsageError{invalid};
        options.timeRange = *range;
        break;
      }
      case kSize: {
        const std::optional<PrintSize> size = SizeOf(given.value);
        if (!size) return cli::UsageError{invalid};
        options.size = size;
        break;
      }
      case kLog:
        options.logarithmic = true;
        break;
      case kResiduals:
        options.residuals = true;
        break;
      case kClock:
        options.clock = ParseClock(given.value);
        if (!options.clock) {
          return cli::UsageError{invalid +
                                 ": a date and time with its offset, as "
                                 "2025-08-14T16:37:11.6+02:00"};
        }
        break;
      case kPeak:
        if (options.peak) return cli::UsageError{"only one peak interval may be given"};
        options.peak = std::move(given.value);
        break;
      case kBand:
        if (options.bandLow) return cli::UsageError{"only one band may be given"};
        options.bandLow = std::move(given.value);
        options.bandHigh = std::move(given.second);
        break;
      default:
        break;
    }
  }
  options.theoretical = std::move(arguments.operands);
  if (std::optional<cli::UsageError> error = Mismatch(options)) return *error;
  if (std::optional<cli::UsageError> error = ResolveLabels(labels, options)) return *error;
  return options;
}

}  // namespace vardel::compare
