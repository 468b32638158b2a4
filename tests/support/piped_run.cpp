#include "support/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace vardel::testing {
namespace {

[[noreturn]] void StartChild(int in[2], int out[2], int err[2],
                             const std::filesystem::path& directory, const Environment& environment,
                             const char* program, char* const* arguments) {
  dup2(in[0], STDIN_FILENO);
  dup2(out[1], STDOUT_FILENO);
  dup2(err[1], STDERR_FILENO);
  for (int* fds : {in, out, err}) {
    close(fds[0]);
    close(fds[1]);
  }
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  if (chdir(directory.c_str()) != 0) _exit(126);
  execvp(program, arguments);
  _exit(127);
}

}  // namespace

PipedProcess::PipedProcess(const std::filesystem::path& directory, const Environment& environment,
                           const Command& command) {
  // The argument list is made before the fork: the child only execs.
  const Command line = command.empty() ? Command{"vardel"} : command;
  std::vector<char*> arguments;
  for (const std::string& argument : line) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const char* program = command.empty() ? VARDEL_BINARY : line[0].c_str();
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) StartChild(in, out, err, directory, environment, program, arguments.data());
  close(in[0]);
  close(out[1]);
  close(err[1]);
  input_ = in[1];
  output_ = out[0];
  errors_ = err[0];
  fcntl(input_, F_SETFL, O_NONBLOCK);
}

PipedProcess::~PipedProcess() {
  if (pid_ > 0) Finish();
}

void PipedProcess::Write(std::string_view text) {
  pendingInput_ += text;
  Pump(0);
}

void PipedProcess::CloseInput() {
  while (!pendingInput_.empty() && input_ >= 0 && Pump(100)) {
  }
  if (input_ >= 0) close(input_);
  input_ = -1;
}

// One round of moving data: input out, output and errors in. False when
// nothing more can happen (both outputs closed) or the wait timed out.
bool PipedProcess::Pump(int timeoutMs) {
  pollfd fds[3] = {{output_, POLLIN, 0},
                   {errors_, POLLIN, 0},
                   {input_, static_cast<short>(pendingInput_.empty() ? 0 : POLLOUT), 0}};
  if (output_ < 0 && errors_ < 0) return false;
  if (poll(fds, 3, timeoutMs) <= 0) return false;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    if (!fds[i].revents) continue;
    ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
    if (got > 0) {
      (i == 0 ? result_.output : result_.errors).append(buffer, static_cast<std::size_t>(got));
    } else {
      close(fds[i].fd);
      (i == 0 ? output_ : errors_) = -1;
    }
  }
  if (input_ >= 0 && (fds[2].revents & (POLLOUT | POLLERR))) {
    ssize_t written = write(input_, pendingInput_.data(), pendingInput_.size());
    if (written > 0) {
      pendingInput_.erase(0, static_cast<std::size_t>(written));
    } else if (errno != EAGAIN) {
      pendingInput_.clear();  // the program has closed its input
    }
  }
  return true;
}

bool PipedProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (result_.output.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!Pump(20) && output_ < 0) return result_.output.find(text) != std::string::npos;
  }
  return true;
}

void PipedProcess::Signal(int signal) { kill(pid_, signal); }

PipedResult PipedProcess::Finish(std::chrono::seconds deadline) {
  CloseInput();
  auto end = std::chrono::steady_clock::now() + deadline;
  while ((output_ >= 0 || errors_ >= 0) && std::chrono::steady_clock::now() < end) Pump(100);
  int status = 0;
  pid_t reaped = 0;
  for (int tries = 0; tries < 2000 && (reaped = waitpid(pid_, &status, WNOHANG)) == 0; ++tries)
    usleep(5000);
  if (reaped == 0) {  // still running: it hangs
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  for (int* fd : {&output_, &errors_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  pid_ = -1;
  result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result_;
}

PipedResult RunPiped(const std::string& input, const std::filesystem::path& directory,
                     const Environment& environment, const Command& command,
                     std::chrono::seconds deadline) {
  PipedProcess process(directory, environment, command);
  process.Write(input);
  return process.Finish(deadline);
}

std::string Lines(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& answer : answers) text += answer + "\n";
  return text;
}

}  // namespace vardel::testing
