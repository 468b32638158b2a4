#include "plot/round_ticks.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vardel::plot {
namespace {

// The narrowest range the axis resolves, against the size of its values: far
// above a double's 2.2e-16, so that every tick and its label stay distinct
// and a tick's index (at most about 1e13) is a whole number that a double
// holds exactly.
constexpr double kRelativeResolution = 1e-12;
// A quotient of a value by the step within this of a whole number falls on
// that tick; the quotient's own rounding grows with its size, by 8 ulps here.
constexpr double kQuotientTolerance = 1e-9;
constexpr double kQuotientUlps = 8 * DBL_EPSILON;
// A step of the range's whole width is always found (two steps cover the
// range then), at most 2 + log10(maxSteps) decades above the first tried.
constexpr int kMostDecades = 24;
// Labels in fixed form up to these; beyond them in the shortest general form.
constexpr int kMostFixedDecimals = 8;
constexpr double kLargestFixed = 1e15;

// Decimals a step of 1, 2 or 5 times 10^k needs: none for k >= 0, -k below.
int DecimalsOf(double step) {
  const int power = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  return power < 0 ? -power : 0;
}

double Tolerance(double quotient) {
  return kQuotientTolerance + std::fabs(quotient) * kQuotientUlps;
}

}  // namespace

std::string RoundAxis::Label(double tick) const {
  if (labeller) return labeller(tick);
  char text[64];
  if (!logarithmic && std::fabs(tick) < step * 1e-6) tick = 0;  // no "-0"
  // A log axis's tick needs the decimals of its own power of ten.
  const int decimals = DecimalsOf(logarithmic ? tick : step);
  const double largest = std::max(std::fabs(low), std::fabs(high));
  std::to_chars_result result{};
  if (decimals <= kMostFixedDecimals && largest < kLargestFixed) {
    result = std::to_chars(text, text + sizeof text, tick, std::chars_format::fixed, decimals);
  } else {
    // As many digits as tell two neighbouring ticks apart.
    const int digits =
        std::clamp(static_cast<int>(std::ceil(std::log10(largest / step))) + 1, 1, DBL_DIG + 2);
    result = std::to_chars(text, text + sizeof text, tick, std::chars_format::general, digits);
  }
  return std::string(text, result.ptr);
}

RoundAxis MakeRoundAxis(double min, double max, int maxSteps) {
  maxSteps = std::max(maxSteps, 2);
  if (!(max > min)) {
    const double spread = std::max(std::fabs(max) * 0.1, 1.0);
    min = min >= 0 && min - spread < 0 ? 0 : min - spread;
    max += spread;
  }
  const double size = std::max(std::fabs(min), std::fabs(max));
  if (max - min < size * kRelativeResolution * maxSteps) {
    // Narrower than the axis resolves: as wide as it does, about its middle.
    const double middle = min / 2 + max / 2;
    const double half = size * kRelativeResolution * maxSteps / 2;
    min = middle - half;
    max = middle + half;
  }
  RoundAxis axis;
  double decade = std::pow(10.0, std::floor(std::log10((max - min) / maxSteps)));
  for (int tried = 0; tried < kMostDecades && std::isfinite(decade); ++tried, decade *= 10) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const double step = mantissa * decade;
      const double low = min / step, high = max / step;
      const double first = std::floor(low + Tolerance(low));
      const double last = std::ceil(high - Tolerance(high));
      if (last - first > maxSteps || last <= first) continue;
      axis.step = step;
      // The ticks counted as whole numbers from the first, so that none is
      // a sum of steps that drifts.
      for (double index = first; index <= last; ++index) axis.ticks.push_back(index * step);
      axis.low = axis.ticks.front();
      axis.high = axis.ticks.back();
      return axis;
    }
  }
  // Not reached for a finite range; an infinite one keeps its ends.
  axis.low = min;
  axis.high = max;
  axis.step = max - min;
  axis.ticks = {min, max};
  return axis;
}

RoundAxis MakeRoundAxisWithin(double min, double max, int maxSteps) {
  RoundAxis axis = MakeRoundAxis(min, max, maxSteps);
  if (!(max > min)) return axis;
  std::vector<double> inside;
  for (double tick : axis.ticks) {
    if (tick >= min - axis.step * 1e-9 && tick <= max + axis.step * 1e-9) inside.push_back(tick);
  }
  if (inside.size() < 2) inside = {min, max};
  axis.ticks = std::move(inside);
  axis.low = min;
  axis.high = max;
  return axis;
}

RoundAxis MakeLogAxis(double min, double max, int maxSteps) {
  maxSteps = std::max(maxSteps, 2);
  if (!(min > 0)) min = std::max(max, 1.0) * 1e-3;
  if (!(max >= min)) max = min;  // an empty range: the decade it lies in
  RoundAxis axis;
  axis.logarithmic = true;
  const int first = static_cast<int>(std::floor(std::log10(min) + 1e-9));
  int last = static_cast<int>(std::ceil(std::log10(max) - 1e-9));
  if (last <= first) last = first + 1;
  const int decades = last - first;
  axis.low = std::pow(10.0, first);
  axis.high = std::pow(10.0, last);
  if (3 * decades <= maxSteps) {
    for (int power = first; power < last; ++power) {
      for (double mantissa : {1.0, 2.0, 5.0})
        axis.ticks.push_back(mantissa * std::pow(10.0, power));
    }
  } else {
    const int every = (decades + maxSteps - 1) / maxSteps;
    for (int power = first; power < last; power += every)
      axis.ticks.push_back(std::pow(10.0, power));
  }
  axis.ticks.push_back(axis.high);
  axis.step = 10;
  return axis;
}

RoundAxis MakeClockAxis(double min, double max, int maxSteps, double secondsOfDayAtZero,
                        bool exact) {
  static constexpr double kClockSteps[] = {
      1, 2, 5, 10, 15, 20, 30, 60, 120, 300, 600, 900, 1200, 1800, 3600, 7200, 10800, 21600, 43200};
  maxSteps = std::max(maxSteps, 2);
  if (!(max > min)) {
    min -= 30;
    max += 30;
  }
  RoundAxis axis;
  axis.step = kClockSteps[std::size(kClockSteps) - 1];
  for (const double step : kClockSteps) {
    const double first = std::floor((min + secondsOfDayAtZero) / step + 1e-9);
    const double last = std::ceil((max + secondsOfDayAtZero) / step - 1e-9);
    if (last - first <= maxSteps || step == kClockSteps[std::size(kClockSteps) - 1]) {
      axis.step = step;
      for (double index = first; index <= last; ++index) {
        const double tick = index * step - secondsOfDayAtZero;
        if (!exact || (tick >= min - 1e-9 && tick <= max + 1e-9)) axis.ticks.push_back(tick);
      }
      break;
    }
  }
  if (axis.ticks.size() < 2) axis.ticks = {min, max};
  axis.low = exact ? min : axis.ticks.front();
  axis.high = exact ? max : axis.ticks.back();
  const bool seconds = std::fmod(axis.step, 60) != 0;
  axis.labeller = [secondsOfDayAtZero, seconds](double tick) {
    double ofDay = std::fmod(std::round(tick + secondsOfDayAtZero), 86400);
    if (ofDay < 0) ofDay += 86400;
    const auto whole = static_cast<long>(ofDay);
    char text[32];
    if (seconds) {
      std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                    whole % 60);
    } else {
      std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 3600, whole / 60 % 60);
    }
    return std::string(text);
  };
  return axis;
}

}  // namespace vardel::plot
