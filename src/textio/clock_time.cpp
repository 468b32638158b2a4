#include "textio/clock_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vardel {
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

// The civil time of a clock in its offset, to the millisecond.
struct LocalTime {
  Civil date;
  int hour, minute, second, milli;
};

LocalTime LocalOf(const ClockTime& clock) {
  std::int64_t millis = clock.utcSeconds * 1000 + std::llround(clock.fraction * 1000) +
                        std::int64_t{clock.offsetMinutes} * 60000;
  const std::int64_t days = FloorDiv(millis, kSecondsPerDay * 1000);
  millis -= days * kSecondsPerDay * 1000;
  return {CivilFromDays(days), static_cast<int>(millis / 3600000),
          static_cast<int>(millis / 60000 % 60), static_cast<int>(millis / 1000 % 60),
          static_cast<int>(millis % 1000)};
}

// The digits of `text` from `at`, exactly `count` of them; -1 otherwise.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

double SecondsOfDay(const ClockTime& clock) {
  const std::int64_t local = clock.utcSeconds + std::int64_t{clock.offsetMinutes} * 60;
  return static_cast<double>(local - FloorDiv(local, kSecondsPerDay) * kSecondsPerDay) +
         clock.fraction;
}

std::string OffsetText(int offsetMinutes) {
  if (offsetMinutes == 0) return "Z";
  const int size = std::abs(offsetMinutes);
  char text[32];
  std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', size / 60,
                size % 60);
  return text;
}

std::string TimeOfDayText(const ClockTime& clock, bool tenths) {
  const LocalTime local = LocalOf(clock);
  char text[48];
  if (tenths) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%d", local.hour, local.minute, local.second,
                  local.milli / 100);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.hour, local.minute, local.second);
  }
  return text;
}

std::string DateText(const ClockTime& clock) {
  const LocalTime local = LocalOf(clock);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(local.date.year),
                local.date.month, local.date.day);
  return text;
}

std::optional<ClockTime> ParseClock(std::string_view text) {
  const int year = DigitsAt(text, 0, 4);
  const int month = DigitsAt(text, 5, 2);
  const int day = DigitsAt(text, 8, 2);
  const int hour = DigitsAt(text, 11, 2);
  const int minute = DigitsAt(text, 14, 2);
  const int second = DigitsAt(text, 17, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || text[4] != '-' ||
      text[7] != '-' || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
      text[13] != ':' || text[16] != ':' || !IsDay(year, month, day) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  std::size_t at = 19;
  double fraction = 0;
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    ++at;
    const std::size_t first = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10) {
      fraction += (text[at] - '0') * scale;
    }
    if (at == first) return std::nullopt;
  }
  int offset = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z') && at + 1 == text.size()) {
    offset = 0;
  } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') && text[at + 3] == ':') {
    const int hours = DigitsAt(text, at + 1, 2);
    const int minutes = DigitsAt(text, at + 4, 2);
    if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59) return std::nullopt;
    offset = (hours * 60 + minutes) * (text[at] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  return ClockOf(year, month, day, hour, minute, second, fraction, offset);
}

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
  const LocalTime local = LocalOf(clock);
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%03d",
                static_cast<long long>(local.date.year), local.date.month, local.date.day,
                local.hour, local.minute, local.second, local.milli);
  return text + OffsetText(clock.offsetMinutes);
}

}  // namespace vardel
