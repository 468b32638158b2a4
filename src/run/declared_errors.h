#pragma once

#include <string>
#include <vector>

#include "records/log_log_fit.h"
#include "records/recorded_series.h"
#include "run/event.h"

namespace vardel::run {

/// What an uncertainty study of a recorded event leaves out of what its
/// records show: the declared error of station A's peak height against the
/// scatter of the station-A record about its log-log fit (`shiftedA`, the
/// last pass's times, about `fit`), each as a relative standard deviation,
/// and a record that is not resampled. A declared error below three quarters
/// of the scatter is too small. Each warning gives both figures; none
/// for an event without a study.
std::vector<std::string> DeclaredErrorWarnings(const Event& event, const RecordedSeries& shiftedA,
                                               const LogLogFit& fit);

}  // namespace vardel::run
