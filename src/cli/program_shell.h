#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/program_answer.h"

namespace vardel::cli {

/// An error of a program's own that ends its run: the message, which the
/// shell puts after the program's name, and the status.
struct ProgramFailure {
  std::string message;
  ExitStatus status = ExitStatus::kFailed;
};

/// A mistake of the command line met after it was parsed (an option that
/// the input does not allow): answered as a usage error, status 2.
class UsageProblem final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What happens to SIGINT, SIGTERM and SIGHUP during a run.
enum class Signals : std::uint8_t {
  kDefault,  // they end the process (the outputs' temporary files removed)
  kChecked,  // they are noted and acted on where the run checks (BreakCheck)
};

/// A batch program as the shell runs it.
template <class Options>
struct Program {
  ProgramTexts texts;
  Signals signals = Signals::kDefault;
  ExitStatus (*run)(const Options&) = nullptr;
  /// The program's own errors: called inside a handler, it rethrows the
  /// exception (`throw;`) and says how the run ends on the ones it knows;
  /// none for the others. May be null.
  std::optional<ProgramFailure> (*ownErrors)(const Options&) = nullptr;
  /// What goes before the shell's own messages ("out of memory"), such as
  /// the event file's name. May be null.
  std::string (*context)(const Options&) = nullptr;
};

/// The ownErrors of a program whose own errors are of one type, each ending
/// the run with its message and status 1.
template <class Error, class Options>
std::optional<ProgramFailure> ErrorsOfType(const Options&) {
  try {
    throw;
  } catch (const Error& error) {
    return ProgramFailure{error.what()};
  } catch (...) {
    return std::nullopt;
  }
}

/// Standard descriptors that the caller closed are taken by /dev/null, read
/// only, so that no file the program opens becomes its input or output: the
/// input is at its end, and writes fail as on a closed descriptor.
void OccupyClosedStandardDescriptors();

/// Signals::kChecked: the handlers that note SIGINT, SIGTERM and SIGHUP
/// for BreakCheck (and ignore SIGPIPE).
void InstallCheckedSignals();

/// Ends the process by `signal`, as a shell expects of a program that a
/// signal ended, after what the run began has been removed.
[[noreturn]] void EndBySignal(int signal);

/// Runs `run`, and turns what it throws into a message on standard error
/// (after "PROGRAM: ") and a status: a UsageProblem as a usage error, the
/// program's own errors (`ownErrors`), then an output that failed, "out of memory", a signal
/// acted on (the process ends by it) and any other fault as an internal
/// error. `context` goes before the shell's own messages.
int RunGuarded(const ProgramTexts& texts, const std::function<ExitStatus()>& run,
               const std::function<std::optional<ProgramFailure>()>& ownErrors,
               const std::string& context);

/// The one entry of the batch programs, after the command line was read:
/// the closed standard descriptors occupied, --help, --version and a usage
/// error answered, the signals set up and the run guarded (RunGuarded).
template <class Options>
int Main(const std::variant<Options, Special, UsageError>& parsed,
         const Program<Options>& program) {
  OccupyClosedStandardDescriptors();
  if (const std::optional<int> answered = AnswerCommandLine(parsed, program.texts)) {
    return *answered;
  }
  const Options& options = std::get<Options>(parsed);
  if (program.signals == Signals::kChecked) InstallCheckedSignals();
  return RunGuarded(
      program.texts, [&] { return program.run(options); },
      [&]() -> std::optional<ProgramFailure> {
        if (program.ownErrors == nullptr) return std::nullopt;
        return program.ownErrors(options);
      },
      program.context ? program.context(options) : std::string());
}

}  // namespace vardel::cli
