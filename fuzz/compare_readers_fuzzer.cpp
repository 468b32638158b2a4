// vardel-compare's readers on arbitrary bytes, read both as a theoretical
// hydrograph and as a recorded series: each either refuses the data with a
// message naming the file or gives points in time order; what they give is
// then compared, charted and drawn as a figure.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compare/fit_statistics.h"
#include "compare/hydrograph_figure.h"
#include "compare/series_reader.h"
#include "fuzz_check.h"
#include "plot/chart.h"
#include "plot/figure_svg.h"

namespace vardel::fuzz {
namespace {

using compare::InputError;
using compare::Series;

template <typename Parse>
std::optional<Series> Read(Parse parse, std::string_view data, const char* name) {
  try {
    Series series = parse(data, name);
    Check(series.size() > 0 && series.time.size() == series.height.size(),
          "a series that is read has points", data);
    for (std::size_t i = 0; i < series.size(); ++i) {
      Check(std::isfinite(series.time[i]) && std::isfinite(series.height[i]),
            "every value is a number", data);
      Check(i == 0 || series.time[i - 1] <= series.time[i], "the points are in time order", data);
    }
    return series;
  } catch (const InputError& error) {
    Check(std::string_view(error.what()).starts_with(std::string(name) + ": "),
          "a refusal names the file", data);
    return std::nullopt;
  }
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace vardel::compare;
  const std::string_view data(reinterpret_cast<const char*>(bytes), size);
  const std::optional<Series> curve = vardel::fuzz::Read(ParseTheoretical, data, "theo.txt");
  const std::optional<Series> record = vardel::fuzz::Read(ParseRecorded, data, "rec.dat");
  if (!curve) return 0;
  const Series* recorded = record ? &*record : nullptr;
  if (record) {
    try {
      const FitStatistics fit = CompareWithRecord(*curve, *record);
      vardel::fuzz::Check(
          fit.compared >= 2 && fit.compared + fit.beforeFront + fit.afterEnd == record->size(),
          "every recorded point is compared, before the front or after the end", data);
    } catch (const InputError&) {
      // fewer than 2 points in range: a refusal, not a fault
    }
  }
  FigureChoices choices;
  choices.title = "title";
  const vardel::plot::Figure figure =
      HydrographFigure({{&*curve}, recorded, nullptr, nullptr}, choices, {});
  const std::string chart = vardel::plot::RenderChart(figure, {vardel::plot::Charset::kUtf8, {}});
  vardel::fuzz::Check(!chart.empty(), "a chart is drawn", data);
  const std::string svg = vardel::plot::FigureSvg(figure);
  vardel::fuzz::Check(svg.ends_with("</svg>\n"), "the figure is complete", data);
  return 0;
}
