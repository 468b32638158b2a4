#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardel::testing {

/// A JSON value as the tests read the programs' summaries: numbers keep
/// the text they were written with, objects the order of their members.
struct JsonValue {
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a number as written, or a string's value
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  /// The member `name` of an object; none when there is none.
  const JsonValue* Find(std::string_view name) const {
    for (const auto& [key, value] : members) {
      if (key == name) return &value;
    }
    return nullptr;
  }
  /// The value at a path of member names ("uncertainty", "model", "K").
  const JsonValue* At(std::initializer_list<std::string_view> path) const {
    const JsonValue* value = this;
    for (std::string_view name : path) {
      if (value == nullptr) return nullptr;
      value = value->Find(name);
    }
    return value;
  }
  double Number() const { return std::stod(text); }
};

/// Reads a whole JSON text (RFC 8259, UTF-8); none when it is not one:
/// a control character left raw in a string, a bad escape, trailing text.
inline std::optional<JsonValue> ReadJson(std::string_view json) {
  struct Reader {
    std::string_view in;
    std::size_t at = 0;
    bool ok = true;

    void Blanks() {
      while (at < in.size() &&
             (in[at] == ' ' || in[at] == '\n' || in[at] == '\t' || in[at] == '\r'))
        ++at;
    }
    bool Take(char ch) {
      Blanks();
      if (at < in.size() && in[at] == ch) {
        ++at;
        return true;
      }
      return false;
    }
    static void Append(std::string& out, unsigned code) {
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    }
    unsigned Hex4() {
      if (at + 4 > in.size()) {
        ok = false;
        return 0;
      }
      unsigned code = 0;
      for (int i = 0; i < 4; ++i) {
        const char ch = in[at++];
        code <<= 4;
        if (ch >= '0' && ch <= '9')
          code |= static_cast<unsigned>(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
          code |= static_cast<unsigned>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
          code |= static_cast<unsigned>(ch - 'A' + 10);
        else
          ok = false;
      }
      return code;
    }
    std::string String() {
      std::string out;
      if (!Take('"')) {
        ok = false;
        return out;
      }
      while (ok) {
        if (at >= in.size()) {
          ok = false;
          break;
        }
        const char ch = in[at++];
        if (ch == '"') break;
        if (static_cast<unsigned char>(ch) < 0x20) {
          ok = false;
          break;
        }
        if (ch != '\\') {
          out += ch;
          continue;
        }
        if (at >= in.size()) {
          ok = false;
          break;
        }
        const char escape = in[at++];
        switch (escape) {
          case '"':
          case '\\':
          case '/':
            out += escape;
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            unsigned code = Hex4();
            if (code >= 0xD800 && code < 0xDC00 && at + 1 < in.size() && in[at] == '\\' &&
                in[at + 1] == 'u') {
              at += 2;
              const unsigned low = Hex4();
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            Append(out, code);
            break;
          }
          default:
            ok = false;
        }
      }
      return out;
    }
    JsonValue Value() {
      JsonValue value;
      Blanks();
      if (at >= in.size()) {
        ok = false;
        return value;
      }
      const char ch = in[at];
      if (ch == '{') {
        ++at;
        value.kind = JsonValue::Kind::kObject;
        if (Take('}')) return value;
        do {
          std::string key = String();
          if (!Take(':')) ok = false;
          JsonValue member = Value();
          value.members.emplace_back(std::move(key), std::move(member));
        } while (ok && Take(','));
        if (!Take('}')) ok = false;
      } else if (ch == '[') {
        ++at;
        value.kind = JsonValue::Kind::kArray;
        if (Take(']')) return value;
        do value.items.push_back(Value());
        while (ok && Take(','));
        if (!Take(']')) ok = false;
      } else if (ch == '"') {
        value.kind = JsonValue::Kind::kString;
        value.text = String();
      } else if (in.substr(at, 4) == "true" || in.substr(at, 5) == "false") {
        value.kind = JsonValue::Kind::kBoolean;
        value.boolean = in[at] == 't';
        at += value.boolean ? 4 : 5;
      } else if (in.substr(at, 4) == "null") {
        at += 4;
      } else {
        const std::size_t start = at;
        while (at < in.size() &&
               std::string_view("+-0123456789.eE").find(in[at]) != std::string_view::npos)
          ++at;
        if (at == start) ok = false;
        value.kind = JsonValue::Kind::kNumber;
        value.text = std::string(in.substr(start, at - start));
      }
      return value;
    }
  };
  Reader reader{json};
  JsonValue value = reader.Value();
  reader.Blanks();
  if (!reader.ok || reader.at != json.size()) return std::nullopt;
  return value;
}

}  // namespace vardel::testing
