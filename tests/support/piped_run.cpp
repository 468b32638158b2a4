#include "support/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace vardel::testing {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

[[noreturn]] void StartChild(int in[2], int out[2], int err[2], const std::filesystem::path& directory,
                             const std::vector<std::pair<std::string, std::string>>& environment) {
  dup2(in[0], STDIN_FILENO);
  dup2(out[1], STDOUT_FILENO);
  dup2(err[1], STDERR_FILENO);
  for (int* fds : {in, out, err}) {
    close(fds[0]);
    close(fds[1]);
  }
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  if (chdir(directory.c_str()) != 0) _exit(126);
  execl(VARDEL_BINARY, "vardel", static_cast<char*>(nullptr));
  _exit(127);
}

// Feeds the input and collects both outputs without letting any pipe fill up.
void Exchange(int input, int output, int errors, std::string rest, PipedResult& result) {
  fcntl(input, F_SETFL, O_NONBLOCK);
  bool outputOpen = true, errorsOpen = true;
  if (rest.empty()) {
    close(input);
    input = -1;
  }
  while (outputOpen || errorsOpen) {
    pollfd fds[3] = {{output, POLLIN, 0}, {errors, POLLIN, 0}, {input, POLLOUT, 0}};
    if (poll(fds, input >= 0 ? 3 : 2, 20000) <= 0) break;  // a hung program ends the test
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (!fds[i].revents) continue;
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? result.output : result.errors).append(buffer, static_cast<std::size_t>(got));
      } else {
        (i == 0 ? outputOpen : errorsOpen) = false;
      }
    }
    if (input >= 0 && fds[2].revents) {
      ssize_t written = write(input, rest.data(), rest.size());
      if (written > 0) rest.erase(0, static_cast<std::size_t>(written));
      if (rest.empty() || (written < 0 && errno != EAGAIN)) {
        close(input);
        input = -1;
      }
    }
  }
  if (input >= 0) close(input);
}

}  // namespace

PipedResult RunPiped(const std::string& input, const std::filesystem::path& directory,
                     const std::vector<std::pair<std::string, std::string>>& environment) {
  int in[2], out[2], err[2];
  Check(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
  pid_t child = fork();
  Check(child >= 0, "fork");
  if (child == 0) StartChild(in, out, err, directory, environment);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  PipedResult result;
  Exchange(in[1], out[0], err[0], input, result);
  close(out[0]);
  close(err[0]);
  int status = 0;
  pid_t reaped = 0;
  for (int tries = 0; tries < 2000 && (reaped = waitpid(child, &status, WNOHANG)) == 0; ++tries)
    usleep(5000);
  if (reaped == 0) {  // still running after 10 s: it hangs
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string Lines(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& answer : answers) text += answer + "\n";
  return text;
}

}  // namespace vardel::testing
