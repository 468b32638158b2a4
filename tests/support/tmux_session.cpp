#include "support/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/pane_styles.h"
#include "support/shell_quote.h"

extern char** environ;

namespace vardel::testing {
namespace {

constexpr std::chrono::milliseconds kPollInterval{10};
constexpr const char* kStartChannel = "vardel-start";
constexpr const char* kDoneChannel = "vardel-done";

using Clock = std::chrono::steady_clock;

// The environment for tmux itself: without TMUX, so that a test run inside a
// tmux session does not talk to that one.
std::vector<char*> TmuxEnvironment() {
  std::vector<char*> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "TMUX=", 5) != 0 && std::strncmp(*variable, "TMUX_PANE=", 10) != 0)
      variables.push_back(*variable);
  }
  variables.push_back(nullptr);
  return variables;
}

struct Spawned {
  pid_t pid = -1;
  int output = -1;  // read end of the child's standard output, or -1
};

// Starts a program with its standard output on a pipe (when `capture`) and
// its errors appended to `errorLog`.
Spawned Spawn(const std::vector<std::string>& arguments, bool capture,
              const std::string& errorLog) {
  int pipeEnds[2] = {-1, -1};
  if (capture && pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> environment = TmuxEnvironment();
  Spawned spawned;
  int failed =
      posix_spawnp(&spawned.pid, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (capture) close(pipeEnds[1]);
  if (failed != 0) {
    if (capture) close(pipeEnds[0]);
    throw std::runtime_error("cannot run " + arguments[0] + ": " + std::strerror(failed));
  }
  spawned.output = capture ? pipeEnds[0] : -1;
  return spawned;
}

int WaitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Counts bells outside operating-system commands (ESC ] ... BEL), which end
// with the same byte.
int CountBells(std::string_view output) {
  int bells = 0;
  bool inCommand = false;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (!inCommand && output[i] == '\033' && i + 1 < output.size() && output[i + 1] == ']') {
      inCommand = true;
    } else if (output[i] == '\a') {
      if (!inCommand) ++bells;
      inCommand = false;
    } else if (inCommand && output[i] == '\033' && i + 1 < output.size() && output[i + 1] == '\\') {
      inCommand = false;
    }
  }
  return bells;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CursorPosition& position) {
  return out << "row " << position.row << ", column " << position.column;
}

bool TmuxSession::Available() {
  static const bool available = [] {
    try {
      Spawned spawned = Spawn({"tmux", "-V"}, false, "/dev/null");
      return WaitStatus(spawned.pid) == 0;
    } catch (const std::runtime_error&) {
      return false;
    }
  }();
  return available;
}

TmuxSession::TmuxSession(TmuxOptions options) : columns_(options.columns), rows_(options.rows) {
  socket_ = (directory_.path() / "socket").string();
  workingDirectory_ =
      options.workingDirectory.empty() ? directory_.path() / "work" : options.workingDirectory;
  std::filesystem::create_directories(workingDirectory_);
  const std::string script = WriteScript(options);
  target_ = "vardel:0.0";
  // The options come before the pane exists, in the command that creates it.
  Tmux({"-f",
        "/dev/null",
        "set-option",
        "-g",
        "default-terminal",
        "tmux-256color",
        ";",
        "set-option",
        "-g",
        "remain-on-exit",
        "on",
        ";",
        "set-option",
        "-g",
        "status",
        "off",
        ";",
        "new-session",
        "-d",
        "-s",
        "vardel",
        "-x",
        std::to_string(columns_),
        "-y",
        std::to_string(rows_),
        "sh " + ShellQuote(script)});
  // The command waits for the start signal, so that all of its output reaches the log.
  Tmux({"pipe-pane", "-t", target_,
        "cat >> " + ShellQuote((directory_.path() / "output.log").string())});
  panePid_ =
      std::atoi(FirstLine(Tmux({"display-message", "-p", "-t", target_, "#{pane_pid}"})).c_str());
  Tmux({"wait-for", "-S", kStartChannel});
}

TmuxSession::~TmuxSession() {
  // Whatever still runs in the pane (a program a failed test left waiting, or
  // one that the sanitizers' leak check keeps at its exit after a hang-up)
  // must not outlive the test and load the machine: the pane's shells and the
  // program share one process group.
  if (panePid_ > 1) kill(-panePid_, SIGKILL);
  try {
    Tmux({"kill-server"});
  } catch (const std::runtime_error&) {
  }
}

std::string TmuxSession::WriteScript(const TmuxOptions& options) const {
  const std::string tmux = "tmux -S " + ShellQuote(socket_);
  const std::string session = ShellQuote(directory_.path().string());
  std::string exports = "export LC_ALL=C.UTF-8";
  for (const auto& [name, value] : options.environment)
    exports += " " + name + "=" + ShellQuote(value);
  std::ofstream script(directory_.path() / "run.sh");
  // The shells outlive a Ctrl+C meant for the command (a trap is reset in the
  // programs they start), so the status is the command's own. The outer one
  // stays in the pane afterwards, so that tmux writes no "Pane is dead" line
  // over the command's last screen.
  script << "trap true INT\n"
         << tmux << " wait-for " << kStartChannel << "\n"
         << "stty -g > " << session << "/modes.before\n"
         << "cd " << ShellQuote(workingDirectory_.string()) << " || exit 99\n"
         << exports << "\n"
         << "(\ntrap true INT\n"
         << (options.command.empty() ? ShellQuote(VARDEL_BINARY) : options.command) << "\n)\n"
         << "echo $? > " << session << "/status.part && mv " << session << "/status.part "
         << session << "/status\n"
         << "stty -g > " << session << "/modes.after\n"
         << tmux << " wait-for -S " << kDoneChannel << "\n"
         << "exec sleep 100000\n";
  return (directory_.path() / "run.sh").string();
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  Spawned spawned = Spawn(arguments, true, (directory_.path() / "tmux-errors.log").string());
  std::string output = ReadAll(spawned.output);
  if (WaitStatus(spawned.pid) != 0)
    throw std::runtime_error("tmux " + arguments[3] +
                             " failed: " + ReadSessionFile("tmux-errors.log"));
  return output;
}

std::string TmuxSession::ReadSessionFile(std::string_view name) const {
  return directory_.Read(name);
}

void TmuxSession::Type(std::string_view text) {
  if (!text.empty()) Tmux({"send-keys", "-t", target_, "-l", "--", std::string(text)});
}

void TmuxSession::TypeLine(std::string_view text) {
  Type(text);
  Press("Enter");
}

void TmuxSession::Press(std::string_view key, int times) {
  Tmux({"send-keys", "-t", target_, "-N", std::to_string(times), "--", std::string(key)});
}

void TmuxSession::ClosePane() { Tmux({"kill-pane", "-t", target_}); }

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", target_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
  columns_ = columns;
  rows_ = rows;
}

std::vector<std::string> TmuxSession::Screen() const {
  std::vector<std::string> rows = SplitLines(Tmux({"capture-pane", "-p", "-N", "-t", target_}));
  rows.resize(static_cast<std::size_t>(rows_));
  // The pane holds no blanks where nothing was drawn: pad as a text screen would.
  for (std::string& row : rows) {
    std::size_t width = 0;
    for (unsigned char ch : row) width += (ch & 0xC0) != 0x80;
    if (width < static_cast<std::size_t>(columns_))
      row.append(static_cast<std::size_t>(columns_) - width, ' ');
  }
  return rows;
}

std::string TmuxSession::Row(int row) const {
  return Screen().at(static_cast<std::size_t>(row - 1));
}

std::vector<std::string> TmuxSession::ScreenWithAttributes() const {
  return SplitLines(Tmux({"capture-pane", "-p", "-e", "-N", "-t", target_}));
}

std::vector<std::vector<CellStyle>> TmuxSession::Styles() const {
  std::vector<std::vector<CellStyle>> styles =
      ParsePaneStyles(Tmux({"capture-pane", "-p", "-e", "-N", "-t", target_}), columns_);
  styles.resize(static_cast<std::size_t>(rows_),
                std::vector<CellStyle>(static_cast<std::size_t>(columns_)));
  return styles;
}

CursorPosition TmuxSession::Cursor() const {
  std::string text = Tmux({"display-message", "-p", "-t", target_, "#{cursor_x},#{cursor_y}"});
  int x = std::atoi(text.c_str());
  int y = std::atoi(text.c_str() + text.find(',') + 1);
  return {y + 1, x + 1};
}

bool TmuxSession::BellFlag() const {
  return Tmux({"display-message", "-p", "-t", target_, "#{window_bell_flag}"}).starts_with("1");
}

int TmuxSession::BellCount() const { return CountBells(RawOutput()); }

std::string TmuxSession::RawOutput() const { return ReadSessionFile("output.log"); }

template <typename Ready>
::testing::AssertionResult TmuxSession::WaitUntil(Ready ready, std::chrono::milliseconds deadline,
                                                  std::string_view what) const {
  const Clock::time_point end = Clock::now() + deadline;
  for (;;) {
    if (ready()) return ::testing::AssertionSuccess();
    if (Clock::now() >= end) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionFailure()
         << "after " << deadline.count() << " ms, still waiting for " << what << "\n"
         << Dump();
}

::testing::AssertionResult TmuxSession::WaitForText(std::string_view text,
                                                    std::chrono::milliseconds deadline) const {
  return WaitUntil(
      [&] {
        for (const std::string& row : Screen())
          if (row.find(text) != std::string::npos) return true;
        return false;
      },
      deadline, "\"" + std::string(text) + "\"");
}

::testing::AssertionResult TmuxSession::WaitForRow(int row, std::string_view text,
                                                   std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return TrimRight(Row(row)) == TrimRight(text); }, deadline,
                   "row " + std::to_string(row) + " to read \"" + std::string(text) + "\"");
}

::testing::AssertionResult TmuxSession::WaitForCursor(CursorPosition position,
                                                      std::chrono::milliseconds deadline) const {
  std::ostringstream what;
  what << "the cursor at " << position;
  return WaitUntil([&] { return Cursor() == position; }, deadline, what.str());
}

::testing::AssertionResult TmuxSession::WaitForBells(int count,
                                                     std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return BellCount() >= count; }, deadline,
                   std::to_string(count) + " bells (" + std::to_string(BellCount()) + " so far)");
}

::testing::AssertionResult TmuxSession::WaitForScreen(const std::vector<std::string>& rows,
                                                      std::chrono::milliseconds deadline) const {
  return WaitUntil([&] { return Screen() == rows; }, deadline, "the screen as it stood before");
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds deadline) {
  if (exitStatus_) return exitStatus_;
  // wait-for remembers a signal sent before it started waiting.
  Spawned waiter = Spawn({"tmux", "-S", socket_, "wait-for", kDoneChannel}, false,
                         (directory_.path() / "tmux-errors.log").string());
  const Clock::time_point end = Clock::now() + deadline;
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(waiter.pid, &status, WNOHANG)) == 0 && Clock::now() < end)
    std::this_thread::sleep_for(kPollInterval);
  if (done == 0) {
    kill(waiter.pid, SIGKILL);
    WaitStatus(waiter.pid);
    return std::nullopt;
  }
  std::string text = ReadSessionFile("status");
  if (text.empty()) return std::nullopt;
  exitStatus_ = std::atoi(text.c_str());
  return exitStatus_;
}

std::optional<int> TmuxSession::PressUntilExit(std::string_view key,
                                               std::chrono::milliseconds deadline) {
  // The status file tells of the end without a tmux client per look, which
  // a loaded machine can make slow to start.
  const Clock::time_point end = Clock::now() + deadline;
  while (Clock::now() < end) {
    Press(key);
    const Clock::time_point next = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < next && ReadSessionFile("status").empty())
      std::this_thread::sleep_for(kPollInterval);
    if (!ReadSessionFile("status").empty()) return WaitForExit(deadline);
  }
  return std::nullopt;
}

std::string TmuxSession::PaneTty() const {
  return FirstLine(Tmux({"display-message", "-p", "-t", target_, "#{pane_tty}"}));
}

std::string TmuxSession::ModesBefore() const { return FirstLine(ReadSessionFile("modes.before")); }

std::string TmuxSession::ModesAfter() const { return FirstLine(ReadSessionFile("modes.after")); }

std::string TmuxSession::Dump() const {
  std::ostringstream out;
  try {
    std::vector<std::string> rows = Screen();
    for (std::size_t i = 0; i < rows.size(); ++i)
      out << (i + 1 < 10 ? " " : "") << i + 1 << "|" << rows[i] << "|\n";
    out << "cursor at " << Cursor() << "\n";
  } catch (const std::runtime_error& error) {
    out << "(no pane: " << error.what() << ")\n";
  }
  return out.str();
}

}  // namespace vardel::testing
