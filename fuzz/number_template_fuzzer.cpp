// FormatWithTemplate on arbitrary templates and values. Each line is read back
// against the template: the literal text must stand as it is, and each field's
// text must have the field's width (or the overflow mark) and print digits
// that round-trip to the value within half a unit of the last place shown.
//
// Input: the number of values (1 + first byte % 4), four bytes per value (the
// bits of a single), then the template (at most 255 characters).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "fuzz_check.h"
#include "textio/number_template.h"

namespace vardel::fuzz {
namespace {

constexpr std::size_t kMaxTemplate = 255;
constexpr int kMaxPositions = 24;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

struct Field {
  std::size_t start = 0;  // in the template
  std::size_t length = 0;
  int p = 0;  // "#" before the point
  int q = 0;  // "#" after it
  bool point = false;
};

// The fields of a template: "#" runs with at most one "." and a "." before a "#".
std::vector<Field> FindFields(std::string_view text) {
  std::vector<Field> fields;
  for (std::size_t i = 0; i < text.size();) {
    const bool hashes = text[i] == '#';
    if (!hashes && !(text[i] == '.' && i + 1 < text.size() && text[i + 1] == '#')) {
      ++i;
      continue;
    }
    Field field{i};
    std::size_t j = i;
    while (j < text.size() && text[j] == '#') ++j;
    field.p = static_cast<int>(j - i);
    if (j < text.size() && text[j] == '.') {
      field.point = true;
      const std::size_t fraction = ++j;
      while (j < text.size() && text[j] == '#') ++j;
      field.q = static_cast<int>(j - fraction);
    }
    field.length = j - i;
    fields.push_back(field);
    i = j;
  }
  return fields;
}

// Reads one field's text at the front of `line` and checks it against the value.
class FieldReader {
 public:
  FieldReader(std::string_view line, const Field& field, float value)
      : line_(line), field_(field), value_(value == 0.0f ? 0.0f : value) {}

  /// The number of characters the field's text takes.
  std::size_t Read() {
    if (!line_.empty() && line_[0] == '%') return ReadOverflow();
    const std::size_t width = field_.length;
    Check(line_.size() >= width, "a field that fits keeps its width");
    std::size_t i = 0;
    while (i < width && line_[i] == ' ') ++i;
    const std::size_t lead = i;
    ReadNumber(i, width);
    Check(i == width, "a field that fits holds only its number");
    const int sign = negative_ ? 1 : 0;
    Check(integerDigits_ + leadingZeros_ + sign + static_cast<int>(lead) == field_.p,
          "a number that fits is right-justified in its integer positions");
    Check(leadingZeros_ == (integerDigits_ == 0 && sign < field_.p ? 1 : 0),
          "a value below 1 shows a leading 0 exactly when a position is spare");
    CheckValue(0);
    return width;
  }

 private:
  std::size_t ReadOverflow() {
    std::size_t i = 1;
    const bool scientific = i < line_.size() && line_[i] == ' ';
    if (scientific) ++i;
    ReadNumber(i, line_.size());
    if (!scientific && (i >= line_.size() || line_[i] != 'E')) {
      const int overflow = integerDigits_ + (negative_ ? 1 : 0) - field_.p;
      Check(overflow >= 1 && overflow <= 4, "the fixed overflow form is 1 to 4 positions over");
      CheckValue(0);
      return i;
    }
    Check(i + 4 <= line_.size() && line_[i] == 'E' && (line_[i + 1] == '+' || line_[i + 1] == '-'),
          "the scientific form ends in E, a sign and two digits");
    const char exponent[3] = {line_[i + 2], line_[i + 3], 0};
    Check(IsDigit(exponent[0]) && IsDigit(exponent[1]), "the exponent has two digits");
    const int d = std::max(field_.p - 1, 0) + (field_.p <= 1 && field_.q == 0 ? 1 : 0);
    Check(integerDigits_ + leadingZeros_ == d,
          "the scientific form shows p - 1 digits before the point");
    Check(scientific != negative_, "a positive value has a blank in front of its digits");
    const int sign = negative_ ? 1 : 0;
    const double smallestTooWide =
        std::pow(10.0, field_.p + 4 - sign) - 0.5 * std::pow(10.0, -field_.q);
    Check(std::fabs(value_) >= smallestTooWide * (1 - 1e-12),
          "the scientific form only for a value over 4 positions too wide");
    CheckValue((line_[i + 1] == '-' ? -1 : 1) * std::atoi(exponent));
    return i + 4;
  }

  // Sign, integer digits, point and exactly q fraction digits, from `i`.
  void ReadNumber(std::size_t& i, std::size_t end) {
    negative_ = i < end && line_[i] == '-';
    if (negative_) ++i;
    const std::size_t digitsStart = i;
    while (i < end && IsDigit(line_[i])) ++i;
    integerDigits_ = static_cast<int>(i - digitsStart);
    leadingZeros_ = 0;
    if (integerDigits_ > 0 && line_[digitsStart] == '0') {
      // Only a zero of its own stands before the point.
      Check(integerDigits_ == 1, "an integer part has no leading zeros");
      integerDigits_ = 0;
      leadingZeros_ = 1;
    }
    if (field_.point) {
      Check(i < end && line_[i] == '.', "a field with a point shows it");
      ++i;
      const std::size_t fraction = i;
      while (i < end && IsDigit(line_[i])) ++i;
      Check(static_cast<int>(i - fraction) == field_.q, "a field shows q fraction digits");
    }
    digits_ = std::string(line_.substr(digitsStart, i - digitsStart));
  }

  // The printed digits times 10^exponent are the value, to half a unit of the
  // last place shown; the 16-digit decimal string and the check's own arithmetic add 2e-15 of it.
  void CheckValue(int exponent) const {
    const double magnitude =
        digits_.empty() || digits_ == "." ? 0.0 : std::strtod(digits_.c_str(), nullptr);
    const double printed = (negative_ ? -magnitude : magnitude) * std::pow(10.0, exponent);
    const double unit = std::pow(10.0, exponent - field_.q);
    const double error = std::fabs(printed - static_cast<double>(value_));
    Check(error <= unit * 0.5 * (1 + 1e-12) + std::fabs(value_) * 2e-15,
          "the printed digits are the value rounded to the field", line_);
    Check(negative_ == std::signbit(value_), "the sign is the value's");
  }

  std::string_view line_;
  Field field_;
  float value_;
  bool negative_ = false;
  int integerDigits_ = 0;
  int leadingZeros_ = 0;
  std::string digits_;
};

// Whether a field's text can be told from the text behind it: an overflowing
// field is wider than the field, so a digit or an "E" right behind it (or, at
// the end of the template, a field that starts it again) would read as part
// of its number.
bool FieldsEndClearly(std::string_view numberTemplate, const std::vector<Field>& fields) {
  return std::none_of(fields.begin(), fields.end(), [&](const Field& field) {
    const std::size_t end = field.start + field.length;
    const char behind = end < numberTemplate.size() ? numberTemplate[end] : numberTemplate[0];
    return IsDigit(behind) || behind == 'E' || behind == '#';
  });
}

// Walks the template as the values use it: literal text copied, each value in
// the next field, the template restarted after its last field.
void CheckLine(std::string_view numberTemplate, const std::vector<Field>& fields,
               const std::vector<float>& values, std::string_view line) {
  std::size_t out = 0;
  std::size_t at = 0;  // in the template
  auto copyLiteral = [&](std::size_t until) {
    const std::string_view literal = numberTemplate.substr(at, until - at);
    Check(line.substr(out, literal.size()) == literal, "literal text is copied as it is", line);
    out += literal.size();
    at = until;
  };
  std::size_t next = 0;
  for (const float value : values) {
    if (next == fields.size()) {
      copyLiteral(numberTemplate.size());
      at = 0;
      next = 0;
    }
    const Field& field = fields[next++];
    copyLiteral(field.start);
    out += FieldReader(line.substr(out), field, value).Read();
    at = field.start + field.length;
  }
  copyLiteral(next < fields.size() ? fields[next].start : numberTemplate.size());
  Check(out == line.size(), "the line ends after the text behind the last value", line);
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t count = 1 + data[0] % 4;
  if (size < 1 + 4 * count) return 0;
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, data + 1 + 4 * i, sizeof bits);
    values[i] = std::bit_cast<float>(bits);
  }
  const std::size_t rest = size - 1 - 4 * count;
  const std::string_view numberTemplate(reinterpret_cast<const char*>(data + 1 + 4 * count),
                                        std::min(rest, vardel::fuzz::kMaxTemplate));
  const std::vector<vardel::fuzz::Field> fields = vardel::fuzz::FindFields(numberTemplate);
  const bool finite =
      std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
  const bool sizesFit =
      std::all_of(fields.begin(), fields.end(), [](const vardel::fuzz::Field& field) {
        return static_cast<int>(field.length) <= vardel::fuzz::kMaxPositions;
      });
  std::string line;
  try {
    line = vardel::FormatWithTemplate(numberTemplate, values);
  } catch (const vardel::BasicError& error) {
    vardel::fuzz::Check(error.code == vardel::kIllegalFunctionCall,
                        "a template fails only with error 5");
    vardel::fuzz::Check(
        fields.empty() || !finite || !sizesFit,
        "error 5 only for no field, a field over 24 positions or a value not finite");
    return 0;
  }
  vardel::fuzz::Check(!fields.empty() && finite,
                      "a template without a field or a value not finite fails");
  if (vardel::fuzz::FieldsEndClearly(numberTemplate, fields))
    vardel::fuzz::CheckLine(numberTemplate, fields, values, line);
  return 0;
}
