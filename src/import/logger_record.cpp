#include "import/logger_record.h"

namespace vardel::import {

std::string LoggerRecord::TimeText(Nanoseconds moment) const {
  if (timeKind == TimeField::Kind::kClock) return ClockText(moment, shownOffset);
  return SecondsText(moment) + " s";
}

double LoggerRecord::SecondsBetween(Nanoseconds from, Nanoseconds to) {
  return static_cast<double>(to - from) / static_cast<double>(kNanosecondsPerSecond);
}

}  // namespace vardel::import
