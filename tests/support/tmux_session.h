#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_directory.h"

namespace vardel::testing {

// Drives a program in a real terminal: a tmux pane of its own private tmux
// server. Typical use in an end-to-end test:
//
//   if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
//   TmuxSession tmux;                        // the built program, 80 x 25
//   ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
//   tmux.Press("Enter");
//   tmux.TypeLine("2");                      // "2", then Enter
//   ASSERT_TRUE(tmux.WaitForRow(12, "                ALL DONE."));
//   EXPECT_EQ(tmux.WaitForExit(), 0);
//
// Rows and columns count from 1, as on the program's screen. Every Wait*
// polls the pane every 10 ms up to its deadline and, when it fails, returns
// an assertion failure that shows the pane; nothing sleeps a fixed time.
// After sending Escape, wait for the screen to change before typing a key
// that could continue an escape sequence.

// Generous, since only a failing wait runs to it: a loaded machine (CI on two
// cores, the sanitizers) can take seconds to start a tmux client.
inline constexpr std::chrono::milliseconds kDefaultDeadline{15000};

struct TmuxOptions {
  /// Shell command run in the pane; empty runs the built program.
  std::string command;
  /// Where the command starts; empty gives a fresh directory of the session's own.
  std::filesystem::path workingDirectory;
  /// Variables set for the command (after LC_ALL=C.UTF-8, which they may
  /// override; TERM=... replaces the pane's tmux-256color).
  std::vector<std::pair<std::string, std::string>> environment;
  int columns = 80;
  int rows = 25;

  // Chained setters: TmuxOptions().Command("...").Size(70, 20).
  TmuxOptions& Command(std::string text) {
    command = std::move(text);
    return *this;
  }
  TmuxOptions& WorkingDirectory(std::filesystem::path path) {
    workingDirectory = std::move(path);
    return *this;
  }
  TmuxOptions& Environment(std::string name, std::string value) {
    environment.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  TmuxOptions& Size(int columnCount, int rowCount) {
    columns = columnCount;
    rows = rowCount;
    return *this;
  }
};

/// A cell's look as the pane holds it. Colours are terminal colour numbers
/// (0..255), -1 for the terminal's own colour.
struct CellStyle {
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  int foreground = -1;
  int background = -1;
  /// Dark text on a light background, by attribute or by colours.
  bool LooksReversed() const { return reverse || (foreground == 0 && background == 7); }
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct CursorPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};
std::ostream& operator<<(std::ostream& out, const CursorPosition& position);

class TmuxSession {
 public:
  /// True when the tmux program can be run.
  static bool Available();

  /// Starts the server, the pane and the command in it; throws
  /// std::runtime_error when tmux refuses.
  explicit TmuxSession(TmuxOptions options = {});
  /// Kills the server (and the command if it still runs) and removes the
  /// session's files.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// Types the text literally, character by character.
  void Type(std::string_view text);
  /// Types the text, then Enter.
  void TypeLine(std::string_view text);
  /// Presses a named key, tmux-style: Enter, Escape, Tab, BSpace, C-c, Left,
  /// C-Left, Home, End, IC, DC, PPage, NPage, F1..F12; `times` presses.
  void Press(std::string_view key, int times = 1);
  /// Closes the pane's terminal under the command, as closing a terminal
  /// window does (the command gets SIGHUP; the pane is gone afterwards).
  void ClosePane();
  /// Resizes the pane (the program gets SIGWINCH).
  void Resize(int columns, int rows);

  /// The pane's rows, each padded with blanks to the pane's width.
  std::vector<std::string> Screen() const;
  /// One row of Screen().
  std::string Row(int row) const;
  /// The pane's rows with their attributes as escape sequences (capture -e).
  std::vector<std::string> ScreenWithAttributes() const;
  /// The look of every cell: [row - 1][column - 1].
  std::vector<std::vector<CellStyle>> Styles() const;
  CursorPosition Cursor() const;
  /// True once the program has rung the bell (tmux's window bell flag).
  bool BellFlag() const;
  /// The bells in the program's output so far.
  int BellCount() const;
  /// Everything the program has written to the terminal so far.
  std::string RawOutput() const;

  /// Waits until some row contains the text.
  ::testing::AssertionResult WaitForText(
      std::string_view text, std::chrono::milliseconds deadline = kDefaultDeadline) const;
  /// Waits until the row reads the text (trailing blanks of both ignored).
  ::testing::AssertionResult WaitForRow(
      int row, std::string_view text, std::chrono::milliseconds deadline = kDefaultDeadline) const;
  ::testing::AssertionResult WaitForCursor(
      CursorPosition position, std::chrono::milliseconds deadline = kDefaultDeadline) const;
  /// Waits until the output holds at least `count` bells.
  ::testing::AssertionResult WaitForBells(
      int count, std::chrono::milliseconds deadline = kDefaultDeadline) const;
  /// Waits until the pane's rows are exactly these (as Screen() gives them).
  ::testing::AssertionResult WaitForScreen(
      const std::vector<std::string>& rows,
      std::chrono::milliseconds deadline = kDefaultDeadline) const;
  /// Waits for the command to end; its exit status, or nothing at the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = kDefaultDeadline);

  /// The device of the pane's terminal, such as /dev/pts/3.
  std::string PaneTty() const;

  /// Presses the key again and again until the command ends (the key wait
  /// after a report drops the keys of its short pause); the exit status, or
  /// nothing at the deadline.
  std::optional<int> PressUntilExit(std::string_view key,
                                    std::chrono::milliseconds deadline = kDefaultDeadline);

  /// `stty -g` of the pane's terminal before the command and after it ended.
  std::string ModesBefore() const;
  std::string ModesAfter() const;

  /// The pane as text with row numbers and the cursor, for failure messages.
  std::string Dump() const;
  const std::filesystem::path& workingDirectory() const { return workingDirectory_; }

 private:
  std::string Tmux(std::vector<std::string> arguments) const;
  std::string WriteScript(const TmuxOptions& options) const;
  std::string ReadSessionFile(std::string_view name) const;
  template <typename Ready>
  ::testing::AssertionResult WaitUntil(Ready ready, std::chrono::milliseconds deadline,
                                       std::string_view what) const;

  TempDirectory directory_;  // the socket, the script, the logs
  std::filesystem::path workingDirectory_;
  std::string socket_;
  std::string target_;
  pid_t panePid_ = -1;  // leader of the pane's process group
  int columns_ = 80;
  int rows_ = 25;
  std::optional<int> exitStatus_;
};

}  // namespace vardel::testing
