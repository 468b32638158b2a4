#include "plot/round_ticks.h"

#include <charconv>
#include <cmath>

namespace vardel::plot {
namespace {

// Decimals a step of 1, 2 or 5 times 10^k needs: none for k >= 0, -k below.
int DecimalsOf(double step) {
  const int power = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  return power < 0 ? -power : 0;
}

}  // namespace

std::string RoundAxis::Label(double tick) const {
  char text[64];
  if (std::fabs(tick) < step * 1e-6) tick = 0;  // no "-0"
  auto result =
      std::to_chars(text, text + sizeof text, tick, std::chars_format::fixed, DecimalsOf(step));
  return std::string(text, result.ptr);
}

RoundAxis MakeRoundAxis(double min, double max, int maxSteps) {
  if (!(max > min)) {
    const double spread = std::max(std::fabs(max) * 0.1, 1.0);
    min = min >= 0 && min - spread < 0 ? 0 : min - spread;
    max += spread;
  }
  RoundAxis axis;
  const double start = std::pow(10.0, std::floor(std::log10((max - min) / maxSteps)));
  for (double decade = start;; decade *= 10) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const double step = mantissa * decade;
      const double first = std::floor(min / step + 1e-9);
      const double last = std::ceil(max / step - 1e-9);
      if (last - first > maxSteps) continue;
      axis.step = step;
      axis.low = first * step;
      axis.high = last * step;
      // Each tick from its index, so that no sum of steps drifts.
      for (double index = first; index <= last; ++index) axis.ticks.push_back(index * step);
      return axis;
    }
  }
}

}  // namespace vardel::plot
