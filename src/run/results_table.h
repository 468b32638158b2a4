#pragma once

#include <string>

#include "run/event.h"
#include "run/event_study.h"

namespace vardel::run {

/// The results of a recorded event for standard output: a table of symbol,
/// quantity, value and unit, each value the shortest decimal that reads back
/// to the single the model holds (every digit it has, never the results
/// screen's "%" of a field too narrow), then the log-log fit. Empty for an
/// event of own parameters, which has no results screen.
std::string ResultsTable(const Event& event, const PlainRun& study);

}  // namespace vardel::run
