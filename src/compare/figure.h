#pragma once

#include <string>
#include <vector>

#include "compare/round_ticks.h"
#include "compare/series.h"

namespace vardel::compare {

/// A figure for a report: series on two round axes, with labels, a legend
/// and a title; drawn by FigureSvg.
struct Figure {
  enum class Style { kLine, kOpenCircles };
  struct Data {
    std::string label;  // the legend's text
    Style style = Style::kLine;
    std::string colour;  // "#rrggbb"
    std::vector<double> x, y;
  };
  std::string title;
  std::string xLabel, yLabel;
  RoundAxis x, y;
  std::vector<Data> data;
};

/// The figure of theoretical curves (lines) and a recorded series (open
/// circles, may be null), labelled with time and flow height.
Figure HydrographFigure(const std::vector<const Series*>& curves, const Series* recorded,
                        const std::string& title);

/// The figure as an SVG 1.1 document: the same figure gives the same bytes,
/// whatever the locale; every text is escaped.
std::string FigureSvg(const Figure& figure);

}  // namespace vardel::compare
