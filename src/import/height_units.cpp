/*
 * Turns text about heights into units and numbers. ParseHeightUnit looks a spelling up in one
 * table, and UnitInColumnName cuts a candidate out of a column heading and hands it to the same
 * lookup. MetresPer gives the factor that takes a number in a unit to metres, so 250 mm is 0.25 m.
 * Text that cannot be read comes back as an empty optional, which leaves the message to the
 * caller.
 */
#include "import/height_units.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "textio/ascii.h"

namespace vardel::import {
namespace {

struct UnitName {
  std::string_view name;
  HeightUnit unit;
};

constexpr std::array kUnitNames = {
    UnitName{"mm", HeightUnit::kMillimetre},
    UnitName{"millimetre", HeightUnit::kMillimetre},
    UnitName{"millimeter", HeightUnit::kMillimetre},
    UnitName{"millimetres", HeightUnit::kMillimetre},
    UnitName{"millimeters", HeightUnit::kMillimetre},
    UnitName{"cm", HeightUnit::kCentimetre},
    UnitName{"centimetre", HeightUnit::kCentimetre},
    UnitName{"centimeter", HeightUnit::kCentimetre},
    UnitName{"centimetres", HeightUnit::kCentimetre},
    UnitName{"centimeters", HeightUnit::kCentimetre},
    UnitName{"m", HeightUnit::kMetre},
    UnitName{"metre", HeightUnit::kMetre},
    UnitName{"meter", HeightUnit::kMetre},
    UnitName{"metres", HeightUnit::kMetre},
    UnitName{"meters", HeightUnit::kMetre},
    UnitName{"ft", HeightUnit::kFoot},
    UnitName{"foot", HeightUnit::kFoot},
    UnitName{"feet", HeightUnit::kFoot},
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<HeightUnit> ParseHeightUnit(std::string_view text) {
  text = Trimmed(text);
  for (const UnitName& entry : kUnitNames) {
    if (EqualsIgnoringCase(entry.name, text)) return entry.unit;
  }
  return std::nullopt;
}

std::optional<HeightUnit> UnitInColumnName(std::string_view name) {
  name = Trimmed(name);
  // In "Level (cm)" the bracket stands at index 6 of 10 characters, so 2 characters from index 7
  // are taken: "cm". Bracketed text that is no unit ends the search, so "level_m (raw)" gives
  // none.
  if (name.size() >= 3 && (name.back() == ')' || name.back() == ']')) {
    const char open = name.back() == ')' ? '(' : '[';
    const std::size_t start = name.rfind(open);
    if (start != std::string_view::npos) {
      return ParseHeightUnit(name.substr(start + 1, name.size() - start - 2));
    }
  }
  const std::size_t mark = name.find_last_of("_ ");
  // "depth_mm" gives millimetres. A bare "m" has no mark and "_m" has nothing before it, so
  // neither counts as naming a unit.
  if (mark != std::string_view::npos && mark > 0) return ParseHeightUnit(name.substr(mark + 1));
  return std::nullopt;
}

double MetresPer(HeightUnit unit) {
  switch (unit) {
    case HeightUnit::kMillimetre:
      return 0.001;
    case HeightUnit::kCentimetre:
      return 0.01;
    case HeightUnit::kFoot:
      return 0.3048;  // the international foot
    case HeightUnit::kMetre:
      // Leaving the switch here gives a value outside the enumerators a result too.
      break;
  }
  return 1.0;
}

// The symbols are spellings in kUnitNames, so ParseHeightUnit reads them back.
std::string_view UnitSymbol(HeightUnit unit) {
  switch (unit) {
    case HeightUnit::kMillimetre:
      return "mm";
    case HeightUnit::kCentimetre:
      return "cm";
    case HeightUnit::kFoot:
      return "ft";
    case HeightUnit::kMetre:
      break;
  }
  return "m";
}

std::optional<double> ParseDecimal(std::string_view text, bool decimalComma) {
  // from_chars takes neither a "+" nor a comma: both are put right first.
  char copy[64];
  if (text.empty() || text.size() >= sizeof copy) return std::nullopt;
  std::size_t length = 0;
  std::size_t start = text.front() == '+' ? 1 : 0;
  // Dropping the plus of "+-5" would leave a valid -5, so it is refused here; "++5" leaves "+5",
  // which from_chars refuses.
  if (start == 1 && text.size() > 1 && text[1] == '-') return std::nullopt;
  for (std::size_t i = start; i < text.size(); ++i) {
    char ch = text[i];
    // A point stays allowed beside the comma: "3,12" gives 3.12, but "1.234,5" becomes "1.234.5",
    // where from_chars stops at the second point and the end check refuses it.
    if (ch == ',' && decimalComma) ch = '.';
    // Only what a written number holds: no "inf", "nan" or hexadecimal.
    const bool allowed =
        (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E';
    if (!allowed) return std::nullopt;
    copy[length++] = ch;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(copy, copy + length, value);
  // "1e999" fails as out of range, and a lone "+" leaves nothing to read and fails too.
  if (error != std::errc() || end != copy + length || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace vardel::import
