#include "cli/program_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

#include "cli/output_set.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "errors/program_end.h"

namespace vardel::cli {
namespace {

// What the exception being handled ends the run with, where it is not the
// program's own error.
ProgramFailure ShellFailure() {
  try {
    throw;
  } catch (const OutputError& error) {
    return {error.what()};
  } catch (const std::bad_alloc&) {
    return {"out of memory"};
  } catch (const BasicError& error) {
    // Every step of the model is caught where it runs; this is a fault of
    // the program.
    return {"internal error: " + std::string(ErrorText(error.code))};
  } catch (const std::exception& fault) {
    return {std::string("internal error: ") + fault.what()};
  } catch (...) {
    return {"internal error"};
  }
}

}  // namespace

void OccupyClosedStandardDescriptors() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// A batch program started with a signal ignored (nohup, a script's trap)
// keeps it ignored.
void InstallCheckedSignals() { InstallSignalHandlers(IgnoredSignals::kStayIgnored); }

void EndBySignal(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  raise(signal);
  _exit(128 + signal);
}

int RunGuarded(const ProgramTexts& texts, const std::function<ExitStatus()>& run,
               const std::function<std::optional<ProgramFailure>()>& ownErrors,
               const std::string& context) {
  try {
    return StatusCode(run());
  } catch (const BreakRequest&) {
    EndBySignal(SIGINT);
  } catch (const TerminationRequest& request) {
    EndBySignal(request.signal);
  } catch (const UsageProblem& problem) {
    return AnswerUsageError({problem.what()}, texts);
  } catch (...) {
    std::optional<ProgramFailure> failure = ownErrors();
    if (!failure) {
      failure = ShellFailure();
      failure->message = context + failure->message;
    }
    Complain(texts.name, failure->message);
    return StatusCode(failure->status);
  }
}

}  // namespace vardel::cli
