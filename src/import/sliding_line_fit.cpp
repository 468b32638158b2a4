#include "import/sliding_line_fit.h"

#include <algorithm>
#include <cmath>

namespace vardel::import {
namespace {

Nanoseconds NanosecondsOf(double seconds) {
  return static_cast<Nanoseconds>(
      std::llround(seconds * static_cast<double>(kNanosecondsPerSecond)));
}

}  // namespace

SlidingLineFit::SlidingLineFit(const std::vector<Nanoseconds>& time,
                               const std::vector<double>& height, Nanoseconds origin)
    : time_(time), height_(height), origin_(origin) {}

long double SlidingLineFit::Seconds(std::size_t row) const {
  return static_cast<long double>(time_[row] - origin_) / kNanosecondsPerSecond;
}

void SlidingLineFit::Add(std::size_t row, int sign) {
  const long double t = Seconds(row);
  const long double h = height_[row];
  count_ += sign;
  sumT_ += sign * t;
  sumTT_ += sign * t * t;
  sumH_ += sign * h;
  sumTH_ += sign * t * h;
}

void SlidingLineFit::MoveTo(std::size_t first, std::size_t last) {
  // A window that jumps past the old one starts afresh: no sums to carry.
  if (first >= last_) {
    count_ = sumT_ = sumTT_ = sumH_ = sumTH_ = 0;
    first_ = last_ = first;
  }
  for (; last_ < last; ++last_) Add(last_, +1);
  for (; first_ < first; ++first_) Add(first_, -1);
}

double SlidingLineFit::ValueAt(std::size_t row) const {
  if (count_ < 1) return height_[row];
  return ValueAtTime(time_[row]);
}

double SlidingLineFit::ValueAtTime(Nanoseconds moment) const {
  const long double meanT = sumT_ / count_;
  const long double meanH = sumH_ / count_;
  const long double spread = sumTT_ - sumT_ * meanT;
  // Below this the window's times are one time as far as the sums can tell.
  constexpr long double kLeastSpread = 1e-12L;
  if (count_ < 2 || spread <= kLeastSpread) return static_cast<double>(meanH);
  const long double slope = (sumTH_ - sumT_ * meanH) / spread;
  const long double seconds = static_cast<long double>(moment - origin_) / kNanosecondsPerSecond;
  return static_cast<double>(meanH + slope * (seconds - meanT));
}

std::size_t FirstRowFrom(const std::vector<Nanoseconds>& time, std::size_t row, double seconds) {
  const Nanoseconds from = time[row] - NanosecondsOf(seconds);
  return static_cast<std::size_t>(
      std::lower_bound(time.begin(), time.begin() + static_cast<std::ptrdiff_t>(row), from) -
      time.begin());
}

std::size_t EndOfRowsTo(const std::vector<Nanoseconds>& time, std::size_t row, double seconds) {
  const Nanoseconds to = time[row] + NanosecondsOf(seconds);
  return static_cast<std::size_t>(
      std::upper_bound(time.begin() + static_cast<std::ptrdiff_t>(row), time.end(), to) -
      time.begin());
}

}  // namespace vardel::import
