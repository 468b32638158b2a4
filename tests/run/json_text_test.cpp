#include "run/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vardel::run {
namespace {

// Every control character is escaped, up to U+001F; DEL and the rest of
// UTF-8 stay as they are, and bytes that are not UTF-8 become U+FFFD.
TEST(JsonStringTest, ControlCharactersAreEscapedAndOtherTextKept) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab", R"("line\nnext\ttab")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x20\x7f", "\" \x7f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"caf\xe9", "\"caf\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.json, JsonString(c.text)) << c.json;
}

}  // namespace
}  // namespace vardel::run
