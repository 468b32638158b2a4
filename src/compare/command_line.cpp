#include "compare/command_line.h"

#include <array>
#include <utility>

namespace vardel::compare {
namespace {

enum OptionId { kRecorded, kSvg, kTitle, kNoChart, kAscii, kTsv };

constexpr std::array kOptions = {
    cli::OptionSpec{"recorded", 'r', cli::Value::kRequired, kRecorded},
    cli::OptionSpec{"svg", 0, cli::Value::kRequired, kSvg},
    cli::OptionSpec{"title", 0, cli::Value::kRequired, kTitle},
    cli::OptionSpec{"no-chart", 0, cli::Value::kNone, kNoChart},
    cli::OptionSpec{"ascii", 0, cli::Value::kNone, kAscii},
    cli::OptionSpec{"tsv", 0, cli::Value::kNone, kTsv},
    cli::OptionSpec{"help", 'h', cli::Value::kNone, cli::kHelpId},
    cli::kVersionOption,
};

}  // namespace

const char* const kCompareUsage =
    "Usage: vardel-compare [OPTION]... THEORETICAL...\n"
    "Show theoretical hydrographs written by vardel against a recorded series,\n"
    "as a chart in the terminal, as fit statistics and, on request, as an SVG figure.\n"
    "\n"
    "  -r, --recorded FILE   a recorded series (a station file, best the corrected\n"
    "                        one that vardel wrote)\n"
    "      --svg FILE        also write the figure as SVG\n"
    "      --title TEXT      the figure's and the chart's title\n"
    "      --no-chart        the statistics alone\n"
    "      --ascii           the chart in ASCII characters only\n"
    "      --tsv             the statistics as tab-separated values, one header line\n"
    "  -h, --help            show this text and end\n"
    "      --version         show the version and end\n"
    "\n"
    "Only the recorded points inside a curve's time range are compared, with the\n"
    "curve interpolated linearly at their times. o recorded, s theoretical height:\n"
    "NSE = 1 - sum (o-s)^2 / sum (o-mean o)^2, RMSE, RSR = RMSE / sd o,\n"
    "PBIAS = 100 sum (o-s) / sum o (positive when the model is low), KGE from r,\n"
    "alpha = sd s / sd o and beta = mean s / mean o; the errors of the peak's height\n"
    "(%) and time (s, positive when the model is late) and of the area under the\n"
    "curve (%). n/a marks a statistic that is undefined.\n"
    "\n"
    "Exit status: 0 on success, 1 for a file that cannot be read or holds no\n"
    "usable data, or for fewer than 2 recorded points in a curve's time range,\n"
    "2 for a usage error.\n";

CompareCommandLine ParseCommandLine(int argc, const char* const* argv) {
  cli::ParseResult parsed = cli::ParseArguments(kOptions, argc, argv);
  if (const auto* special = std::get_if<cli::Special>(&parsed)) return *special;
  if (auto* error = std::get_if<cli::UsageError>(&parsed)) return std::move(*error);
  cli::Arguments& arguments = std::get<cli::Arguments>(parsed);
  CompareOptions options;
  for (cli::GivenOption& given : arguments.options) {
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
      default:
        break;
    }
  }
  options.theoretical = std::move(arguments.operands);
  if (options.theoretical.empty()) return cli::UsageError{"no theoretical hydrograph file given"};
  return options;
}

}  // namespace vardel::compare
