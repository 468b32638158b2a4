#pragma once

#include <cstdint>
#include <functional>

namespace vardel::run {

/// Runs `work(i)` once for every i from 0 to count - 1 on up to `jobs`
/// threads, each taking the next `grain` indices in turn (no more threads
/// than there are such shares). `work` must be safe to run on several
/// threads at once for different indices. With `progress`, a line on
/// standard error says how many of the `count` members are done. A break
/// or a termination signal stops every thread at once; the call then throws
/// BreakRequest or TerminationRequest. The first exception that `work`
/// throws stops the others too and is thrown again once every thread has
/// ended.
void RunInParallel(std::int64_t count, int jobs, std::int64_t grain, bool progress,
                   const std::function<void(std::int64_t)>& work);

}  // namespace vardel::run
