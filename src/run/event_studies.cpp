#include "run/event_studies.h"

#include <algorithm>

#include "run/model_residuals.h"
#include "run/parallel_work.h"
#include "run/run_failure.h"
#include "run/study_member.h"

namespace vardel::run {

EventStudies RunEventStudies(const Event& event, const EventRecords& records, const PlainRun& plain,
                             int jobs, bool progress) {
  const UncertaintyPlan& plan = *event.uncertainty;
  const auto pairs = static_cast<std::size_t>(records.stationA.count);
  if (event.mode == EventMode::kRecorded && plan.recordBlock > pairs) {
    throw RunFailure("the block of the record's resampling (" + std::to_string(plan.recordBlock) +
                     " pairs) is longer than the station-A record (" + std::to_string(pairs) +
                     " pairs)");
  }
  const StudyMembers members(event, records, plain);
  // A predictive band's error, from the plain run at station A; refused
  // before the members run.
  std::optional<ModelError> modelError;
  if (!plan.bandFiles.empty() &&
      std::find(plan.bands.begin(), plan.bands.end(), BandKind::kPredictive) != plan.bands.end()) {
    modelError.emplace(ModelResidualsAtA(plain), std::max<std::size_t>(plan.recordBlock, 1),
                       plan.seed);
  }
  std::optional<SensitivityRuns> sensitivity;
  if (event.sensitivity) sensitivity.emplace(event, members);

  const std::int64_t memberCount = plan.members;
  const std::int64_t count = memberCount + (sensitivity ? sensitivity->count() : 0);
  const HydrographPoints points =
      plan.bandFiles.empty() ? HydrographPoints::kDropped : HydrographPoints::kKept;
  std::vector<MemberResult> memberResults(static_cast<std::size_t>(memberCount));
  std::vector<MemberResult> sensitivityResults(static_cast<std::size_t>(count - memberCount));
  RunInParallel(count, jobs, 1, progress, [&](std::int64_t run) {
    if (run < memberCount) {
      memberResults[static_cast<std::size_t>(run)] = members.Member(run, points);
    } else {
      sensitivityResults[static_cast<std::size_t>(run - memberCount)] =
          sensitivity->Run(run - memberCount);
    }
  });
  EventStudies studies{SummariseUncertainty(event, std::move(memberResults), jobs,
                                            modelError ? &*modelError : nullptr),
                       std::nullopt};
  if (sensitivity) studies.sensitivity = sensitivity->Summarise(sensitivityResults);
  return studies;
}

}  // namespace vardel::run
