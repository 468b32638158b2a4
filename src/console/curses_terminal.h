#pragma once

#include <memory>

#include "console/console_backend.h"

namespace vardel {

/// The console on a real terminal through ncurses: the 80 x 25 screen model
/// painted at the terminal's top-left, keys decoded from what the terminal
/// sends. Waits sleep in poll() on the terminal and the signal wake-up pipe.
/// The program's signal handlers must be installed before Open().
class CursesTerminal final : public ConsoleBackend {
 public:
  /// Takes over the terminal on standard input and output; nullptr when it
  /// cannot be used (not a terminal, unknown TERM, no cursor addressing).
  static std::unique_ptr<CursesTerminal> Open();

  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;
  /// Gives the terminal back if Finish has not.
  ~CursesTerminal() override;

  void Bell() override;
  /// Paints the screen and waits for a key. A resize is handled here, and a
  /// continue after a stop (the modes set again, the whole screen painted
  /// again); on a terminal below 80 x 25 a notice stands in for the screen
  /// and typed keys stay queued until it is large enough.
  InputEvent WaitForKey(const Screen& screen) override;
  void DiscardTypedKeys() override;
  void Refresh(const Screen& screen) override;
  /// Restores the terminal's modes as found and leaves the screen's text in
  /// it, whatever ended the run; a terminal that has hung up (its modes can
  /// no longer be read) is let go without writing.
  void Finish(const Screen& screen) override;
  bool Interactive() const override { return true; }

 private:
  class Session;
  explicit CursesTerminal(std::unique_ptr<Session> session);

  std::unique_ptr<Session> session_;
};

}  // namespace vardel
