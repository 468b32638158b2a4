#pragma once

#include <string>

#include "run/event.h"
#include "run/uncertainty_summary.h"

namespace vardel::run {

/// The uncertainty study for standard output, after the results: over how
/// many members the intervals stand, how many failed and why, and a table of
/// each result's median and central intervals.
std::string UncertaintyText(const Event& event, const UncertaintySummary& summary);

/// The failures of a study's runs, a line each: "  3 members: the ...".
std::string FailureLines(const std::vector<FailureCount>& failures, const char* noun);

}  // namespace vardel::run
