#include "console/reply_conversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vardel {
namespace {

struct NumberCase {
  const char* reply;
  Refusal refusal;
  float value;
};

TEST(ReplyConversionTest, Numbers) {
  const NumberCase cases[] = {
      {"", Refusal::kNone, 0},
      {"   ", Refusal::kNone, 0},
      {"2", Refusal::kNone, 2},
      {" 2.5 ", Refusal::kNone, 2.5f},
      {"1 000", Refusal::kNone, 1000},
      {"- 1 . 5", Refusal::kNone, -1.5f},
      {"+7", Refusal::kNone, 7},
      {"1d3", Refusal::kNone, 1000},
      {"2.5E1", Refusal::kNone, 25},
      {"2.5d1", Refusal::kNone, 25},
      {"1e-2", Refusal::kNone, 0.01f},
      {".5", Refusal::kNone, 0.5f},
      {"0.1", Refusal::kNone, 0.1f},
      {"&H10", Refusal::kNone, 16},
      {"&h1f", Refusal::kNone, 31},
      {"&O17", Refusal::kNone, 15},
      {"&17", Refusal::kNone, 15},
      {"&HFFFF", Refusal::kNone, -1},
      {"12!", Refusal::kNone, 12},
      {"1.5#", Refusal::kNone, 1.5f},
      {"12%", Refusal::kNone, 12},
      {"70000&", Refusal::kNone, 70000},
      {"1.5%", Refusal::kTypeMismatch, 0},
      {"40000%", Refusal::kTypeMismatch, 0},
      {"1e2&", Refusal::kTypeMismatch, 0},
      {"12abc", Refusal::kRedo, 0},
      {"1,5", Refusal::kRedo, 0},
      {"abc", Refusal::kRedo, 0},
      {"\"1\"", Refusal::kRedo, 0},
      {"1..2", Refusal::kRedo, 0},
      {"12!!", Refusal::kRedo, 0},
      {"1e39", Refusal::kOverflow, 0},
      {"-1e39", Refusal::kOverflow, 0},
      {"1e400", Refusal::kOverflow, 0},
      {"1e-400", Refusal::kNone, 0},
      // Exponents at the ends of a long: their sum with the digits' order must
      // not wrap around.
      {"2d9223372036854775807", Refusal::kOverflow, 0},
      {"2d99999999999999999999", Refusal::kOverflow, 0},
      {"0.002d-9223372036854775807", Refusal::kNone, 0},
      {"&H1FFFFFFFF", Refusal::kOverflow, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Converted<float> result = ConvertNumberReply(c.reply);
    EXPECT_EQ(c.refusal, result.refusal);
    if (c.refusal == Refusal::kNone) {
      EXPECT_EQ(c.value, result.value);
    }
  }
}

TEST(ReplyConversionTest, NumbersAreReadAtDoublePrecisionThenRounded) {
  // 0.1 read as a double and then rounded to single is the nearest single.
  EXPECT_EQ(0.1f, ConvertNumberReply("0.1").value);
  EXPECT_EQ(3.4028235e38f, ConvertNumberReply("3.4028235E38").value);
}

struct IntegerCase {
  const char* reply;
  Refusal refusal;
  int value;
};

TEST(ReplyConversionTest, WholeNumbers) {
  const IntegerCase cases[] = {
      {"2.5", Refusal::kNone, 2},       {"3.5", Refusal::kNone, 4},
      {"-2.5", Refusal::kNone, -2},     {"2.6", Refusal::kNone, 3},
      {"32767", Refusal::kNone, 32767}, {"-32768", Refusal::kNone, -32768},
      {"32768", Refusal::kOverflow, 0}, {"32767.5", Refusal::kOverflow, 0},
      {"", Refusal::kNone, 0},          {"150", Refusal::kNone, 150},
      {"1e2", Refusal::kNone, 100},     {"x", Refusal::kRedo, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Converted<std::int16_t> result = ConvertIntegerReply(c.reply);
    EXPECT_EQ(c.refusal, result.refusal);
    if (c.refusal == Refusal::kNone) {
      EXPECT_EQ(c.value, result.value);
    }
  }
}

struct TextCase {
  const char* reply;
  Refusal refusal;
  const char* value;
};

TEST(ReplyConversionTest, Texts) {
  const TextCase cases[] = {
      {"  data.txt  ", Refusal::kNone, "data.txt"},
      {"", Refusal::kNone, ""},
      {"    ", Refusal::kNone, ""},
      {"a,b", Refusal::kRedo, ""},
      {"\"a,b\"", Refusal::kNone, "a,b"},
      {"  \" a b \"  ", Refusal::kNone, " a b "},
      {"\"a\"b", Refusal::kRedo, ""},
      {"\"open ended, ", Refusal::kNone, "open ended, "},
      {"Mixed Case", Refusal::kNone, "Mixed Case"},
      {"a\"b", Refusal::kNone, "a\"b"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Converted<std::string> result = ConvertTextReply(c.reply);
    EXPECT_EQ(c.refusal, result.refusal);
    if (c.refusal == Refusal::kNone) {
      EXPECT_EQ(c.value, result.value);
    }
  }
}

}  // namespace
}  // namespace vardel
