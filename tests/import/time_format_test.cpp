#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "import/logger_time.h"
#include "import/zone_rules.h"

namespace vardel::import {
namespace {

constexpr Nanoseconds kSecond = kNanosecondsPerSecond;

// The moment an ISO 8601 time names, from the scanner of ISO times.
Nanoseconds Iso(const char* text) {
  const std::optional<TimeField> field = ParseTimeField(text, false);
  EXPECT_TRUE(field) << text;
  return field ? field->value - field->offset.value_or(0) * 60 * kSecond : 0;
}

TEST(TimeFormatTest, StrftimeFieldsReadWhatLoggersExport) {
  const struct {
    const char* text;
    const char* format;
    const char* iso;  // the same clock time, or none when refused
  } cases[] = {
      {"14.08.2025 16:30:00", "%d.%m.%Y %H:%M:%S", "2025-08-14T16:30:00Z"},
      {"1.8.2025 6:05:09,25", "%d.%m.%Y %H:%M:%S", "2025-08-01T06:05:09.25Z"},
      {"08/14/2025 16:30:00.125", "%m/%d/%Y %T", "2025-08-14T16:30:00.125Z"},
      {"2025-08-14 16:30 +0200", "%F %H:%M %z", "2025-08-14T16:30:00+02:00"},
      {"14.08.2025 16:30:00%", "%d.%m.%Y %T%%", "2025-08-14T16:30:00Z"},
      {"31.02.2025 16:30:00", "%d.%m.%Y %T", nullptr},   // no such day
      {"14.08.2025 24:30:00", "%d.%m.%Y %T", nullptr},   // no such hour
      {"14.08.2025 16:30:60", "%d.%m.%Y %T", nullptr},   // a leap second
      {"14.08.2025 16:30:00x", "%d.%m.%Y %T", nullptr},  // more than the format
      {"14-08-2025 16:30:00", "%d.%m.%Y %T", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<TimeField> field = ParseFormattedTime(c.text, c.format);
    ASSERT_EQ(c.iso != nullptr, field.has_value()) << c.text;
    if (!field) continue;
    EXPECT_EQ(Iso(c.iso), field->value - field->offset.value_or(0) * 60 * kSecond) << c.text;
  }
  EXPECT_TRUE(IsTimeFormat("%d.%m.%Y %H:%M:%S"));
  EXPECT_TRUE(IsTimeFormat("%F %T"));
  EXPECT_FALSE(IsTimeFormat("%d.%m.%Y"));              // no time of day
  EXPECT_FALSE(IsTimeFormat("%d.%m.%Y %H:%M:%S %Q"));  // an unknown field
  EXPECT_FALSE(IsTimeFormat("%F %T%"));
}

TEST(ZoneRulesTest, SummerTimeGivesEachClockTimeItsOffsetAndNamesTheGaps) {
  const std::optional<ZoneRules> zone = ZoneRules::Open("Europe/Zurich");
  ASSERT_TRUE(zone);
  const struct {
    const char* local;  // as if UTC
    ZoneRules::Fit fit;
    OffsetMinutes offset;
  } cases[] = {
      {"2026-01-15T12:00:00Z", ZoneRules::Fit::kOne, 60},
      {"2026-06-12T14:03:00Z", ZoneRules::Fit::kOne, 120},
      {"2026-03-29T01:59:59Z", ZoneRules::Fit::kOne, 60},
      {"2026-03-29T02:30:00Z", ZoneRules::Fit::kSkipped, 60},
      {"2026-03-29T03:00:00Z", ZoneRules::Fit::kOne, 120},
      {"2026-10-25T01:59:59Z", ZoneRules::Fit::kOne, 120},
      {"2026-10-25T02:30:00Z", ZoneRules::Fit::kRepeated, 120},
      {"2026-10-25T03:00:00Z", ZoneRules::Fit::kOne, 60},
  };
  for (const auto& c : cases) {
    const ZoneRules::Local local = zone->Resolve(Iso(c.local));
    EXPECT_EQ(c.fit, local.fit) << c.local;
    EXPECT_EQ(c.offset, local.offset) << c.local;
  }
  for (const char* name : {"Mars/Base", "../etc/passwd", "/etc/localtime", "", "Europe"}) {
    EXPECT_FALSE(ZoneRules::Open(name)) << name;
  }
}

}  // namespace
}  // namespace vardel::import
