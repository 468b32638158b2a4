#pragma once

#include <termios.h>

#include <optional>

namespace vardel {

/// A terminal's line discipline set for single keys while the object lives:
/// no line editing and no echo, one byte enough for a read; Ctrl+C still
/// raises SIGINT. The modes found are put back when it goes. Nothing happens
/// on a descriptor that is no terminal.
class SingleKeyMode final {
 public:
  explicit SingleKeyMode(int fd);
  ~SingleKeyMode();
  SingleKeyMode(const SingleKeyMode&) = delete;
  SingleKeyMode& operator=(const SingleKeyMode&) = delete;

  /// Sets the single-key modes again: a shell that stopped the program has
  /// put its own on the terminal.
  void Reapply() const;

 private:
  int fd_;
  std::optional<termios> found_;
};

}  // namespace vardel
