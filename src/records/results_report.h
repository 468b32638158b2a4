#pragma once

#include <string>
#include <vector>

#include "records/run_io.h"

namespace vardel {

struct ModelState;
struct LogLogFit;

/// The lines of the results screen, from the intercept to the printer
/// question (empty lines included).
std::vector<std::string> ResultsScreenLines(const ModelState& model, const LogLogFit& fit);
/// The ten lines of the printer copy, the last one the form feed alone.
std::vector<std::string> ResultsPrinterLines(const ModelState& model, const LogLogFit& fit);

/// Shows the results screen and asks for the printer copy (the key y or Y).
void ShowResultsReport(RunIo& io, const ModelState& model, const LogLogFit& fit);
/// Writes the printer copy on channel 10 ("lpt1:") and closes it.
void PrintResultsReport(RunIo& io, const ModelState& model, const LogLogFit& fit);

}  // namespace vardel
