#include "run/command_line.h"

#include <array>
#include <charconv>
#include <utility>

#include "textio/visible_text.h"

namespace vardel::run {
namespace {

enum OptionId { kOutput, kForce, kQuiet, kSummary, kJobs, kChart, kScreenTable };

constexpr std::array kOptions = {
    cli::OptionRule{"output-directory", 'o', cli::Value::kRequired, kOutput, "DIR",
                    "where the outputs' names start (default: the\n"
                    "current directory; made when missing); the\n"
                    "records' names start at the event file's\n"
                    "directory"},
    cli::OptionRule{"force", 'f', cli::Value::kNone, kForce, "", "replace outputs that exist"},
    cli::OptionRule{"quiet", 'q', cli::Value::kNone, kQuiet, "",
                    "write nothing on standard output, and no\n"
                    "progress line"},
    cli::OptionRule{"summary", 0, cli::Value::kRequired, kSummary, "FILE",
                    "also write every derived quantity as JSON"},
    cli::OptionRule{"jobs", 'j', cli::Value::kRequired, kJobs, "N",
                    "run a sweep's members, a profile's rows or an\n"
                    "uncertainty study's members on N threads\n"
                    "(default: one a processor); no output depends on N"},
    cli::OptionRule{"chart", 0, cli::Value::kNone, kChart, "",
                    "draw the profile's chart and the sensitivity's bar\n"
                    "charts on standard output even when it is no\n"
                    "terminal"},
    cli::OptionRule{"screen-table", 0, cli::Value::kNone, kScreenTable, "",
                    "give the results as vardel's results screen shows\n"
                    "them (rounded to its fields) instead of every digit"},
    cli::OptionRule{"help", 'h', cli::Value::kNone, cli::kHelpId, "", "show this text and end"},
    cli::kVersionOption,
};

// The column where --help's docs of the options start.
constexpr std::size_t kDocColumn = 30;

std::optional<int> JobCount(const std::string& text) {
  int jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (jobs < 1 || jobs > kMostJobs) return std::nullopt;
  return jobs;
}

}  // namespace

const std::string& RunUsage() {
  static const std::string usage =
      std::string(
          "Usage: vardel-run [OPTION]... EVENT\n"
          "Run the event study that the TOML file EVENT describes, without the dialogue:\n"
          "a recorded event (the calibration of K from two gauging stations) or one of\n"
          "own parameters, its theoretical hydrographs, corrected records and printed\n"
          "results and its hazard profile along the channel, or a sweep of it over many\n"
          "inputs, and the uncertainty and the sensitivity of its results. The files are\n"
          "byte for byte those that vardel writes for the same answers.\n"
          "\n") +
      cli::OptionHelp(kOptions, kDocColumn) +
      "\n"
      "Standard output: the results with every digit and their units, the profile's\n"
      "chart on a terminal, then one line per file written. Every output\n"
      "is written only when the whole run has succeeded; an output that exists is\n"
      "refused unless --force, one that is an input of the run always.\n"
      "\n"
      "Exit status: 0 on success, 1 when the model cannot complete the run, a record\n"
      "cannot be read or an output cannot be written (nothing is written then),\n"
      "2 for a usage error or a mistake in the event file.\n";
  return usage;
}

std::span<const cli::OptionRule> RunOptionRules() { return kOptions; }

RunCommandLine ParseRunCommandLine(int argc, const char* const* argv) {
  cli::ParseResult parsed = cli::ParseArguments(kOptions, argc, argv);
  if (const auto* special = std::get_if<cli::Special>(&parsed)) return *special;
  if (auto* error = std::get_if<cli::UsageError>(&parsed)) return std::move(*error);
  cli::Arguments& arguments = std::get<cli::Arguments>(parsed);
  RunOptions options;
  for (cli::GivenOption& given : arguments.options) {
    switch (given.id) {
      case kOutput:
        if (given.value.empty()) return cli::UsageError{"the output directory is empty"};
        options.outputDirectory = std::move(given.value);
        break;
      case kForce:
        options.force = true;
        break;
      case kQuiet:
        options.quiet = true;
        break;
      case kChart:
        options.chart = true;
        break;
      case kScreenTable:
        options.screenTable = true;
        break;
      case kSummary:
        if (given.value.empty()) return cli::UsageError{"the summary's file name is empty"};
        options.summary = std::move(given.value);
        break;
      case kJobs: {
        const std::optional<int> jobs = JobCount(given.value);
        if (!jobs) {
          return cli::UsageError{"invalid number of jobs: '" + VisibleText(given.value) +
                                 "' (a whole number from 1 to " + std::to_string(kMostJobs) + ")"};
        }
        options.jobs = *jobs;
        break;
      }
      default:
        break;
    }
  }
  if (arguments.operands.empty()) return cli::UsageError{"no event file given"};
  if (arguments.operands.size() > 1) {
    return cli::UsageError{"extra operand '" + VisibleText(arguments.operands[1]) + "'"};
  }
  options.event = std::move(arguments.operands.front());
  return options;
}

}  // namespace vardel::run
