#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardel {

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

/// The time of day of a clock time in its offset, "16:47:40" (with tenths
/// when `tenths`: "16:47:40.5"), and its date, "2025-08-14".
std::string TimeOfDayText(const ClockTime& clock, bool tenths = false);
std::string DateText(const ClockTime& clock);

/// The time of day of a clock time in its offset, in seconds after its
/// midnight.
double SecondsOfDay(const ClockTime& clock);

/// The offset as ISO 8601 writes it: "+02:00", "-05:30", "Z".
std::string OffsetText(int offsetMinutes);

/// An ISO 8601 date and time with its offset, as TOML writes one:
/// 2025-08-14T16:38:10.4+02:00 (or a blank for the T, or Z for UTC). None
/// for anything else, a time without its offset included.
std::optional<ClockTime> ParseClock(std::string_view text);

/// The clock time of a civil date and time of day at `offsetMinutes`.
ClockTime ClockOf(int year, int month, int day, int hour, int minute, int second, double fraction,
                  int offsetMinutes);

}  // namespace vardel
