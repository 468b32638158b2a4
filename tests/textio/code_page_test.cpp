#include "textio/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

namespace vardel {
namespace {

// The system's own converter for code page 437 is the reference for the
// upper half; it maps the control codes to themselves, not to symbols.
char32_t SystemCp437ToUnicode(std::uint8_t byte) {
  iconv_t converter = iconv_open("UTF-32LE", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char in = static_cast<char>(byte);
  unsigned char out[4] = {};
  char* inPointer = &in;
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1)) return 0;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(CodePageTest, UpperHalfMatchesTheSystemConverter) {
  if (SystemCp437ToUnicode('A') != U'A') GTEST_SKIP() << "no IBM437 converter";
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(byte)),
              SystemCp437ToUnicode(static_cast<std::uint8_t>(byte)));
  }
}

TEST(CodePageTest, EveryUpperByteComesBackFromItsGlyph) {
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte);
  }
}

TEST(CodePageTest, ControlCodesShowTheirSymbols) {
  EXPECT_EQ(U' ', Cp437ToUnicode(0));
  EXPECT_EQ(U'\u263A', Cp437ToUnicode(1));
  EXPECT_EQ(U'\u2022', Cp437ToUnicode(7));
  EXPECT_EQ(U'\u2192', Cp437ToUnicode(26));
  EXPECT_EQ(U'\u25BC', Cp437ToUnicode(31));
  EXPECT_EQ(U'\u2302', Cp437ToUnicode(127));
  EXPECT_EQ(U'A', Cp437ToUnicode('A'));
}

TEST(CodePageTest, TypedSymbolsOfControlCodesAndForeignCharactersHaveNoByte) {
  // A typed smiley must not become Ctrl+A, an editor key.
  for (char32_t ch : {U'\u263A', U'\u2192', U'\u2302', U'\u20AC', U'\u0100', U'A', U' '}) {
    SCOPED_TRACE(static_cast<std::uint32_t>(ch));
    EXPECT_EQ(UnicodeToCp437(ch), std::nullopt);
  }
}

}  // namespace
TEST(CodePageTest, Utf8LinesBecomeSingleByteTextAndBack) {
  EXPECT_EQ("caf\x82.txt", Utf8ToCp437("caf\xC3\xA9.txt"));  // é has byte 130
  EXPECT_EQ(std::nullopt, Utf8ToCp437("a\xE2\x82\xAC"
                                      "b"));             // € has none
  EXPECT_EQ(std::nullopt, Utf8ToCp437("\xED\xA0\x80"));  // nor has a surrogate's half
  EXPECT_EQ("\xE9t\xE9", Utf8ToCp437("\xE9t\xE9"));      // not UTF-8: kept as it is
  EXPECT_EQ("\xC3", Utf8ToCp437("\xC3"));                // a cut sequence is kept too
  EXPECT_EQ("caf\xC3\xA9.txt", Cp437ToUtf8("caf\x82.txt"));
  EXPECT_EQ("\xE2\x96\x91", Cp437ToUtf8("\xB0"));  // the light shade
  EXPECT_EQ("plain", Cp437ToUtf8("plain"));
}

// Every byte, control codes included, is written as the glyph the screen
// shows for it, and that glyph reads back as the byte where it is typeable.
TEST(CodePageTest, EveryByteIsWrittenAsItsGlyph) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    std::string expected;
    if (glyph < 0x80) {
      expected = std::string(1, static_cast<char>(glyph));
    } else if (glyph < 0x800) {
      expected = {static_cast<char>(0xC0 | (glyph >> 6)), static_cast<char>(0x80 | (glyph & 0x3F))};
    } else {
      expected = {static_cast<char>(0xE0 | (glyph >> 12)),
                  static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (glyph & 0x3F))};
    }
    EXPECT_EQ(expected, Cp437ToUtf8(std::string(1, static_cast<char>(byte))));
  }
}

}  // namespace vardel
