#pragma once

#include <cstdint>
#include <string>

namespace vardel::run {

/// A clock time with its offset from UTC, as an event's time origin gives
/// it: 2025-08-14T16:38:10.4+02:00.
struct ClockTime {
  std::int64_t utcSeconds = 0;  // whole seconds since 1970-01-01T00:00:00Z
  double fraction = 0;          // of a second, in [0, 1)
  int offsetMinutes = 0;        // east of UTC
};

/// The clock time `seconds` (any sign) after `origin`, in its offset.
ClockTime ClockAfter(const ClockTime& origin, double seconds);

/// A clock time as ISO 8601 in its offset, to the millisecond:
/// "2025-08-14T16:38:12.400+02:00" ("Z" for UTC).
std::string ClockText(const ClockTime& clock);

/// The clock time of a civil date and time of day at `offsetMinutes`.
ClockTime ClockOf(int year, int month, int day, int hour, int minute, int second, double fraction,
                  int offsetMinutes);

}  // namespace vardel::run
