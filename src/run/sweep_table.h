#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event_evaluation.h"
#include "run/event.h"
#include "run/event_inputs.h"
#include "run/event_study.h"
#include "run/sweep_members.h"

namespace vardel::run {

/// What every member of a sweep shares: the event, its records read once,
/// the hydrographs asked for and the members' values. Read only while the
/// members run.
class SweepContext final {
 public:
  SweepContext(const Event& event, const EventRecords& records);

  std::int64_t members() const { return members_.count(); }
  /// The header line of the table, with its line end.
  std::string Header() const;
  /// Member `member` (from 0) evaluated and written as its row, with its
  /// line end: a member that fails is a row that says why.
  std::string Row(std::int64_t member) const;

  /// The inputs of member `member`: the event's, with the sweep's values.
  RecordedInputs RecordedInputsOf(std::int64_t member) const;
  OwnInputs OwnInputsOf(std::int64_t member) const;
  /// The hydrographs every member builds.
  const std::vector<HydrographRequest>& requests() const { return requests_; }

 private:
  const Event& event_;
  const EventRecords& records_;
  const SweepPlan& sweep_;
  SweepMembers members_;
  std::vector<HydrographRequest> requests_;

  InputValues ValuesOf(std::int64_t member) const;
};

}  // namespace vardel::run
