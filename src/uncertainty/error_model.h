#pragma once

#include <optional>
#include <string_view>

#include "uncertainty/central_interval.h"
#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {

/// The shape of a measured input's error.
enum class ErrorShape {
  kNormal,   // spread is the standard deviation
  kUniform,  // spread is the half width
};

/// The error of a measured input: its shape and spread, the spread in the
/// input's own unit or, when relative, as a share of the input's magnitude
/// (0.03 for "3 %").
struct ErrorModel {
  ErrorShape shape = ErrorShape::kNormal;
  double spread = 0;
  bool relative = false;
};

/// Whether `spread` can be a standard deviation or a half width: finite and 0
/// or more. Zero is an error-free input.
bool IsSpread(double spread);

/// The spread in the input's unit around `value`.
double SpreadAround(const ErrorModel& error, double value);

/// The input at probability u of its error distribution around `value`, for
/// u in (0, 1): value + spread * NormalQuantile(u), or value + spread (2u - 1).
/// A zero spread gives `value` itself.
double InputAt(const ErrorModel& error, double value, double u);

/// One draw of the input: InputAt with the stream's next Uniform().
double DrawInput(const ErrorModel& error, double value, RandomStream& stream);

/// The central interval of `level` of the input's error distribution around
/// `value`. Raises std::invalid_argument unless IsLevel(level).
Interval InputInterval(const ErrorModel& error, double value, double level);

/// A relative spread written as a percentage ("3 %", "1.5%"): the share, 0.03
/// or 0.015. Nothing for a text that is not a number followed by "%", blanks
/// between them allowed; a negative number is returned for the caller to refuse.
std::optional<double> ParsePercent(std::string_view text);

}  // namespace vardel::uncertainty
