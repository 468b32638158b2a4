// Clock times of an event: seconds after an origin in the origin's offset,
// across midnight, month ends, leap days and years, either way.
#include "run/clock_time.h"

#include <gtest/gtest.h>

namespace vardel::run {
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

}  // namespace
}  // namespace vardel::run
