#include "run/json_text.h"

#include "textio/shortest_decimal.h"
#include "textio/utf8.h"

namespace vardel::run {
namespace {

std::string Indent(int depth) { return std::string(2 * static_cast<std::size_t>(depth), ' '); }

void AppendEscaped(char32_t codePoint, std::string& out) {
  constexpr char kDigits[] = "0123456789abcdef";
  switch (codePoint) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (codePoint < 0x20) {
    out += "\\u00";
    out += kDigits[codePoint >> 4];
    out += kDigits[codePoint & 0xF];
    return;
  }
  utf8::Append(codePoint, out);
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const utf8::Decoded decoded = utf8::DecodeFirst(text);
    AppendEscaped(decoded.form == utf8::Form::kScalar ? decoded.codePoint : U'\uFFFD', out);
    text.remove_prefix(decoded.length);
  }
  return out + "\"";
}

JsonObject& JsonObject::Raw(std::string_view name, std::string_view json) {
  if (!members_.empty()) members_ += ",\n";
  members_ += Indent(depth_ + 1) + JsonString(name) + ": ";
  members_ += json;
  return *this;
}

JsonObject& JsonObject::Text(std::string_view name, std::string_view text) {
  return Raw(name, JsonString(text));
}

JsonObject& JsonObject::Number(std::string_view name, float value) {
  return Raw(name, ShortestDecimal(value));
}

JsonObject& JsonObject::Integer(std::string_view name, long long value) {
  return Raw(name, std::to_string(value));
}

JsonObject& JsonObject::Boolean(std::string_view name, bool value) {
  return Raw(name, value ? "true" : "false");
}

JsonObject& JsonObject::Quantity(std::string_view name, float value, std::string_view unit) {
  return Raw(name,
             "{\"value\": " + ShortestDecimal(value) + ", \"unit\": " + JsonString(unit) + "}");
}

std::string JsonObject::Close() const {
  if (members_.empty()) return "{}";
  return "{\n" + members_ + "\n" + Indent(depth_) + "}";
}

std::string JsonArray(const std::string* items, std::size_t count, int depth) {
  if (count == 0) return "[]";
  std::string text = "[\n";
  for (std::size_t i = 0; i < count; ++i) {
    text += Indent(depth + 1) + items[i] + (i + 1 < count ? ",\n" : "\n");
  }
  return text + Indent(depth) + "]";
}

}  // namespace vardel::run
