#pragma once

#include <string>
#include <vector>

#include "run/event.h"
#include "run/study_member.h"

namespace vardel::run {

/// A result of the event's runs that a sensitivity study looks at.
struct StudyOutput {
  enum class Kind { kK, kPeakHeight, kPeakTime, kLeadTime };
  Kind kind = Kind::kK;
  std::size_t place = 0;  // the [[hydrograph]], for all but kK
  std::string key;        // as the summary names it: "K", "peak_height at b"
  std::string title;      // as the tables name it: "K", "hp at station B"
  std::string unit;       // "m", "s"; empty for K
};

/// The results of the event that vary with its inputs: K (recorded), then
/// at each [[hydrograph]] place hp, the time of the peak and (recorded,
/// away from station A) the lead time.
std::vector<StudyOutput> StudyOutputs(const Event& event);

/// The value of `output` in the run `result`; NaN when the run failed.
double OutputValue(const MemberResult& result, const StudyOutput& output);

}  // namespace vardel::run
