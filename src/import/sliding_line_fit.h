#pragma once

#include <cstddef>
#include <vector>

#include "import/logger_time.h"

namespace vardel::import {

/// The least-squares line through a window of rows that only moves forward,
/// its sums kept as rows enter and leave. Times count in seconds from
/// `origin`, so that the sums stay small near it.
class SlidingLineFit final {
 public:
  SlidingLineFit(const std::vector<Nanoseconds>& time, const std::vector<double>& height,
                 Nanoseconds origin);

  /// Moves the window to rows [first, last); neither may move back.
  void MoveTo(std::size_t first, std::size_t last);
  /// The line's height at the time of `row`: the height of a single row, the
  /// mean when the times cannot carry a line.
  double ValueAt(std::size_t row) const;
  /// The line's height at `moment`, inside the window or beyond it; the
  /// window must hold a row.
  double ValueAtTime(Nanoseconds moment) const;

 private:
  long double Seconds(std::size_t row) const;
  void Add(std::size_t row, int sign);

  const std::vector<Nanoseconds>& time_;
  const std::vector<double>& height_;
  Nanoseconds origin_;
  std::size_t first_ = 0;
  std::size_t last_ = 0;
  long double count_ = 0, sumT_ = 0, sumTT_ = 0, sumH_ = 0, sumTH_ = 0;
};

/// The first row no more than `seconds` before the time of `row`.
std::size_t FirstRowFrom(const std::vector<Nanoseconds>& time, std::size_t row, double seconds);
/// One past the last row no more than `seconds` after the time of `row`.
std::size_t EndOfRowsTo(const std::vector<Nanoseconds>& time, std::size_t row, double seconds);

}  // namespace vardel::import
