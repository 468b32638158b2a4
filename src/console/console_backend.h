#pragma once

#include <string>
#include <string_view>

#include "console/key.h"
#include "console/screen.h"

namespace vardel {

/// What a wait for input brought.
struct InputEvent {
  enum class Kind {
    kKey,         // text holds a key text
    kLine,        // text holds a whole reply line (line-oriented sources only)
    kUnreadable,  // a reply line holding a character the code page lacks
    kSignal,      // a signal is pending: the caller runs BreakCheck and waits again
    kEndOfInput,  // the input has ended for good
  };
  Kind kind = Kind::kEndOfInput;
  std::string text;
};

/// Where the console's screen is shown and its keys come from: a real
/// terminal, a plain stream, or a script in the tests. The console keeps the
/// screen model; a backend only shows it and supplies input.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  /// Output as the program wrote it, for backends that keep a transcript
  /// rather than paint the screen. Screen-painting backends ignore these.
  virtual void TextShown(std::string_view /*text*/) {}
  virtual void LineEnded() {}
  virtual void ScreenCleared() {}
  virtual void CursorMoved() {}

  /// Sounds the bell.
  virtual void Bell() = 0;

  /// True when replies come as whole lines (a plain stream): the console then
  /// asks ReadReplyLine instead of editing the reply key by key.
  virtual bool TakesWholeLines() const { return false; }

  /// Shows the screen as it stands, then waits for the next key without
  /// using the processor. Keys typed ahead are returned first.
  virtual InputEvent WaitForKey(const Screen& screen) = 0;

  /// Line-oriented backends: waits for the next reply line.
  virtual InputEvent ReadReplyLine(const Screen& screen) { return WaitForKey(screen); }

  /// Drops every key typed so far.
  virtual void DiscardTypedKeys() {}

  /// Brings the display up to date without waiting (before the program ends
  /// or starts a long computation).
  virtual void Refresh(const Screen& /*screen*/) {}

  /// The run is over: shows the last screen for good and gives the terminal
  /// back as it was found, leaving the last screen's text readable; a
  /// terminal that has gone away is only let go. Called once.
  virtual void Finish(const Screen& /*screen*/) {}

  /// The errno of the first write of the console's output that failed
  /// (output then lost), or 0 when everything shown reached it.
  virtual int OutputError() const { return 0; }

  /// True when neither the keyboard input nor the console output is
  /// redirected to a file or a pipe.
  virtual bool Interactive() const { return false; }
};

}  // namespace vardel
