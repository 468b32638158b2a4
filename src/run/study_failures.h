#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "run/study_member.h"

namespace vardel::run {

/// How many runs of a study failed for one reason.
struct FailureCount {
  std::string reason;
  std::int64_t runs = 0;
};

/// The failures of `runs` counted by reason, the most frequent first (equal
/// counts in the order of the reasons' texts), so that the count does not
/// depend on the order in which the runs ended.
std::vector<FailureCount> CountFailures(std::span<const MemberResult> runs);

/// The count of all failures.
std::int64_t FailedRuns(const std::vector<FailureCount>& failures);

}  // namespace vardel::run
