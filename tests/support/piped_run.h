#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardel::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

/// What a run of the built program through pipes gave.
struct PipedResult {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, or 128 + the signal that ended it
};

/// A program and its arguments; the program is looked up on PATH when its
/// name has no "/".
using Command = std::vector<std::string>;

/// The built program (or `command`) running with pipes for its standard
/// input, output and error, in `directory`, with `environment` added to the
/// test's own.
class PipedProcess {
 public:
  PipedProcess(const std::filesystem::path& directory, const Environment& environment = {},
               const Command& command = {});
  ~PipedProcess();
  PipedProcess(const PipedProcess&) = delete;
  PipedProcess& operator=(const PipedProcess&) = delete;

  /// Writes to the program's input (it is never blocked by a full pipe).
  void Write(std::string_view text);
  /// Closes the program's input: it sees the end of its input.
  void CloseInput();
  /// Reads the program's output until it holds `text`; false at the deadline
  /// or when the program has closed its output first.
  bool WaitForOutput(std::string_view text,
                     std::chrono::milliseconds deadline = std::chrono::seconds(10));
  void Signal(int signal);
  pid_t pid() const { return pid_; }
  /// Closes the input, collects the rest of the output and waits for the end
  /// (a program still running after `deadline`, and 10 s more, is killed).
  PipedResult Finish(std::chrono::seconds deadline = std::chrono::seconds(10));

 private:
  bool Pump(int timeoutMs);

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, errors_ = -1;
  std::string pendingInput_;
  PipedResult result_;
};

/// Runs the program (or `command`) with `input` on its standard input, then
/// the input's end; `deadline` as for Finish.
PipedResult RunPiped(const std::string& input, const std::filesystem::path& directory,
                     const Environment& environment = {}, const Command& command = {},
                     std::chrono::seconds deadline = std::chrono::seconds(10));

/// The answers of a scripted run, one per line, joined with LF.
std::string Lines(const std::vector<std::string>& answers);

}  // namespace vardel::testing
