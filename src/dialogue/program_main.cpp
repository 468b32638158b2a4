#include "dialogue/program_main.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "cli/exit_status.h"
#include "cli/options.h"
#include "console/console.h"
#include "console/stream_backend.h"
#include "dialogue/program_frame.h"
#include "dialogue/program_run.h"
#include "dialogue/run_end.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "textio/channel_table.h"
#include "textio/visible_text.h"
#include "textio/write_all.h"

namespace vardel {
namespace {

constexpr int kOutputFailed = cli::StatusCode(cli::ExitStatus::kFailed);
constexpr int kUsageFailed = cli::StatusCode(cli::ExitStatus::kUsage);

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
    "printer (default: the print spooler lp where PATH has one, else /dev/lp0).\n";

constexpr std::array kOptions = {cli::kHelpOption, cli::kVersionOption};

// The program takes no operands: the first is an extra one.
cli::ParseResult ReadCommandLine(int argc, const char* const* argv) {
  cli::ParseResult parsed = cli::ParseArguments(kOptions, argc, argv);
  const auto* arguments = std::get_if<cli::Arguments>(&parsed);
  if (arguments != nullptr && !arguments->operands.empty()) {
    return cli::UsageError{"extra operand '" + VisibleText(arguments->operands.front()) + "'"};
  }
  return parsed;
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
  const cli::ParseResult parsed = ReadCommandLine(argc, argv);
  if (const auto* special = std::get_if<cli::Special>(&parsed)) {
    return CheckedStatus(
        0, WriteAll(streams.output,
                    *special == cli::Special::kHelp ? kUsage : "vardel " VARDEL_VERSION "\n"));
  }
  if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
    std::fputs(cli::UsageErrorText("vardel", error->message).c_str(), stderr);
    return kUsageFailed;
  }
  return Run(streams);
}

}  // namespace vardel
