#include "uncertainty/error_model.h"

#include <charconv>
#include <cmath>

#include "uncertainty/normal_quantile.h"

namespace vardel::uncertainty {

bool IsSpread(double spread) { return std::isfinite(spread) && spread >= 0; }

double SpreadAround(const ErrorModel& error, double value) {
  return error.relative ? error.spread * std::fabs(value) : error.spread;
}

double InputAt(const ErrorModel& error, double value, double u) {
  const double spread = SpreadAround(error, value);
  if (spread == 0) return value;
  const double standard = error.shape == ErrorShape::kNormal ? NormalQuantile(u) : 2 * u - 1;
  return value + spread * standard;
}

double DrawInput(const ErrorModel& error, double value, RandomStream& stream) {
  return InputAt(error, value, stream.Uniform());
}

Interval InputInterval(const ErrorModel& error, double value, double level) {
  const Interval p = CentralProbabilities(level);
  return {InputAt(error, value, p.low), InputAt(error, value, p.high)};
}

std::optional<double> ParsePercent(std::string_view text) {
  double number = 0;
  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || rest == text.data() || !std::isfinite(number)) return std::nullopt;
  std::string_view tail(rest, static_cast<std::size_t>(end - rest));
  while (tail.starts_with(' ')) tail.remove_prefix(1);
  if (tail != "%") return std::nullopt;
  return number / 100;
}

}  // namespace vardel::uncertainty
