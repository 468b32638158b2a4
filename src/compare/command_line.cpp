#include "compare/command_line.h"

#include <getopt.h>

#include <string_view>

namespace vardel::compare {
namespace {

enum LongOnly { kSvg = 256, kTitle, kNoChart, kAscii, kTsv, kVersion };

const option kOptions[] = {{"recorded", required_argument, nullptr, 'r'},
                           {"svg", required_argument, nullptr, kSvg},
                           {"title", required_argument, nullptr, kTitle},
                           {"no-chart", no_argument, nullptr, kNoChart},
                           {"ascii", no_argument, nullptr, kAscii},
                           {"tsv", no_argument, nullptr, kTsv},
                           {"help", no_argument, nullptr, 'h'},
                           {"version", no_argument, nullptr, kVersion},
                           {nullptr, 0, nullptr, 0}};

// getopt_long's own messages would name the program by argv[0]; these name it
// as the usage text does. `given` is the argument that getopt_long refused.
std::string UsageError(const std::string& given, int shortOption) {
  if (given.starts_with("--")) {
    const std::string name = given.substr(2, given.find('=') - 2);
    const option* match = nullptr;
    int matches = 0;
    for (const option& known : kOptions) {
      if (known.name == nullptr || !std::string_view(known.name).starts_with(name)) continue;
      match = &known;
      ++matches;
      if (name == known.name) break;
    }
    if (match == nullptr || name.empty()) return "unrecognized option '" + given + "'";
    if (matches > 1 && name != match->name) return "option '" + given + "' is ambiguous";
    const std::string full = std::string("--") + match->name;
    return match->has_arg == no_argument ? "option '" + full + "' doesn't allow an argument"
                                         : "option '" + full + "' requires an argument";
  }
  if (shortOption == 'r') return "option requires an argument -- 'r'";
  return "invalid option -- '" + std::string(1, static_cast<char>(shortOption)) + "'";
}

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

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  ParsedCommandLine parsed;
  CompareOptions& options = parsed.options;
  opterr = 0;
  optind = 0;  // a fresh scan, also when called again
  for (;;) {
    const int code = getopt_long(argc, argv, "r:h", kOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 'r':
        if (options.recorded) {
          parsed.error = "only one recorded series may be given";
          return parsed;
        }
        options.recorded = optarg;
        break;
      case kSvg:
        options.svg = optarg;
        break;
      case kTitle:
        options.title = optarg;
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
      case 'h':
        options.help = true;
        return parsed;
      case kVersion:
        options.version = true;
        return parsed;
      default:
        parsed.error = UsageError(argv[optind - 1], optopt);
        return parsed;
    }
  }
  for (int i = optind; i < argc; ++i) options.theoretical.emplace_back(argv[i]);
  if (options.theoretical.empty()) parsed.error = "no theoretical hydrograph file given";
  return parsed;
}

}  // namespace vardel::compare
