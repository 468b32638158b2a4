#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vardel::run {

/// The progress of a sweep on standard error, a terminal: one line written
/// over and over ("1200 of 10000 members, 5300 a second, 2 s left"), fitted
/// to the terminal's width as it is at each showing, and taken away at the
/// end.
class ProgressLine final {
 public:
  ProgressLine();

  /// The line for `done` of `total` members.
  void Show(std::int64_t done, std::int64_t total);
  /// Erases the line, if it was shown.
  void Clear();

  /// The text of the line after `seconds`, without the terminal's controls,
  /// shortened to less than `columns` (0: a width not known).
  static std::string Text(std::int64_t done, std::int64_t total, double seconds,
                          std::size_t columns);

 private:
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;
};

}  // namespace vardel::run
