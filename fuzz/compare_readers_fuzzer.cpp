// vardel-compare's readers on arbitrary bytes, read both as a theoretical
// hydrograph and as a recorded series: each either refuses the data with a
// message naming the file or gives points in time order; what they give is
// then compared, charted and drawn as a figure. The same bytes, as draws,
// also write a theoretical hydrograph (in the data template, its lines in
// either order) and a record (pairs split by commas, blanks and line ends)
// of their own, whose every point the readers must give back.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/fit_statistics.h"
#include "compare/hydrograph_figure.h"
#include "compare/series_reader.h"
#include "drawn_event.h"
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

bool Near(double value, double expected) {
  return std::abs(value - expected) <= 1e-6 * std::max(1.0, std::abs(expected));
}

// Points of increasing time in thousandths: the hydrograph's from 0 to
// 99999.999 s and 0 to 9999.999 m, the record's above 0.
std::vector<std::pair<double, double>> DrawPoints(Draws& draws) {
  std::vector<std::pair<double, double>> points;
  unsigned time = draws.Byte() << 8 | draws.Byte();
  const unsigned count = 1 + draws.Below(60);
  for (unsigned i = 0; i < count; ++i) {
    time += 1 + (draws.Byte() << 8 | draws.Byte());
    const unsigned height = 1 + (draws.Byte() << 12 | draws.Byte() << 4);
    points.emplace_back(time / 1000.0, height / 1000.0);
  }
  return points;
}

void CheckPoints(const Series& series, const std::vector<std::pair<double, double>>& points,
                 const std::string& text) {
  Check(series.size() == points.size(), "a point for each one written", text);
  for (std::size_t i = 0; i < points.size(); ++i) {
    Check(Near(series.time[i], points[i].first) && Near(series.height[i], points[i].second),
          "each point as written", text);
  }
}

void CheckDrawnSeries(std::string_view bytes) {
  Draws draws(bytes);
  const std::vector<std::pair<double, double>> curve = DrawPoints(draws);
  const bool reversed = draws.Coin();
  std::string theoretical;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const auto& [time, height] = curve[reversed ? curve.size() - 1 - i : i];
    char line[64];
    std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", time, height);
    theoretical += line;
  }
  try {
    CheckPoints(compare::ParseTheoretical(theoretical, "theo.txt"), curve, theoretical);
  } catch (const InputError& error) {
    Check(false, "a drawn hydrograph reads", std::string(error.what()) + "\n" + theoretical);
  }
  const std::vector<std::pair<double, double>> pairs = DrawPoints(draws);
  static constexpr const char* kSeparators[] = {",", " ", "\r\n", " , ", "  "};
  std::string record;
  for (const auto& [time, height] : pairs) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%.3f%s%.3f%s", time, kSeparators[draws.Below(5)],
                  height, kSeparators[draws.Below(5)]);
    record += numbers;
  }
  try {
    CheckPoints(compare::ParseRecorded(record, "rec.dat"), pairs, record);
  } catch (const InputError& error) {
    Check(false, "a drawn record reads", std::string(error.what()) + "\n" + record);
  }
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace vardel::compare;
  const std::string_view data(reinterpret_cast<const char*>(bytes), size);
  const std::optional<Series> curve = vardel::fuzz::Read(ParseTheoretical, data, "theo.txt");
  const std::optional<Series> record = vardel::fuzz::Read(ParseRecorded, data, "rec.dat");
  vardel::fuzz::CheckDrawnSeries(data);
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
