#pragma once

#include <string>
#include <vector>

namespace vardel {

struct ModelState;
struct LogLogFit;

/// The lines of the results screen, from the intercept to the printer
/// question (empty lines included).
std::vector<std::string> ResultsScreenLines(const ModelState& model, const LogLogFit& fit);
/// The ten lines of the printer copy, the last one the form feed alone.
std::vector<std::string> ResultsPrinterLines(const ModelState& model, const LogLogFit& fit);
/// How many of the screen's lines come after the results: two empty lines
/// and the printer question.
inline constexpr int kLinesAfterResults = 3;

}  // namespace vardel
