#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/exit_status.h"
#include "cli/options.h"

namespace vardel::cli {

/// How a program names itself in its messages, and what --help and
/// --version answer.
struct ProgramTexts {
  std::string_view name;
  std::string_view usage;    // the text of --help
  std::string_view version;  // "NAME VERSION"
};

/// The exit status of a command line that cannot be run.
inline constexpr int kUsageStatus = StatusCode(ExitStatus::kUsage);
/// The exit status when standard output cannot be written.
inline constexpr int kOutputFailedStatus = StatusCode(ExitStatus::kFailed);

/// "PROGRAM: MESSAGE" on standard error.
void Complain(std::string_view program, std::string_view message);

/// All of the text to standard output; false, after "PROGRAM: write error:
/// ..." on standard error, when it cannot be written.
bool WriteStandardOutput(std::string_view program, std::string_view text);

/// The answer to --help or --version on standard output: 0, or 1 when it
/// cannot be written.
int AnswerSpecial(Special special, const ProgramTexts& texts);

/// The usage error's two lines on standard error: status 2.
int AnswerUsageError(const UsageError& error, const ProgramTexts& texts);

/// For a command line that asks for --help or --version, or holds a
/// mistake: the answer written and the exit status. None for one to run.
template <class Options>
std::optional<int> AnswerCommandLine(const std::variant<Options, Special, UsageError>& parsed,
                                     const ProgramTexts& texts) {
  if (const auto* special = std::get_if<Special>(&parsed)) return AnswerSpecial(*special, texts);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return AnswerUsageError(*error, texts);
  return std::nullopt;
}

}  // namespace vardel::cli
