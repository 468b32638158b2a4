#include "import/logger_time.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace vardel::import {
namespace {

constexpr Nanoseconds kSecond = kNanosecondsPerSecond;

// The date library's own reading of an ISO 8601 time with its offset: the
// reference that the scanner of logger times must agree with.
Nanoseconds ReferenceUtc(const std::string& text) {
  std::istringstream in(text);
  date::sys_time<std::chrono::nanoseconds> time;
  in >> date::parse("%FT%T%Ez", time);
  EXPECT_FALSE(in.fail()) << text;
  return time.time_since_epoch().count();
}

Nanoseconds Utc(const TimeField& field) {
  return field.value - static_cast<Nanoseconds>(field.offset.value_or(0)) * 60 * kSecond;
}

TEST(LoggerTimeTest, ClockTimesWithOffsetsAgreeWithTheDateLibrary) {
  for (const char* text : {"2026-06-12T14:03:05.250+02:00", "2026-06-12T12:03:05.25+00:00",
                           "1969-12-31T23:59:59+00:00", "2024-02-29T00:00:00.000000001-09:30",
                           "2026-03-29T01:59:59.990+01:00", "2026-03-29T03:00:00.000+02:00",
                           "2000-01-01T00:00:00+14:00"}) {
    const std::optional<TimeField> field = ParseTimeField(text, false);
    ASSERT_TRUE(field) << text;
    EXPECT_EQ(TimeField::Kind::kClock, field->kind) << text;
    EXPECT_EQ(ReferenceUtc(text), Utc(*field)) << text;
  }
}

TEST(LoggerTimeTest, TheFormsLoggersWrite) {
  const Nanoseconds noon = ReferenceUtc("2026-06-12T12:00:00+00:00");
  const struct {
    const char* text;
    Nanoseconds utc;
    bool hasOffset;
  } cases[] = {
      {"2026-06-12 12:00:00", noon, false},                  // TOA5: a blank, no offset
      {"2026-06-12T12:00", noon, false},                     // no seconds
      {"2026-06-12T12:00:00Z", noon, true},                  // Z
      {"2026-06-12T14:00:00+0200", noon, true},              // offset without its colon
      {"2026-06-12T14:00:00+02", noon, true},                // hours only
      {"2026-06-12T12:00:00,5Z", noon + kSecond / 2, true},  // a decimal comma
  };
  for (const auto& c : cases) {
    const std::optional<TimeField> field = ParseTimeField(c.text, false);
    ASSERT_TRUE(field) << c.text;
    EXPECT_EQ(c.hasOffset, field->offset.has_value()) << c.text;
    EXPECT_EQ(c.utc, Utc(*field)) << c.text;
  }
}

TEST(LoggerTimeTest, SecondsAreExactToTheNanosecond) {
  const struct {
    const char* text;
    bool decimalComma;
    Nanoseconds value;
  } cases[] = {
      {"0", false, 0},
      {"12.35", false, 12 * kSecond + 350'000'000},
      {"-0.001", false, -1'000'000},
      {"+7.", false, 7 * kSecond},
      {".5", false, kSecond / 2},
      {"0.30000000", false, 300'000'000},
      {"12,5", true, 12 * kSecond + kSecond / 2},
      {"4000000000.999999999", false, 4'000'000'000 * kSecond + 999'999'999},
  };
  for (const auto& c : cases) {
    const std::optional<TimeField> field = ParseTimeField(c.text, c.decimalComma);
    ASSERT_TRUE(field) << c.text;
    EXPECT_EQ(TimeField::Kind::kSeconds, field->kind) << c.text;
    EXPECT_EQ(c.value, field->value) << c.text;
  }
}

TEST(LoggerTimeTest, RefusesWhatIsNoTime) {
  for (const char* text : {"",
                           "abc",
                           "12,5",
                           "1e3",
                           "1.2.3",
                           "--1",
                           "-",
                           ".",
                           "0.1234567891",
                           "4000000001",
                           "6371-06-12T14:03:05+01:00",
                           "1899-12-31T23:59:59Z",
                           "2026-02-30T00:00:00Z",
                           "2026-06-12T24:00:00Z",
                           "2026-06-12T12:60:00Z",
                           "2026-06-30T23:59:60Z",
                           "2026-06-12",
                           "2026-06-12T12:00:00+19:00",
                           "2026-06-12T12:00:00+02:",
                           "2026-06-12T12:00:00 +02:00",
                           "2026-6-12T12:00:00Z",
                           "2026-06-12T12:00:00.Z",
                           "2026-06-12T12:00:00.1234567891Z"}) {
    EXPECT_FALSE(ParseTimeField(text, false)) << text;
  }
}

TEST(LoggerTimeTest, UtcOffsets) {
  EXPECT_EQ(60, ParseUtcOffset("+01:00"));
  EXPECT_EQ(-330, ParseUtcOffset("-05:30"));
  EXPECT_EQ(120, ParseUtcOffset("+02"));
  EXPECT_EQ(0, ParseUtcOffset("Z"));
  EXPECT_EQ(0, ParseUtcOffset("UTC"));
  for (const char* text : {"", "1:00", "+1:00", "+01:0", "+24:00", "+01:60", "CET"}) {
    EXPECT_FALSE(ParseUtcOffset(text)) << text;
  }
}

TEST(LoggerTimeTest, TextOfClockTimesAndSeconds) {
  const Nanoseconds noon = ReferenceUtc("2026-06-12T12:00:00+00:00");
  EXPECT_EQ("2026-06-12T14:00:00+02:00", ClockText(noon, 120));
  EXPECT_EQ("2026-06-12T12:00:00.250Z", ClockText(noon + kSecond / 4, 0));
  EXPECT_EQ("2026-06-12T06:29:59.000000001-05:30", ClockText(noon - kSecond + 1, -330));
  EXPECT_EQ("1969-12-31T23:59:59.500Z", ClockText(-kSecond / 2, 0));
  EXPECT_EQ("5", SecondsText(5 * kSecond));
  EXPECT_EQ("12.35", SecondsText(12 * kSecond + 350'000'000));
  EXPECT_EQ("-0.001", SecondsText(-1'000'000));
  EXPECT_EQ("0.000000001", SecondsText(1));
  EXPECT_EQ("0", SecondsText(0));
}

}  // namespace
}  // namespace vardel::import
