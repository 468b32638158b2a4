#include "textio/template_field.h"

#include <algorithm>
#include <cstdlib>

#include "textio/digit_string.h"

namespace vardel {
namespace {

// Beyond this many shown digits a field always takes the scientific form.
constexpr int kMaxShownDigits = 64;
// A value wider than its field by up to this many positions is still written fixed.
constexpr int kMaxFixedOverflow = 4;

// Integer digits (the zeros past the kept digits included), then the point and
// exactly `fracPositions` digits when the field has a point.
void AppendFixedDigits(std::string& out, const TemplateField& field, const DigitString& number) {
  const int intDigits = std::max(number.decimalExponent, 0);
  for (int i = 0; i < intDigits; ++i) {
    out.push_back(number.DigitAt(i));
  }
  if (!field.fracPositions) {
    return;
  }
  const int q = *field.fracPositions;
  out.push_back('.');
  const int zeros = std::min(std::max(-number.decimalExponent, 0), q);
  out.append(zeros, '0');
  for (int i = 0; i < q - zeros; ++i) {
    out.push_back(number.DigitAt(intDigits + i));
  }
}

// "%", a blank or "-", p - 1 digits (at least one when the field would show none),
// the point and the fraction digits, then "E", the exponent's sign and two digits.
void AppendScientific(std::string& out, const TemplateField& field, DigitString number) {
  const int q = field.fracPositions.value_or(0);
  int d = std::max(field.intPositions - 1, 0);
  if (d + q == 0) {
    d = 1;
  }
  RoundToDigits(number, d + q);
  const int exponent = number.decimalExponent - d;
  out.push_back('%');
  out.push_back(number.negative ? '-' : ' ');
  for (int i = 0; i < d; ++i) {
    out.push_back(number.DigitAt(i));
  }
  if (field.fracPositions) {
    out.push_back('.');
    for (int i = 0; i < q; ++i) {
      out.push_back(number.DigitAt(d + i));
    }
  }
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) {
    out.push_back(static_cast<char>('0' + magnitude / 100));
  }
  out.push_back(static_cast<char>('0' + magnitude / 10 % 10));
  out.push_back(static_cast<char>('0' + magnitude % 10));
}

}  // namespace

void AppendFieldText(std::string& out, const TemplateField& field, float value) {
  const DigitString exact = MakeDigitString(value);
  const int shownDigits = exact.decimalExponent + field.fracPositions.value_or(0);
  if (shownDigits > kMaxShownDigits) {
    AppendScientific(out, field, exact);
    return;
  }
  DigitString shown = exact;
  RoundToDigits(shown, shownDigits);
  const int intDigits = std::max(shown.decimalExponent, 0);
  const int needed = intDigits + (shown.negative ? 1 : 0);  // the minus takes a position
  const int overflow = needed - field.intPositions;
  if (overflow > kMaxFixedOverflow) {
    AppendScientific(out, field, exact);
    return;
  }
  bool leadingZero = false;
  if (overflow > 0) {
    out.push_back('%');
  } else {
    const int blanks = -overflow;
    leadingZero = intDigits == 0 && blanks > 0;
    out.append(blanks - (leadingZero ? 1 : 0), ' ');
  }
  if (shown.negative) {
    out.push_back('-');
  }
  if (leadingZero) {
    out.push_back('0');
  }
  AppendFixedDigits(out, field, shown);
}

}  // namespace vardel
