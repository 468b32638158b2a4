#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "import/logger_time.h"

namespace vardel::import {

/// The rules of a time zone of the system's database (/usr/share/zoneinfo,
/// or $TZDIR), read through the C library: the UTC offset of each clock
/// time, summer time included.
class ZoneRules final {
 public:
  /// The zone `name` ("Europe/Zurich"), or none when the database has no
  /// such zone.
  static std::optional<ZoneRules> Open(const std::string& name);

  enum class Fit { kOne, kSkipped, kRepeated };
  /// What a clock time on the zone's clocks is: one moment at `offset`, a
  /// time the clocks skip (they go from `offset` to `other`), or one they
  /// show twice (at `offset`, then at `other`).
  struct Local {
    Fit fit = Fit::kOne;
    OffsetMinutes offset = 0;
    OffsetMinutes other = 0;
  };
  /// `local` is the clock time counted as if it were UTC.
  Local Resolve(Nanoseconds local) const;

  const std::string& name() const { return name_; }

 private:
  explicit ZoneRules(std::string name) : name_(std::move(name)) {}
  OffsetMinutes OffsetAt(std::int64_t utcSeconds) const;

  std::string name_;
  // The last day whose clock times all keep one offset.
  mutable std::int64_t steadyDay_ = INT64_MIN;
  mutable OffsetMinutes steadyOffset_ = 0;
};

}  // namespace vardel::import
