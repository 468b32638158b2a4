#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vardel::cli {

/// Whether an option takes a value, or two (as `--band LOW HIGH`: the
/// second is always the next argument).
enum class Value { kNone, kRequired, kTwo };

/// One option a program knows, and what --help says of it. `shortName` is 0
/// for a long option alone.
struct OptionRule {
  std::string_view longName;
  char shortName;
  Value value;
  int id;                        // the program's own name; kHelpId and kVersionId are taken
  std::string_view valueName{};  // in --help: "FILE", "LOW HIGH"
  std::string_view doc{};        // the lines of --help, '\n' between them
  std::string_view heading{};    // a line of --help before the option ("Two stations:")
};

/// The ids of the two options that every program answers.
inline constexpr int kHelpId = -1;
inline constexpr int kVersionId = -2;

/// --help and --version, long only; a program adds `-h` by listing its own
/// rule with id kHelpId.
inline constexpr OptionRule kHelpOption{"help",  0,  Value::kNone,
                                        kHelpId, "", "show this text and end"};
inline constexpr OptionRule kVersionOption{"version",  0,  Value::kNone,
                                           kVersionId, "", "show the version and end"};

/// One option as it was given, in the order given.
struct GivenOption {
  int id;
  std::string value;    // empty for an option without a value
  std::string spelled;  // as typed, for messages: "--svg", "-o"
  std::string second;   // the second value of an option that takes two
};

/// The options and operands of a command line that parsed.
struct Arguments {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;

  bool Has(int id) const;
  /// The values of every occurrence of the option, in order.
  std::vector<std::string> ValuesOf(int id) const;
};

/// --help or --version: the program answers and ends with status 0.
enum class Special { kHelp, kVersion };

/// A command line that cannot be run; `message` is in the wording of GNU
/// getopt_long, without the program's name.
struct UsageError {
  std::string message;
};

using ParseResult = std::variant<Arguments, Special, UsageError>;

/// Reads the arguments as GNU getopt_long does: options and operands in any
/// order, "--" ends the options, "-" is an operand, a long option may be
/// abbreviated to a prefix that only it has, "--name=value" or "--name value",
/// short options may be grouped ("-ab", "-ovalue", "-o value"). The options
/// are read in order; the first --help, --version or mistake decides.
ParseResult ParseArguments(std::span<const OptionRule> options, int argc, const char* const* argv);

/// The option block of --help, one option after another as `options` lists
/// them: its heading, then "  -o, --output FILE" (or "      --name VALUE")
/// and its doc from column `docColumn`, each further line of the doc as far
/// in.
std::string OptionHelp(std::span<const OptionRule> options, std::size_t docColumn);

/// The two lines a program writes to standard error for a usage error:
/// "PROGRAM: MESSAGE" and "Try 'PROGRAM --help' for more information.".
std::string UsageErrorText(std::string_view program, std::string_view message);

}  // namespace vardel::cli
