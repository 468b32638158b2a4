#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vardel::import {

/// Nanoseconds: since 1970-01-01T00:00:00Z for a clock time, or as a column
/// of seconds counts them.
using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds kNanosecondsPerSecond = 1'000'000'000;

/// A UTC offset in minutes east of Greenwich (+01:00 is 60).
using OffsetMinutes = int;

/// A time field as read: an ISO 8601 date and time, with the offset it
/// gives, or a number of seconds.
struct TimeField {
  enum class Kind { kClock, kSeconds };
  Kind kind = Kind::kSeconds;
  Nanoseconds value = 0;  // a clock time without an offset: as if it were UTC
  std::optional<OffsetMinutes> offset;
};

/// The last date a reader met and its day since 1970: the rows of a logger
/// file share their date for hours, and the calendar is then not worked again.
struct LastDate {
  std::string text;
  std::int64_t days = 0;
};

/// Reads "YYYY-MM-DD[T ]hh:mm[:ss[.fraction]][Z|+hh[:mm]|-hh[:mm]]" (a comma
/// may stand for the decimal point; at most 9 decimals; years 1900 to 2100)
/// or a decimal number of seconds up to 4e9 (the decimal comma with
/// `decimalComma`). None for anything else: an impossible date or time of
/// day, a leap second, more decimals.
std::optional<TimeField> ParseTimeField(std::string_view text, bool decimalComma,
                                        LastDate* lastDate = nullptr);

/// Reads a clock time as `format` writes it, strftime's way: %Y (4 digits),
/// %m, %d and %H (1 or 2), %M and %S (2; the seconds may carry a fraction
/// after '.' or ','), %z (an offset, last), %F (%Y-%m-%d), %T (%H:%M:%S), %%;
/// every other character stands for itself. None for a text that does not
/// match or an impossible date or time.
std::optional<TimeField> ParseFormattedTime(std::string_view text, std::string_view format);

/// A format ParseFormattedTime takes: its fields known, with a year, a
/// month, a day, hours and minutes.
bool IsTimeFormat(std::string_view format);

/// Why a text that ParseTimeField refuses is no time, where it is one but for
/// its year (outside 1900 to 2100) or a leap second; empty otherwise.
std::string WhyNotATime(std::string_view text, bool decimalComma);

/// Reads "+HH:MM", "-HH:MM", "+HH", "Z" or "UTC": an offset of at most 18 h.
std::optional<OffsetMinutes> ParseUtcOffset(std::string_view text);

/// "2026-06-12T14:03:05.250+02:00": the clock time at that offset, with the
/// fraction's digits only as far as they are not zeros (at least 3 when
/// there is one).
std::string ClockText(Nanoseconds utc, OffsetMinutes offset);

/// Seconds with the fewest digits that give them exactly: "5", "12.35", "-0.001".
std::string SecondsText(Nanoseconds duration);

}  // namespace vardel::import
