#pragma once

#include <optional>
#include <string>

#include "plot/bar_chart.h"
#include "run/sensitivity_study.h"

namespace vardel::run {

/// The sensitivity study for standard output: its design and its failed
/// runs, then for each output the Sobol indices of each input with their
/// bootstrap intervals and the tornado; with `chart`, the indices' bar chart
/// after each output's table, in that character set.
std::string SensitivityText(const SensitivitySummary& summary, const SensitivityPlan& plan,
                            std::optional<plot::Charset> chart);

/// The bar chart of the indices: a panel per output that has them, a group
/// per input, its first-order and its total index with their intervals.
plot::BarChart SensitivityChart(const SensitivitySummary& summary, const SensitivityPlan& plan);

}  // namespace vardel::run
