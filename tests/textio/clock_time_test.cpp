// Clock times of an event: seconds after an origin in the origin's offset,
// across midnight, month ends, leap days and years, either way.
#include "textio/clock_time.h"

#include <gtest/gtest.h>

namespace vardel {
namespace {

TEST(ClockTimeTest, SecondsAfterAnOriginInItsOffset) {
  struct Case {
    ClockTime origin;
    double seconds;
    const char* text;
  };
  const ClockTime summer = ClockOf(2025, 8, 14, 16, 38, 10, 0.4, 120);
  const Case cases[] = {
      {summer, 0, "2025-08-14T16:38:10.400+02:00"},
      {summer, 573.2928, "2025-08-14T16:47:43.693+02:00"},
      {summer, -58.8, "2025-08-14T16:37:11.600+02:00"},
      {summer, 0.5996, "2025-08-14T16:38:11.000+02:00"},  // the millisecond carries
      {ClockOf(2024, 2, 28, 23, 59, 59, 0, 0), 1, "2024-02-29T00:00:00.000Z"},
      {ClockOf(2023, 2, 28, 23, 59, 59, 0, 0), 1, "2023-03-01T00:00:00.000Z"},
      {ClockOf(2025, 12, 31, 23, 0, 0, 0, -330), 3600, "2026-01-01T00:00:00.000-05:30"},
      {ClockOf(2000, 1, 1, 0, 0, 0, 0, 60), -1, "1999-12-31T23:59:59.000+01:00"},
      {ClockOf(1969, 12, 31, 23, 59, 59, 0.25, 0), 0.75, "1970-01-01T00:00:00.000Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, ClockText(ClockAfter(c.origin, c.seconds)));
  // The same instant in two offsets.
  EXPECT_EQ(ClockOf(2025, 8, 14, 14, 38, 10, 0, 0).utcSeconds,
            ClockOf(2025, 8, 14, 16, 38, 10, 0, 120).utcSeconds);
}

TEST(ClockTimeTest, ParsedAsTomlWritesOffsetDateTimes) {
  struct Case {
    const char* text;
    const char* clock;  // nullptr: refused
  };
  const Case cases[] = {
      {"2025-08-14T16:38:10.4+02:00", "2025-08-14T16:38:10.400+02:00"},
      {"2025-08-14 16:38:10Z", "2025-08-14T16:38:10.000Z"},
      {"2024-02-29T23:59:59.9996-05:30", "2024-03-01T00:00:00.000-05:30"},
      {"2025-08-14T16:38:10", nullptr},         // no offset
      {"2023-02-29T00:00:00Z", nullptr},        // no such day
      {"2025-08-14T24:00:00Z", nullptr},        // no such hour
      {"2025-08-14T16:38:10.+02:00", nullptr},  // no digits after the point
      {"2025-08-14T16:38:10+2:00", nullptr},
      {"2025-08-14T16:38:10+02:00 ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<ClockTime> clock = ParseClock(c.text);
    if (c.clock == nullptr) {
      EXPECT_FALSE(clock) << c.text;
    } else {
      ASSERT_TRUE(clock) << c.text;
      EXPECT_EQ(c.clock, ClockText(*clock)) << c.text;
    }
  }
  const ClockTime clock = *ParseClock("2025-08-14T23:59:58.25+02:00");
  EXPECT_EQ("23:59:58", TimeOfDayText(clock));
  EXPECT_EQ("00:00:00.2", TimeOfDayText(ClockAfter(clock, 2), true));
  EXPECT_EQ("23:59:58.2", TimeOfDayText(clock, true));
  EXPECT_EQ("2025-08-15", DateText(ClockAfter(clock, 2)));
  EXPECT_EQ("-05:30", OffsetText(-330));
}

}  // namespace
}  // namespace vardel
