#include "run/clock_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vardel::run {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the eras of
// 400 years in which the calendar repeats).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

ClockTime ClockOf(int year, int month, int day, int hour, int minute, int second, double fraction,
                  int offsetMinutes) {
  const std::int64_t local =
      DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return {local - std::int64_t{offsetMinutes} * 60, fraction, offsetMinutes};
}

ClockTime ClockAfter(const ClockTime& origin, double seconds) {
  const double whole = std::floor(seconds);
  double fraction = origin.fraction + (seconds - whole);
  auto utc = origin.utcSeconds + static_cast<std::int64_t>(whole);
  if (fraction >= 1) {
    fraction -= 1;
    utc += 1;
  }
  return {utc, fraction, origin.offsetMinutes};
}

std::string ClockText(const ClockTime& clock) {
  // To the millisecond, the carry of the rounding into the seconds included.
  std::int64_t millis = clock.utcSeconds * 1000 + std::llround(clock.fraction * 1000) +
                        std::int64_t{clock.offsetMinutes} * 60000;
  const std::int64_t days = FloorDiv(millis, kSecondsPerDay * 1000);
  millis -= days * kSecondsPerDay * 1000;
  const Civil date = CivilFromDays(days);
  const int hour = static_cast<int>(millis / 3600000);
  const int minute = static_cast<int>(millis / 60000 % 60);
  const int second = static_cast<int>(millis / 1000 % 60);
  const int milli = static_cast<int>(millis % 1000);
  char offset[32] = "Z";
  if (clock.offsetMinutes != 0) {
    const int size = std::abs(clock.offsetMinutes);
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", clock.offsetMinutes < 0 ? '-' : '+',
                  size / 60, size % 60);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%03d%s",
                static_cast<long long>(date.year), date.month, date.day, hour, minute, second,
                milli, offset);
  return text;
}

}  // namespace vardel::run
