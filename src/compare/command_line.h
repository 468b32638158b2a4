#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "textio/clock_time.h"

namespace vardel::compare {

/// The times a chart and a figure show.
struct TimeRange {
  enum class Kind {
    kFit,   // from just before the first recorded point or front to a little past the record
    kFull,  // every point of every series
    kGiven  // from `from` to `to`
  };
  Kind kind = Kind::kFit;
  double from = 0;  // s
  double to = 0;    // s
};

/// The printed size of the figure.
struct PrintSize {
  double widthMm = 0;
  double heightMm = 0;
};

/// A name for the legend and the table in place of a file's name.
struct Label {
  std::string file;  // as given on the command line
  std::string text;
};

/// What the command line asks for.
struct CompareOptions {
  std::vector<std::string> theoretical;
  std::optional<std::string> recorded;
  std::optional<std::string> svg;
  bool force = false;  // the figure may replace a file that exists
  std::string title;
  bool chart = true;
  bool ascii = false;
  bool tsv = false;
  bool stats = false;  // the fit's statistics in a box in the figure
  std::vector<Label> labels;
  TimeRange timeRange;
  std::optional<PrintSize> size;  // the default size when none
  bool logarithmic = false;       // the height axis
  bool residuals = false;         // a panel of record minus model
  std::optional<std::string> bandLow, bandHigh;
  std::optional<ClockTime> clock;   // the clock time of the files' time 0
  std::optional<std::string> peak;  // an interval of the peak: a file of three points
};

/// The options, --help or --version, or a usage error.
using CompareCommandLine = std::variant<CompareOptions, cli::Special, cli::UsageError>;

/// Reads the arguments as GNU programs do (options and files in any order,
/// "--" ends the options) and checks that they go together.
CompareCommandLine ParseCommandLine(int argc, const char* const* argv);

/// The text of --help.
const std::string& CompareUsage();

/// The options, as --help lists them.
std::span<const cli::OptionRule> CompareOptionRules();

}  // namespace vardel::compare
