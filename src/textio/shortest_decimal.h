#pragma once

#include <string>

namespace vardel {

/// The shortest decimal text that reads back to the same single ("0.2",
/// "58.79", "1e-05"), as JSON and spreadsheets read numbers. `value` must be
/// finite.
std::string ShortestDecimal(float value);

/// The shortest decimal text that reads back to the same double, for
/// tables for analysis. `value` must be finite.
std::string ShortestDouble(double value);

/// ShortestDecimal(value) appended to `text`, for tables of many numbers.
void AppendShortestDecimal(std::string& text, float value);

}  // namespace vardel
