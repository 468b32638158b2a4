#pragma once

#include <string>

namespace vardel::cli {

/// Temporary files that a signal must not leave behind. While any is
/// registered, every signal whose default action ends the process removes
/// them all and then ends the process as that signal would have; a signal
/// that was ignored, or handled by the program itself, when the first one was
/// registered is left as it was. When the last one goes, the dispositions
/// found are put back.
class TemporaryGuard final {
 public:
  explicit TemporaryGuard(const std::string& path);
  ~TemporaryGuard();
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;

  /// The file is no temporary any more (it was renamed or removed).
  void Release();

 private:
  int slot_ = -1;
};

}  // namespace vardel::cli
