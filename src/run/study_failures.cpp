#include "run/study_failures.h"

#include <algorithm>
#include <map>

namespace vardel::run {

std::vector<FailureCount> CountFailures(std::span<const MemberResult> runs) {
  std::map<FailureReason, std::int64_t> byReason;
  for (const MemberResult& run : runs) {
    if (run.failure) ++byReason[*run.failure];
  }
  std::vector<FailureCount> failures;
  failures.reserve(byReason.size());
  for (const auto& [reason, count] : byReason) failures.push_back({ReasonText(reason), count});
  std::sort(failures.begin(), failures.end(), [](const FailureCount& x, const FailureCount& y) {
    return x.runs != y.runs ? x.runs > y.runs : x.reason < y.reason;
  });
  return failures;
}

std::int64_t FailedRuns(const std::vector<FailureCount>& failures) {
  std::int64_t failed = 0;
  for (const FailureCount& failure : failures) failed += failure.runs;
  return failed;
}

}  // namespace vardel::run
