#include "import/zone_rules.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace vardel::import {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
  return value / by - (value % by != 0 && value < 0 ? 1 : 0);
}

// A zone's name: letters, digits and "_+-", parted by single slashes.
bool IsZoneName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.find("..") != std::string::npos || name.find("//") != std::string::npos) return false;
  for (char ch : name) {
    const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                       (ch >= '0' && ch <= '9') || ch == '_' || ch == '+' || ch == '-' || ch == '/';
    if (!plain) return false;
  }
  return true;
}

// The C library takes its zone from TZ: set when another zone is asked.
void UseZone(const std::string& name) {
  static std::string current;
  if (current == name) return;
  current = name;
  setenv("TZ", (":" + name).c_str(), 1);
  tzset();
}

}  // namespace

std::optional<ZoneRules> ZoneRules::Open(const std::string& name) {
  if (!IsZoneName(name)) return std::nullopt;
  const char* folder = std::getenv("TZDIR");
  const std::string path =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo") + "/" +
      name;
  // The C library takes a zone it cannot find for UTC, silently: the file
  // must be there and be a zone's.
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  if (!file.read(magic, sizeof magic) || std::string(magic, sizeof magic) != "TZif") {
    return std::nullopt;
  }
  return ZoneRules(name);
}

OffsetMinutes ZoneRules::OffsetAt(std::int64_t utcSeconds) const {
  UseZone(name_);
  const auto moment = static_cast<std::time_t>(utcSeconds);
  std::tm parts{};
  localtime_r(&moment, &parts);
  return static_cast<OffsetMinutes>(parts.tm_gmtoff / 60);
}

ZoneRules::Local ZoneRules::Resolve(Nanoseconds local) const {
  const std::int64_t seconds = FloorDivide(local, kNanosecondsPerSecond);
  const std::int64_t day = FloorDivide(seconds, kSecondsPerDay);
  if (day == steadyDay_) return {Fit::kOne, steadyOffset_, steadyOffset_};
  // The offsets a day before and a day after: no zone changes its clocks
  // twice within three days, so where they agree the day keeps one offset.
  const OffsetMinutes before = OffsetAt((day - 1) * kSecondsPerDay);
  const OffsetMinutes after = OffsetAt((day + 2) * kSecondsPerDay);
  if (before == after) {
    steadyDay_ = day;
    steadyOffset_ = before;
    return {Fit::kOne, before, before};
  }
  const bool beforeFits = OffsetAt(seconds - before * 60) == before;
  const bool afterFits = OffsetAt(seconds - after * 60) == after;
  if (beforeFits && afterFits) return {Fit::kRepeated, before, after};
  if (beforeFits) return {Fit::kOne, before, before};
  if (afterFits) return {Fit::kOne, after, after};
  return {Fit::kSkipped, before, after};
}

}  // namespace vardel::import
