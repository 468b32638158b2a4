#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "console/console.h"
#include "console/curses_terminal.h"
#include "console/stream_backend.h"
#include "dialogue/program_frame.h"
#include "dialogue/program_run.h"
#include "dialogue/run_end.h"
#include "errors/error_state.h"
#include "errors/interruption.h"
#include "textio/channel_table.h"

namespace {

constexpr const char* kUsage =
    "Usage: vardel\n"
    "An interactive program for a kinematic wave model of debris flows.\n"
    "It asks its questions on an 80 x 25 terminal screen, or reads one answer\n"
    "per line when its input or output is not a terminal.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Environment: VARDEL_PRINTER names the device or file that stands for the\n"
    "printer (default /dev/lp0).\n";

// --help and --version answer as Linux programs do; the program takes no other
// arguments and ignores any it is given.
bool AnswerOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vardel %s\n", VARDEL_VERSION);
      return true;
    }
  }
  return false;
}

// A standard descriptor closed by the caller would be the next one the
// program opens (the signal pipe, a file of the dialogue) and be read or
// written as the console. /dev/null takes its place: read-only, so that the
// input is at its end and writes to the output fail as on a closed one.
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

std::unique_ptr<vardel::ConsoleBackend> OpenConsoleBackend() {
  // The full screen only when both ends are a terminal that ncurses knows
  // (Open looks).
  if (auto terminal = vardel::CursesTerminal::Open()) return terminal;
  return std::make_unique<vardel::StreamBackend>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
  OccupyClosedStandardDescriptors();
  if (AnswerOption(argc, argv)) return 0;
  vardel::InstallSignalHandlers();
  std::unique_ptr<vardel::ConsoleBackend> backend = OpenConsoleBackend();
  vardel::Console console(*backend);
  vardel::ChannelTable channels(vardel::PrinterSettings::FromEnvironment());
  vardel::ErrorState errors;
  vardel::ProgramRun run{console, channels, errors};
  vardel::RunOutcome outcome =
      vardel::RunToEnd(console, *backend, channels, [&] { vardel::RunProgram(run); });
  backend->Finish(console.screen());
  vardel::WriteHeldMessages(outcome);
  return outcome.status;
}
