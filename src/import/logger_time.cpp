#include "import/logger_time.h"

#include <date/date.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vardel::import {
namespace {

constexpr Nanoseconds kPerMinute = 60 * kNanosecondsPerSecond;
constexpr int kFractionDigits = 9;       // nanoseconds
constexpr int kLargestOffset = 18 * 60;  // minutes: ISO 8601 and every zone stay within
// Clock times from 1900 to 2100 and seconds up to 4e9 lie within 2^62 ns of
// 0, so that the difference of any two of them fits 63 bits.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr Nanoseconds kLargestWhole = 4'000'000'000;  // s

// A cursor over the field; every Take* leaves it unchanged when it fails.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char ch) {
    if (Peek() != ch) return false;
    ++at_;
    return true;
  }
  // Exactly `count` digits.
  std::optional<int> Digits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      const std::size_t at = at_ + static_cast<std::size_t>(i);
      if (at >= text_.size() || text_[at] < '0' || text_[at] > '9') return std::nullopt;
      value = value * 10 + (text_[at] - '0');
    }
    at_ += static_cast<std::size_t>(count);
    return value;
  }
  // One to `most` digits.
  std::optional<int> SomeDigits(int most) {
    int value = 0;
    int count = 0;
    while (count < most && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + (text_[at_++] - '0');
      ++count;
    }
    if (count == 0) return std::nullopt;
    return value;
  }
  // A decimal fraction after its point, as nanoseconds; none beyond 9 digits.
  std::optional<Nanoseconds> Fraction() {
    Nanoseconds value = 0;
    int digits = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      if (++digits > kFractionDigits) return std::nullopt;
      value = value * 10 + (text_[at_++] - '0');
    }
    if (digits == 0) return std::nullopt;
    for (int i = digits; i < kFractionDigits; ++i) value *= 10;
    return value;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool IsDecimalPoint(char ch, bool decimalComma) { return ch == '.' || (decimalComma && ch == ','); }

// "+hh:mm", "+hhmm", "+hh", "Z", at the end of the field.
std::optional<OffsetMinutes> TakeOffset(Scanner& in) {
  if (in.Take('Z') || in.Take('z')) return 0;
  const int sign = in.Take('+') ? 1 : in.Take('-') ? -1 : 0;
  if (sign == 0) return std::nullopt;
  const std::optional<int> hours = in.Digits(2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  if (!in.AtEnd()) {
    in.Take(':');
    const std::optional<int> mm = in.Digits(2);
    if (!mm) return std::nullopt;
    minutes = *mm;
  }
  const int total = *hours * 60 + minutes;
  if (minutes > 59 || total > kLargestOffset) return std::nullopt;
  return sign * total;
}

// The day since 1970 of a valid date; none for an impossible one.
std::optional<Nanoseconds> DayOf(int year, int month, int day) {
  const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                 date::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  return date::sys_days{ymd}.time_since_epoch().count();
}

constexpr std::size_t kDateLength = 10;  // YYYY-MM-DD

std::optional<TimeField> ParseClock(std::string_view text, LastDate* lastDate) {
  Scanner in(text);
  const std::optional<int> year = in.Digits(4);
  if (!year || *year < kFirstYear || *year > kLastYear || !in.Take('-')) return std::nullopt;
  const std::optional<int> month = in.Digits(2);
  if (!month || !in.Take('-')) return std::nullopt;
  const std::optional<int> day = in.Digits(2);
  if (!day || !(in.Take('T') || in.Take('t') || in.Take(' '))) return std::nullopt;
  const std::string_view dateText = text.substr(0, kDateLength);
  std::optional<Nanoseconds> days;
  if (lastDate != nullptr && lastDate->text == dateText) {
    days = lastDate->days;
  } else {
    days = DayOf(*year, *month, *day);
    if (!days) return std::nullopt;
    if (lastDate != nullptr) *lastDate = {std::string(dateText), *days};
  }
  const std::optional<int> hour = in.Digits(2);
  if (!hour || !in.Take(':')) return std::nullopt;
  const std::optional<int> minute = in.Digits(2);
  if (!minute) return std::nullopt;
  int second = 0;
  Nanoseconds fraction = 0;
  if (in.Take(':')) {
    const std::optional<int> ss = in.Digits(2);
    if (!ss) return std::nullopt;
    second = *ss;
    if (IsDecimalPoint(in.Peek(), true)) {
      in.Take(in.Peek());
      const std::optional<Nanoseconds> part = in.Fraction();
      if (!part) return std::nullopt;
      fraction = *part;
    }
  }
  // A leap second has no place on a clock of equal seconds: refused.
  if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  TimeField field{TimeField::Kind::kClock, 0, std::nullopt};
  if (!in.AtEnd()) {
    field.offset = TakeOffset(in);
    if (!field.offset || !in.AtEnd()) return std::nullopt;
  }
  const Nanoseconds seconds = ((*days * 24 + *hour) * 60 + *minute) * 60 + second;
  field.value = seconds * kNanosecondsPerSecond + fraction;
  return field;
}

std::optional<TimeField> ParseSeconds(std::string_view text, bool decimalComma) {
  Scanner in(text);
  const bool negative = in.Take('-');
  if (!negative) in.Take('+');
  Nanoseconds whole = 0;
  int digits = 0;
  while (in.Peek() >= '0' && in.Peek() <= '9') {
    whole = whole * 10 + (*in.Digits(1));
    if (whole > kLargestWhole) return std::nullopt;
    ++digits;
  }
  Nanoseconds fraction = 0;
  if (IsDecimalPoint(in.Peek(), decimalComma)) {
    in.Take(in.Peek());
    if (in.Peek() >= '0' && in.Peek() <= '9') {
      const std::optional<Nanoseconds> part = in.Fraction();
      if (!part) return std::nullopt;
      fraction = *part;
      ++digits;
    }
  }
  if (digits == 0 || !in.AtEnd()) return std::nullopt;
  const Nanoseconds value = whole * kNanosecondsPerSecond + fraction;
  return TimeField{TimeField::Kind::kSeconds, negative ? -value : value, std::nullopt};
}

// Up to 9 decimals, the zeros at the end left out.
std::string FractionDigits(Nanoseconds fraction, int atLeast) {
  std::string digits(kFractionDigits, '0');
  for (int i = kFractionDigits - 1; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  std::size_t keep = digits.find_last_not_of('0');
  keep = keep == std::string::npos ? 0 : keep + 1;
  if (keep < static_cast<std::size_t>(atLeast)) keep = static_cast<std::size_t>(atLeast);
  return digits.substr(0, keep);
}

// The fields of a clock time as a --time-format reads them.
struct ClockParts {
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = 0;
  Nanoseconds fraction = 0;
  std::optional<OffsetMinutes> offset;
};

// "%F" and "%T" are short for their fields.
std::string ExpandedFormat(std::string_view format) {
  std::string expanded;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char field = format[++i];
      if (field == 'F') {
        expanded += "%Y-%m-%d";
      } else if (field == 'T') {
        expanded += "%H:%M:%S";
      } else {
        expanded += {'%', field};
      }
    } else {
      expanded += format[i];
    }
  }
  return expanded;
}

// One field of the format from the scanner; false when the text does not
// hold it.
bool TakeField(char field, Scanner& in, ClockParts& parts) {
  std::optional<int> value;
  switch (field) {
    case 'Y':
      value = in.Digits(4);
      if (value) parts.year = *value;
      break;
    case 'm':
      value = in.SomeDigits(2);
      if (value) parts.month = *value;
      break;
    case 'd':
      value = in.SomeDigits(2);
      if (value) parts.day = *value;
      break;
    case 'H':
      value = in.SomeDigits(2);
      if (value) parts.hour = *value;
      break;
    case 'M':
      value = in.Digits(2);
      if (value) parts.minute = *value;
      break;
    case 'S':
      value = in.Digits(2);
      if (!value) return false;
      parts.second = *value;
      // The seconds may carry a fraction, after a point or a comma.
      if (in.Peek() == '.' || in.Peek() == ',') {
        in.Take(in.Peek());
        const std::optional<Nanoseconds> fraction = in.Fraction();
        if (!fraction) return false;
        parts.fraction = *fraction;
      }
      return true;
    case 'z':
      parts.offset = TakeOffset(in);
      return parts.offset.has_value();
    case '%':
      return in.Take('%');
    default:
      return false;
  }
  return value.has_value();
}

}  // namespace

std::optional<TimeField> ParseFormattedTime(std::string_view text, std::string_view format) {
  const std::string expanded = ExpandedFormat(format);
  Scanner in(text);
  ClockParts parts;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    if (expanded[i] != '%') {
      if (!in.Take(expanded[i])) return std::nullopt;
    } else if (++i == expanded.size() || !TakeField(expanded[i], in, parts)) {
      return std::nullopt;
    }
  }
  if (!in.AtEnd() || parts.year < kFirstYear || parts.year > kLastYear || parts.hour > 23 ||
      parts.hour < 0 || parts.minute > 59 || parts.minute < 0 || parts.second > 59) {
    return std::nullopt;
  }
  const std::optional<Nanoseconds> days = DayOf(parts.year, parts.month, parts.day);
  if (!days) return std::nullopt;
  const Nanoseconds seconds = ((*days * 24 + parts.hour) * 60 + parts.minute) * 60 + parts.second;
  return TimeField{TimeField::Kind::kClock, seconds * kNanosecondsPerSecond + parts.fraction,
                   parts.offset};
}

bool IsTimeFormat(std::string_view format) {
  const std::string expanded = ExpandedFormat(format);
  std::string fields;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    if (expanded[i] != '%') continue;
    if (++i == expanded.size()) return false;
    if (std::string_view("YmdHMSz%").find(expanded[i]) == std::string_view::npos) return false;
    fields += expanded[i];
  }
  for (char needed : std::string_view("YmdHM")) {
    if (fields.find(needed) == std::string::npos) return false;
  }
  return true;
}

std::optional<TimeField> ParseTimeField(std::string_view text, bool decimalComma,
                                        LastDate* lastDate) {
  // A date starts with four digits and a dash; anything else is seconds.
  if (text.size() >= 5 && text[4] == '-') return ParseClock(text, lastDate);
  return ParseSeconds(text, decimalComma);
}

std::string WhyNotATime(std::string_view text, bool decimalComma) {
  const bool dated =
      text.size() > kDateLength && text[4] == '-' &&
      std::all_of(text.begin(), text.begin() + 4, [](char ch) { return ch >= '0' && ch <= '9'; });
  if (!dated) return {};
  // The same time in another year, or a second earlier, is one.
  std::string otherYear(text);
  otherYear.replace(0, 4, "2000");
  const int year = std::stoi(std::string(text.substr(0, 4)));
  if ((year < kFirstYear || year > kLastYear) && ParseTimeField(otherYear, decimalComma)) {
    return "the year " + std::string(text.substr(0, 4)) + " is outside " +
           std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) +
           ", the years of a logger's clock: is the clock set?";
  }
  const std::size_t leap = text.find(":60", kDateLength);
  if (leap != std::string_view::npos) {
    std::string earlier(text);
    earlier.replace(leap, 3, ":59");
    if (ParseTimeField(earlier, decimalComma)) {
      return "a leap second (:60), which a record of equal seconds has no place for: remove "
             "the row";
    }
  }
  return {};
}

std::optional<OffsetMinutes> ParseUtcOffset(std::string_view text) {
  if (text == "UTC" || text == "utc") return 0;
  Scanner in(text);
  std::optional<OffsetMinutes> offset = TakeOffset(in);
  if (!offset || !in.AtEnd()) return std::nullopt;
  return offset;
}

std::string ClockText(Nanoseconds utc, OffsetMinutes offset) {
  const Nanoseconds local = utc + offset * kPerMinute;
  const auto moment = date::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(local));
  const auto day = date::floor<date::days>(moment);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<std::chrono::nanoseconds> clock{moment - day};
  const int size = std::abs(offset);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  std::string shown = text;
  // Appended piece by piece: g++ 12 at -O3 takes "." + text for an overlap.
  if (clock.subseconds().count() != 0) {
    shown += '.';
    shown += FractionDigits(clock.subseconds().count(), 3);
  }
  if (offset == 0) return shown + "Z";
  std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', size / 60, size % 60);
  return shown + text;
}

std::string SecondsText(Nanoseconds duration) {
  const bool negative = duration < 0;
  // The magnitude as unsigned: the most negative duration has no positive twin.
  const auto size =
      negative ? 0 - static_cast<std::uint64_t>(duration) : static_cast<std::uint64_t>(duration);
  std::string text = negative ? "-" : "";
  text += std::to_string(size / kNanosecondsPerSecond);
  const auto fraction = static_cast<Nanoseconds>(size % kNanosecondsPerSecond);
  if (fraction != 0) {
    text += '.';
    text += FractionDigits(fraction, 0);
  }
  return text;
}

}  // namespace vardel::import
