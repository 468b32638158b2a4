#include "textio/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "textio/visible_text.h"

namespace vardel::utf8 {
namespace {

TEST(Utf8Test, DecodesByTheWellFormednessRules) {
  const struct {
    std::string bytes;
    Form form;
    char32_t codePoint;
    std::size_t length;
  } kCases[] = {
      {"A", Form::kScalar, U'A', 1},
      {"\xc3\xa9x", Form::kScalar, U'\u00e9', 2},
      {"\xe2\x82\xac", Form::kScalar, U'\u20ac', 3},
      {"\xf0\x9f\x98\x80", Form::kScalar, U'\U0001F600', 4},
      {"\xf4\x8f\xbf\xbf", Form::kScalar, U'\U0010FFFF', 4},
      {"\xef\xbf\xbe", Form::kScalar, 0xFFFE, 3},  // a noncharacter is still a scalar value
      {"\xed\xa0\x80", Form::kSurrogate, 0xD800, 3},
      {"\xed\xbf\xbf", Form::kSurrogate, 0xDFFF, 3},
      {"\x80", Form::kIllFormed, 0, 1},
      {"\xc0\xaf", Form::kIllFormed, 0, 1},          // overlong two bytes
      {"\xc1\xbf", Form::kIllFormed, 0, 1},          // overlong two bytes
      {"\xe0\x80\xaf", Form::kIllFormed, 0, 1},      // overlong three bytes
      {"\xf0\x80\x80\xaf", Form::kIllFormed, 0, 1},  // overlong four bytes
      {"\xf4\x90\x80\x80", Form::kIllFormed, 0, 1},  // beyond U+10FFFF
      {"\xf5\x80\x80\x80", Form::kIllFormed, 0, 1},
      {"\xe2\x82", Form::kIllFormed, 0, 1},      // cut
      {"\xe2\x28\xa1", Form::kIllFormed, 0, 1},  // no continuation
      {"\xff", Form::kIllFormed, 0, 1},
  };
  for (const auto& c : kCases) {
    const Decoded decoded = DecodeFirst(c.bytes);
    EXPECT_EQ(c.form, decoded.form) << VisibleText(c.bytes);
    EXPECT_EQ(c.length, decoded.length) << VisibleText(c.bytes);
    if (c.form != Form::kIllFormed) {
      EXPECT_EQ(c.codePoint, decoded.codePoint) << VisibleText(c.bytes);
    }
  }
}

TEST(Utf8Test, AppendIsTheInverseOfDecode) {
  for (char32_t codePoint :
       {U'\0', U'~', U'\u0080', U'\u07ff', U'\u0800', U'\uffff', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    Append(codePoint, bytes);
    const Decoded decoded = DecodeFirst(bytes);
    EXPECT_EQ(Form::kScalar, decoded.form);
    EXPECT_EQ(codePoint, decoded.codePoint);
    EXPECT_EQ(bytes.size(), decoded.length);
  }
}

TEST(Utf8Test, ValidTextHoldsScalarValuesOnly) {
  EXPECT_TRUE(IsValid(""));
  EXPECT_TRUE(IsValid("h\xc3\xb6he \xe2\x82\xac"));
  EXPECT_FALSE(IsValid("a\xed\xa0\x80"));
  EXPECT_FALSE(IsValid("a\xff"));
  EXPECT_FALSE(IsValid("\xe2\x82"));
}

TEST(VisibleTextTest, ControlsAndBadBytesBecomeEscapes) {
  EXPECT_EQ("plain h\xc3\xb6he.dat", VisibleText("plain h\xc3\xb6he.dat"));
  EXPECT_EQ("\\x1B]0;owned\\x07", VisibleText("\x1b]0;owned\a"));
  EXPECT_EQ("a\\x0Ab\\x7F", VisibleText("a\nb\x7f"));
  EXPECT_EQ("c1 \\xC2\\x9B", VisibleText("c1 \xc2\x9b"));
  EXPECT_EQ("\\xFF\\xED\\xA0\\x80", VisibleText("\xff\xed\xa0\x80"));
  EXPECT_EQ("back\\\\slash", VisibleText("back\\slash"));
}

}  // namespace
}  // namespace vardel::utf8
