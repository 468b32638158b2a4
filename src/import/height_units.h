#pragma once

#include <optional>
#include <string_view>

namespace vardel::import {

enum class HeightUnit { kMillimetre, kCentimetre, kMetre, kFoot };

/// "mm", "cm", "m", "ft" and their long names, in any case.
std::optional<HeightUnit> ParseHeightUnit(std::string_view text);

/// The unit a column's name carries: "stage (cm)", "stage [cm]", "stage_cm".
std::optional<HeightUnit> UnitInColumnName(std::string_view name);

double MetresPer(HeightUnit unit);
std::string_view UnitSymbol(HeightUnit unit);

/// A decimal number as loggers write it: an optional sign, digits with one
/// decimal point (a comma with `decimalComma`), an optional exponent. None
/// for anything else, and for a value beyond the range of a double.
std::optional<double> ParseDecimal(std::string_view text, bool decimalComma);

}  // namespace vardel::import
