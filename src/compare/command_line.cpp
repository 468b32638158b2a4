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
  kBand
};

constexpr std::array kOptions = {
    cli::OptionRule{"recorded", 'r', cli::Value::kRequired, kRecorded},
    cli::OptionRule{"svg", 0, cli::Value::kRequired, kSvg},
    cli::OptionRule{"title", 0, cli::Value::kRequired, kTitle},
    cli::OptionRule{"no-chart", 0, cli::Value::kNone, kNoChart},
    cli::OptionRule{"ascii", 0, cli::Value::kNone, kAscii},
    cli::OptionRule{"tsv", 0, cli::Value::kNone, kTsv},
    cli::OptionRule{"stats", 0, cli::Value::kNone, kStats},
    cli::OptionRule{"label", 0, cli::Value::kRequired, kLabel},
    cli::OptionRule{"time-range", 0, cli::Value::kRequired, kTimeRange},
    cli::OptionRule{"size", 0, cli::Value::kRequired, kSize},
    cli::OptionRule{"log", 0, cli::Value::kNone, kLog},
    cli::OptionRule{"residuals", 0, cli::Value::kNone, kResiduals},
    cli::OptionRule{"band", 0, cli::Value::kTwo, kBand},
    cli::OptionRule{"help", 'h', cli::Value::kNone, cli::kHelpId},
    cli::kVersionOption,
};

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
    bool named = options.recorded == name || options.bandLow == name || options.bandHigh == name;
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

const char* const kCompareUsage =
    "Usage: vardel-compare [OPTION]... THEORETICAL...\n"
    "Show theoretical hydrographs written by vardel against a recorded series,\n"
    "as a chart in the terminal, as fit statistics and, on request, as an SVG\n"
    "figure.\n"
    "\n"
    "  -r, --recorded FILE      a recorded series (a station file, best the\n"
    "                           corrected one that vardel wrote)\n"
    "      --svg FILE           also write the figure as SVG\n"
    "      --title TEXT         the figure's and the chart's title (none without it)\n"
    "      --label FILE=TEXT    the name of a curve, the record or the band (by\n"
    "                           either file) in the legend and the table; repeatable\n"
    "      --stats              the fit's statistics in a box inside the figure\n"
    "      --time-range RANGE   fit (the default: the record with a little room),\n"
    "                           full (every point), or FROM:TO in seconds\n"
    "      --size WxH           the figure's print size in mm (default 90x60,\n"
    "                           90x80 with --residuals); its fonts are in points\n"
    "      --log                the height axis logarithmic\n"
    "      --residuals          a panel of record minus model below the hydrographs\n"
    "      --band LOW HIGH      a band between two series, shaded; with a record\n"
    "                           its P-factor and R-factor\n"
    "      --no-chart           the statistics alone\n"
    "      --ascii              the chart in ASCII characters only\n"
    "      --tsv                the statistics as tab-separated values, one header\n"
    "                           line\n"
    "  -h, --help               show this text and end\n"
    "      --version            show the version and end\n"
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
    "an output that cannot be written, 2 for a usage error.\n";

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
