#include "plot/chart_axis.h"

#include <algorithm>
#include <vector>

#include "plot/chart.h"
#include "plot/chart_grid.h"

namespace vardel::plot::chart {
namespace {

constexpr int kMostSteps = 10;

// An x tick's label and the column of the line where it starts.
struct PlacedLabel {
  int start;
  std::string text;
};

// Each label centred under its tick and kept inside the chart's width; a
// label that would not stand a blank apart from the one before it is left
// out. The count of those left out is added to `missing`.
std::vector<PlacedLabel> PlaceLabels(const RoundAxis& x, int columns, int left, int& missing) {
  std::vector<PlacedLabel> placed;
  int free = 0;  // the first column that a label may take
  for (double tick : x.ticks) {
    std::string label = x.Label(tick);
    const int width = static_cast<int>(label.size());
    const int centre = left + TickColumn(x, tick, columns);
    const int start = std::clamp(centre - (width - 1) / 2, 0, kChartColumns - width);
    if (start < free) {
      ++missing;
      continue;
    }
    placed.push_back({start, std::move(label)});
    free = start + width + 1;
  }
  return placed;
}

}  // namespace

RoundAxis SpacedAxis(const std::function<RoundAxis(int steps)>& make, int columns, int left) {
  for (int steps = kMostSteps;; --steps) {
    RoundAxis axis = make(steps);
    std::size_t widest = 0;
    for (double tick : axis.ticks) widest = std::max(widest, axis.Label(tick).size());
    const double spacing =
        static_cast<double>(columns - 1) / static_cast<double>(axis.ticks.size() - 1);
    int missing = 0;
    PlaceLabels(axis, columns, left, missing);
    if (steps <= 2 || (spacing >= static_cast<double>(widest) + 2 && missing == 0)) return axis;
  }
}

std::string AxisLine(const RoundAxis& axis, int columns, int left, Charset charset) {
  std::string line = std::string(static_cast<std::size_t>(left - 1), ' ');
  line += Glyph(kCorner, charset);
  std::vector<bool> tickAt(static_cast<std::size_t>(columns));
  for (double tick : axis.ticks) {
    tickAt[static_cast<std::size_t>(TickColumn(axis, tick, columns))] = true;
  }
  for (int column = 0; column < columns; ++column) {
    line += Glyph(tickAt[static_cast<std::size_t>(column)] ? kTickDown : kHorizontal, charset);
  }
  return line + '\n';
}

std::string TickLabelLine(const RoundAxis& axis, int columns, int left) {
  std::string line(static_cast<std::size_t>(kChartColumns), ' ');
  int missing = 0;
  for (const PlacedLabel& label : PlaceLabels(axis, columns, left, missing)) {
    line.replace(static_cast<std::size_t>(label.start), label.text.size(), label.text);
  }
  while (line.ends_with(' ')) line.pop_back();
  return line + '\n';
}

}  // namespace vardel::plot::chart
