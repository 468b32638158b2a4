/*
 * Turns the program's arguments into one CommandLine: an action, with an error line when they are
 * unusable. ReadCommandLine walks them from left to right and returns at the first option, which
 * ReadLongOption looks up in a fixed table. An operand is only remembered until the walk ends, so
 * with "file --help" the result is still kHelp.
 */
#include "dialogue/command_line.h"

#include <array>
#include <string_view>
#include <utility>

namespace vardel {
namespace {

struct LongOption {
  std::string_view name;
  CommandLine::Action action;
};

constexpr std::array<LongOption, 2> kLongOptions = {{
    {"help", CommandLine::Action::kHelp},
    {"version", CommandLine::Action::kVersion},
}};

CommandLine UsageError(std::string error) {
  return {CommandLine::Action::kUsageError, std::move(error)};
}

// `argument` starts with "--" and is more than that.
CommandLine ReadLongOption(std::string_view argument) {
  std::string_view text = argument.substr(2);
  std::size_t equals = text.find('=');
  // Without "=" the position is npos, and substr then takes the whole text.
  std::string_view name = text.substr(0, equals);
  const LongOption* found = nullptr;
  std::string possibilities;
  int matches = 0;
  for (const LongOption& option : kLongOptions) {
    // An exact name overrides prefix matches counted so far, hence the reset to 1.
    if (option.name == name) {
      found = &option;
      matches = 1;
      break;
    }
    // An empty name is a prefix of both options, so "--=x" is reported as ambiguous, while "--he"
    // finds only help.
    if (option.name.starts_with(name)) {
      found = &option;
      ++matches;
      possibilities += " '--" + std::string(option.name) + "'";
    }
  }
  if (matches == 0) return UsageError("unrecognized option '" + std::string(argument) + "'");
  if (matches > 1) {
    return UsageError("option '" + std::string(argument) +
                      "' is ambiguous; possibilities:" + possibilities);
  }
  if (equals != std::string_view::npos) {
    return UsageError("option '--" + std::string(found->name) + "' doesn't allow an argument");
  }
  return {found->action, {}};
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  bool optionsEnded = false;
  const char* operand = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // A lone "-" is too short to be an option and counts as an operand.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      // Operands wait until every option has been read.
      if (operand == nullptr) operand = argv[i];
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument[1] == '-') {
      return ReadLongOption(argument);
    } else {
      return UsageError("invalid option -- '" + std::string(1, argument[1]) + "'");
    }
  }
  if (operand != nullptr) return UsageError("extra operand '" + std::string(operand) + "'");
  return {};
}

}  // namespace vardel
