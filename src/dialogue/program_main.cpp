#include "dialogue/program_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/stream_backend.h"
#include "dialogue/command_line.h"
#include "dialogue/program_frame.h"
#include "dialogue/program_run.h"
#include "dialogue/run_end.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

constexpr int kOutputFailed = 1;
constexpr int kUsageFailed = 2;

constexpr std::string_view kUsage =
    "Usage: vardel\n"
    "An interactive program for a kinematic wave model of debris flows.\n"
    "It asks its questions on an 80 x 25 terminal screen, or reads one answer\n"
    "per line when its input or output is not a terminal.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "An option may be shortened while it stays unambiguous; the program takes\n"
    "no other arguments.\n"
    "\n"
    "Environment: VARDEL_PRINTER names the device or file that stands for the\n"
    "printer (default /dev/lp0).\n";

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The status of a run whose output may have been lost: a lost output is said
// on standard error, and a run that would have ended well ends with 1.
int CheckedStatus(int status, int outputError) {
  if (outputError == 0) return status;
  std::fprintf(stderr, "vardel: write error: %s\n", std::strerror(outputError));
  return status == 0 ? kOutputFailed : status;
}

std::unique_ptr<ConsoleBackend> OpenConsoleBackend(const ProgramStreams& streams) {
  // The full screen only on the standard descriptors; the opener itself
  // declines unless both are a terminal that ncurses knows.
  if (streams.openTerminal && streams.input == STDIN_FILENO && streams.output == STDOUT_FILENO) {
    if (std::unique_ptr<ConsoleBackend> terminal = streams.openTerminal()) return terminal;
  }
  return std::make_unique<StreamBackend>(streams.input, streams.output);
}

int Run(const ProgramStreams& streams) {
  InstallSignalHandlers();
  std::unique_ptr<ConsoleBackend> backend = OpenConsoleBackend(streams);
  Console console(*backend);
  ChannelTable channels(PrinterSettings::FromEnvironment());
  ErrorState errors;
  ProgramRun run{console, channels, errors};
  RunOutcome outcome = RunToEnd(console, *backend, channels, [&] { RunProgram(run); });
  backend->Finish(console.screen());
  WriteHeldMessages(outcome);
  return CheckedStatus(outcome.status, backend->OutputError());
}

}  // namespace

int ProgramMain(int argc, const char* const* argv, const ProgramStreams& streams) {
  CommandLine commandLine = ReadCommandLine(argc, argv);
  switch (commandLine.action) {
    case CommandLine::Action::kHelp:
      return CheckedStatus(0, WriteAll(streams.output, kUsage));
    case CommandLine::Action::kVersion:
      return CheckedStatus(0, WriteAll(streams.output, "vardel " VARDEL_VERSION "\n"));
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "vardel: %s\nTry 'vardel --help' for more information.\n",
                   commandLine.error.c_str());
      return kUsageFailed;
    case CommandLine::Action::kRun:
      break;
  }
  return Run(streams);
}

}  // namespace vardel
