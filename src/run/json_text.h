#pragma once

#include <string>
#include <string_view>

namespace vardel::run {

/// A JSON string: `text` quoted, with '"', '\' and the control characters
/// escaped, and every byte that is not well-formed UTF-8 written as U+FFFD
/// (JSON is UTF-8 text; a file name need not be).
std::string JsonString(std::string_view text);

/// A JSON object written member by member, with the layout of one member a
/// line, indented by its depth.
class JsonObject final {
 public:
  explicit JsonObject(int depth = 0) : depth_(depth) {}

  /// A member whose value is JSON text already (a number, an object).
  JsonObject& Raw(std::string_view name, std::string_view json);
  JsonObject& Text(std::string_view name, std::string_view text);
  JsonObject& Number(std::string_view name, float value);
  JsonObject& Integer(std::string_view name, long long value);
  JsonObject& Boolean(std::string_view name, bool value);
  /// {"value": ..., "unit": "..."}.
  JsonObject& Quantity(std::string_view name, float value, std::string_view unit);

  int depth() const { return depth_; }
  /// The object's text, from "{" to "}".
  std::string Close() const;

 private:
  int depth_;
  std::string members_;
};

/// A JSON array of the objects' texts, in the layout of JsonObject.
std::string JsonArray(const std::string* items, std::size_t count, int depth);

}  // namespace vardel::run
