#include "textio/number_template.h"

#include <cmath>
#include <cstddef>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "textio/template_field.h"

namespace vardel {
namespace {

// A field starts at a "#", or at a "." directly followed by a "#". Any other "."
// met while copying literal text is literal.
bool FieldBeginsAt(NumberTemplate text, std::size_t pos) {
  return text[pos] == '#' || (text[pos] == '.' && pos + 1 < text.size() && text[pos + 1] == '#');
}

std::size_t CountHashes(NumberTemplate text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && text[end] == '#') {
    ++end;
  }
  return end - pos;
}

// Reads the field that begins at `pos` and returns the position just after it.
std::size_t ReadField(NumberTemplate text, std::size_t pos, TemplateField& field) {
  const std::size_t p = CountHashes(text, pos);
  pos += p;
  field.intPositions = static_cast<int>(p);
  field.fracPositions.reset();
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t q = CountHashes(text, pos + 1);
    field.fracPositions = static_cast<int>(q);
    pos += 1 + q;
  }
  return pos;
}

// Copies literal text from `pos` and returns where the next field begins, or the
// template's end.
std::size_t CopyLiteralText(NumberTemplate text, std::size_t pos, std::string& out) {
  const std::size_t start = pos;
  while (pos < text.size() && !FieldBeginsAt(text, pos)) {
    ++pos;
  }
  out.append(text.substr(start, pos - start));
  return pos;
}

// The whole template is checked before anything is written, so a bad template
// never yields part of a line.
void CheckTemplate(NumberTemplate text) {
  bool hasField = false;
  for (std::size_t pos = 0; pos < text.size();) {
    if (!FieldBeginsAt(text, pos)) {
      ++pos;
      continue;
    }
    TemplateField field;
    pos = ReadField(text, pos, field);
    if (field.Positions() > TemplateField::kMaxPositions) {
      RaiseError(kIllegalFunctionCall);
    }
    hasField = true;
  }
  if (!hasField) {
    RaiseError(kIllegalFunctionCall);
  }
}

void CheckValues(std::span<const float> values) {
  for (float value : values) {
    if (!std::isfinite(value)) {
      RaiseError(kIllegalFunctionCall);
    }
  }
}

}  // namespace

std::string FormatWithTemplate(NumberTemplate numberTemplate, std::span<const float> values) {
  CheckTemplate(numberTemplate);
  CheckValues(values);
  std::string out;
  out.reserve(numberTemplate.size() + 8);
  std::size_t pos = CopyLiteralText(numberTemplate, 0, out);
  for (float value : values) {
    if (pos == numberTemplate.size()) {
      pos = CopyLiteralText(numberTemplate, 0, out);  // the template starts again
    }
    TemplateField field;
    pos = ReadField(numberTemplate, pos, field);
    AppendFieldText(out, field, value);
    pos = CopyLiteralText(numberTemplate, pos, out);
  }
  return out;
}

std::string FormatWithTemplate(NumberTemplate numberTemplate, std::initializer_list<float> values) {
  return FormatWithTemplate(numberTemplate, std::span<const float>(values.begin(), values.size()));
}

}  // namespace vardel
