#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/curses_terminal.h"
#include "dialogue/program_main.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  OccupyClosedStandardDescriptors();
  return vardel::ProgramMain(argc, argv, {.openTerminal = vardel::CursesTerminal::Open});
}
