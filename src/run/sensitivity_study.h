#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/event.h"
#include "run/study_failures.h"
#include "run/study_member.h"
#include "run/study_outputs.h"
#include "uncertainty/saltelli_design.h"
#include "uncertainty/sobol_indices.h"
#include "uncertainty/tornado.h"

namespace vardel::run {

/// The sensitivity of one output to the study's inputs.
struct OutputSensitivity {
  StudyOutput output;
  std::optional<uncertainty::SobolIndices> indices;  // none when fewer than 2 rows were complete
  std::optional<uncertainty::Tornado> tornado;       // of the inputs that have one; NaN: failed
};

/// What a sensitivity study found.
struct SensitivitySummary {
  std::vector<std::string> inputs;         // of the Sobol indices, "record" last when resampled
  std::vector<std::string> tornadoInputs;  // of the tornado's bars (bar.input indexes them)
  std::vector<uncertainty::Interval> tornadoEnds;  // each tornado input's low and high end
  double tornadoLevel = 0;                         // whose central intervals give the ends
  std::int64_t base = 0;                           // the design's rows
  std::int64_t rowsUsed = 0;                       // those whose runs all succeeded
  std::int64_t runs = 0;                           // of the design and the tornado
  std::vector<FailureCount> failures;
  std::int64_t failed = 0;
  std::vector<OutputSensitivity> outputs;
};

/// The runs of a sensitivity study: Saltelli's design over the inputs whose
/// error is above 0 (and, when it is resampled, the record, whose unit
/// coordinate picks the resampling), then the tornado's: the event as given
/// and each input at either end of the central interval of the largest
/// level of [uncertainty], the others as given and the record as read.
class SensitivityRuns {
 public:
  SensitivityRuns(const Event& event, const StudyMembers& members);

  std::int64_t count() const { return static_cast<std::int64_t>(design_.Runs() + tornado_.size()); }
  /// Run `run` (from 0 to count() - 1), on any thread.
  MemberResult Run(std::int64_t run) const;
  /// The indices and the tornado of every output from the runs' results.
  SensitivitySummary Summarise(const std::vector<MemberResult>& runs) const;

 private:
  const Event& event_;
  const StudyMembers& members_;
  std::vector<InputError> varied_;  // the inputs whose error is above 0
  bool record_;                     // the record is resampled
  uncertainty::SaltelliDesign design_;
  double tornadoLevel_;
  std::vector<std::vector<double>> tornado_;  // the tornado's inputs, run by run

  std::vector<std::size_t> CompleteRows(const std::vector<MemberResult>& runs) const;
};

}  // namespace vardel::run
