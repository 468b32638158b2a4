#pragma once

#include "dialogue/run_io.h"

namespace vardel {

struct ModelState;
struct LogLogFit;

/// Shows the results screen and asks for the printer copy (the key y or Y).
void ShowResultsReport(RunIo& io, const ModelState& model, const LogLogFit& fit);
/// Writes the printer copy on channel 10 ("lpt1:") and closes it.
void PrintResultsReport(RunIo& io, const ModelState& model, const LogLogFit& fit);

}  // namespace vardel
