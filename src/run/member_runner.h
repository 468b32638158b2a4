#pragma once

#include <cstdint>
#include <functional>

namespace vardel::run {

/// Runs `member(i)` for every member i from 0 to `count` - 1 on `jobs`
/// threads, each member once, in no fixed order: what a member writes must
/// be its own. With `progress`, a line on standard error says how far it is.
/// A break or a termination signal stops every thread at once; the call then
/// throws BreakRequest or TerminationRequest. The first exception a member
/// throws ends the run too, and is thrown again here.
void RunMembers(std::int64_t count, int jobs, bool progress,
                const std::function<void(std::int64_t)>& member);

}  // namespace vardel::run
