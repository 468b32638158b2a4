#pragma once

#include <optional>

#include "run/event.h"
#include "run/event_study.h"
#include "run/sensitivity_study.h"
#include "run/uncertainty_summary.h"

namespace vardel::run {

/// What the uncertainty study of an event and its sensitivity study found.
struct EventStudies {
  UncertaintySummary uncertainty;
  std::optional<SensitivitySummary> sensitivity;
};

/// Runs the members of the event's [uncertainty] and the runs of its
/// [sensitivity] about the plain run `plain`, all on `jobs` threads in one
/// loop with one progress line (with `progress`), and summarises them; the
/// results do not depend on the threads. Throws RunFailure when every member
/// failed or the record is shorter than a block; a break or a termination
/// signal as RunInParallel does.
EventStudies RunEventStudies(const Event& event, const EventRecords& records, const PlainRun& plain,
                             int jobs, bool progress);

}  // namespace vardel::run
