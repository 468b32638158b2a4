// vardel-compare's figure, chart and table as a reader of a report needs
// them: the time axis fitted to the record, the legend and the statistics
// where the data are not, every label on the page, curves apart in grey
// print, a print size in millimetres, a log axis and residuals, names that
// fit, and numbers that never run together.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "support/compare_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

// A falling limb h = peak (front / t)^1.4 from its front on, every `step`
// seconds, written as vardel writes it: the last point first.
std::string Curve(double front, double peak, double until, double step) {
  std::vector<std::string> lines;
  for (double t = front; t <= until; t += step) {
    char line[64];
    std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", t, peak * std::pow(front / t, 1.4));
    lines.emplace_back(line);
  }
  std::string text;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) text += *line;
  return text;
}

// A record as a station file: time, height pairs.
std::string Record(double from, double peak, double front, double until, double step) {
  std::string text;
  for (double t = from; t <= until; t += step) {
    char line[64];
    std::snprintf(line, sizeof line, "%.3f,%.3f\r\n", t, peak * std::pow(front / t, 1.4));
    text += line;
  }
  return text;
}

// The attributes of each element `name` of an SVG document, in order.
std::vector<std::map<std::string, std::string>> Elements(const std::string& svg,
                                                         const std::string& name) {
  std::vector<std::map<std::string, std::string>> elements;
  const std::regex element("<" + name + "((?: [a-zA-Z:-]+=\"[^\"]*\")*)\\s*/?>([^<]*)");
  const std::regex attribute("([a-zA-Z:-]+)=\"([^\"]*)\"");
  for (auto e = std::sregex_iterator(svg.begin(), svg.end(), element); e != std::sregex_iterator();
       ++e) {
    std::map<std::string, std::string> attributes;
    const std::string list = (*e)[1];
    for (auto a = std::sregex_iterator(list.begin(), list.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      attributes[(*a)[1]] = (*a)[2];
    }
    attributes["#text"] = (*e)[2];
    attributes["#at"] = std::to_string(e->position());
    elements.push_back(attributes);
  }
  return elements;
}

double Of(const std::map<std::string, std::string>& element, const std::string& name) {
  const auto found = element.find(name);
  return found == element.end() ? 0 : std::stod(found->second);
}

struct Box {
  double x, y, width, height;
  bool Holds(double px, double py) const {
    return px >= x && px <= x + width && py >= y && py <= y + height;
  }
};

// The boxes of the legend and the statistics: white, a little transparent.
std::vector<Box> LegendBoxes(const std::string& svg) {
  std::vector<Box> boxes;
  for (const auto& rect : Elements(svg, "rect")) {
    if (rect.count("fill-opacity") == 0 || rect.at("fill") != "#ffffff") continue;
    boxes.push_back({Of(rect, "x"), Of(rect, "y"), Of(rect, "width"), Of(rect, "height")});
  }
  return boxes;
}

// The page's width and height in the figure's own units.
std::pair<double, double> PageOf(const std::string& svg) {
  const auto roots = Elements(svg, "svg");
  if (roots.empty() || roots.front().count("viewBox") == 0) return {0, 0};
  std::istringstream box(roots.front().at("viewBox"));
  double x = 0, y = 0, width = 0, height = 0;
  box >> x >> y >> width >> height;
  return {width, height};
}

// The labels of the x axis: the texts centred below the lowest frame.
std::vector<double> XTickLabels(const std::string& svg) {
  std::vector<double> labels;
  for (const auto& text : Elements(svg, "text")) {
    if (text.at("text-anchor") != "middle" || text.count("transform") != 0) continue;
    char* end = nullptr;
    const double value = std::strtod(text.at("#text").c_str(), &end);
    if (*end == '\0' && !text.at("#text").empty()) labels.push_back(value);
  }
  return labels;
}

class CompareFigureTest : public ::testing::Test {
 protected:
  // The README's station B in small: the record starts 2.1 s before the
  // model's front and ends at 291 s; the curve runs to 1115 s.
  void SetUp() override {
    directory.Write("curve.txt", Curve(128.1, 1.93, 1115, 8));
    directory.Write("rec.dat", Record(126, 1.93, 128.1, 291, 5));
  }
  CompareRun Run(std::vector<std::string> arguments) {
    return RunCompareProgram(arguments, directory.path(), {"LC_ALL=C.UTF-8"});
  }
  std::string Svg(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--force", "--svg", "figure.svg"});
    const CompareRun run = Run(arguments);
    EXPECT_EQ(0, run.status) << run.errors;
    return directory.Read("figure.svg");
  }
  TempDirectory directory;
};

TEST_F(CompareFigureTest, TheTimeAxisFitsTheRecordByDefault) {
  const std::vector<double> fitted = XTickLabels(Svg({"-r", "rec.dat", "curve.txt"}));
  ASSERT_FALSE(fitted.empty());
  EXPECT_LE(fitted.front(), 126);
  EXPECT_GE(fitted.back(), 291);
  EXPECT_LE(fitted.back(), 320);  // not the curve's 1115 s
  EXPECT_GE(fitted.front(), 100);

  const std::vector<double> full =
      XTickLabels(Svg({"-r", "rec.dat", "curve.txt", "--time-range", "full"}));
  EXPECT_GE(full.back(), 1115);
  const std::vector<double> given =
      XTickLabels(Svg({"-r", "rec.dat", "curve.txt", "--time-range", "150:250"}));
  // The axis ends there: its round ticks lie inside.
  ASSERT_GE(given.size(), 2u);
  EXPECT_GE(given.front(), 150);
  EXPECT_LE(given.front(), 175);
  EXPECT_LE(given.back(), 250);
  EXPECT_GE(given.back(), 225);

  // The chart chooses the same.
  const CompareRun chart = Run({"-r", "rec.dat", "curve.txt"});
  EXPECT_NE(std::string::npos, chart.output.find(" 300\n")) << chart.output;
  EXPECT_EQ(std::string::npos, chart.output.find("1000")) << chart.output;
}

TEST_F(CompareFigureTest, LegendAndStatisticsLeaveTheDataFree) {
  // A record that rises to the upper right corner, where the legend used to be.
  directory.Write("rising.dat", "10,0.2\r\n40,0.8\r\n70,1.4\r\n100,1.9\r\n115,2.3\r\n130,2.35\r\n");
  directory.Write("rising.txt", "  130.000    2.350\r\n   10.000    0.200\r\n");
  const struct {
    std::vector<std::string> arguments;
    std::size_t boxes;
  } cases[] = {
      {{"-r", "rising.dat", "rising.txt"}, 1},
      {{"-r", "rising.dat", "rising.txt", "--stats"}, 2},
      {{"-r", "rec.dat", "curve.txt", "--stats", "--title", "B"}, 2},
  };
  for (const auto& c : cases) {
    const std::string svg = Svg(c.arguments);
    const std::vector<Box> boxes = LegendBoxes(svg);
    ASSERT_EQ(c.boxes, boxes.size()) << svg;
    const std::size_t legendAt = svg.find("fill=\"#ffffff\" fill-opacity");
    for (const auto& circle : Elements(svg, "circle")) {
      if (std::stoul(circle.at("#at")) > legendAt) continue;  // the legend's own sample
      for (const Box& box : boxes) {
        EXPECT_FALSE(box.Holds(Of(circle, "cx"), Of(circle, "cy")))
            << circle.at("cx") << "," << circle.at("cy") << " under a box";
      }
    }
    if (c.boxes < 2) continue;
    for (const char* statistic : {">NSE ", "KGE ", "PBIAS ", "peak h ", "front "}) {
      EXPECT_NE(std::string::npos, svg.find(statistic)) << statistic;
    }
  }
}

TEST_F(CompareFigureTest, EveryTextStaysOnThePage) {
  directory.Write("wide.txt", "5000000.000    1.000\r\n      0.000 3000.000\r\n");
  const std::string longText(300, 'w');
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"wide.txt", "--title", "Wide"},
        std::vector<std::string>{"-r", "rec.dat", "curve.txt", "--stats", "--residuals"},
        std::vector<std::string>{"-r", "rec.dat", "curve.txt", "--log", "--size", "60x40"},
        std::vector<std::string>{"-r", "rec.dat", "curve.txt", "--title", longText, "--label",
                                 "curve.txt=" + longText, "--label", "rec.dat=" + longText}}) {
    const std::string svg = Svg(arguments);
    const auto [width, height] = PageOf(svg);
    for (const auto& text : Elements(svg, "text")) {
      if (text.count("transform") != 0) {
        // An axis title up the page.
        const double size = Of(text, "font-size");
        const double extent = 0.6 * size * static_cast<double>(text.at("#text").size());
        EXPECT_GE(Of(text, "y") - extent / 2, 0) << text.at("#text");
        EXPECT_LE(Of(text, "y") + extent / 2, height) << text.at("#text");
        continue;
      }
      // About 0.6 em a character in a sans-serif font.
      const double size = Of(text, "font-size");
      const double extent = 0.6 * size * static_cast<double>(text.at("#text").size());
      const double x = Of(text, "x");
      const std::string& anchor = text.at("text-anchor");
      const double left = anchor == "middle" ? x - extent / 2 : anchor == "end" ? x - extent : x;
      EXPECT_GE(left, 0) << text.at("#text");
      EXPECT_LE(left + extent, width) << text.at("#text");
      EXPECT_GE(Of(text, "y") - 0.7 * size, 0) << text.at("#text");
      EXPECT_LE(Of(text, "y"), height) << text.at("#text");
      EXPECT_GE(size, 7) << text.at("#text");  // at print size
    }
  }
}

TEST_F(CompareFigureTest, CurvesStayApartInGreyPrint) {
  directory.Write("second.txt", Curve(120, 2.1, 400, 8));
  directory.Write("third.txt", Curve(135, 1.7, 400, 8));
  const std::string svg = Svg({"-r", "rec.dat", "curve.txt", "second.txt", "third.txt"});
  std::vector<std::string> patterns;
  for (const auto& line : Elements(svg, "polyline")) {
    patterns.push_back(line.count("stroke-dasharray") ? line.at("stroke-dasharray") : "solid");
  }
  ASSERT_EQ(3u, patterns.size()) << svg;
  EXPECT_NE(patterns[0], patterns[1]);
  EXPECT_NE(patterns[1], patterns[2]);
  EXPECT_NE(patterns[0], patterns[2]);
}

TEST_F(CompareFigureTest, PrintSizeNamesAndAxes) {
  const std::string plain = Svg({"-r", "rec.dat", "curve.txt"});
  EXPECT_NE(std::string::npos, plain.find("width=\"90mm\" height=\"60mm\"")) << plain;
  const std::string titled = Svg({"-r", "rec.dat", "curve.txt", "--title", "Station B"});
  EXPECT_EQ(Elements(titled, "text").size(), Elements(plain, "text").size() + 1)
      << "a title only with --title";
  const std::string sized = Svg({"-r", "rec.dat", "curve.txt", "--size", "120x80"});
  EXPECT_NE(std::string::npos, sized.find("width=\"120mm\" height=\"80mm\"")) << sized;

  const std::string named = Svg(
      {"-r", "rec.dat", "curve.txt", "--label", "curve.txt=Model", "--label", "rec.dat=Gauge B"});
  EXPECT_NE(std::string::npos, named.find(">Model</text>")) << named;
  EXPECT_NE(std::string::npos, named.find(">Gauge B</text>")) << named;
  EXPECT_EQ(std::string::npos, named.find(">curve.txt</text>")) << named;

  // Decades on a log axis; the residuals in a panel of their own.
  const std::string log = Svg({"-r", "rec.dat", "curve.txt", "--log"});
  EXPECT_NE(std::string::npos, log.find(">0.1</text>")) << log;
  EXPECT_NE(std::string::npos, log.find(">1</text>")) << log;
  const CompareRun logChart = Run({"-r", "rec.dat", "curve.txt", "--log"});
  for (const char* row : {"\n 10 \xe2\x94\xa4", "\n  1 \xe2\x94\xa4", "\n0.1 \xe2\x94\xa4"}) {
    EXPECT_NE(std::string::npos, logChart.output.find(row)) << logChart.output;
  }
  const std::string residuals = Svg({"-r", "rec.dat", "curve.txt", "--residuals"});
  EXPECT_NE(std::string::npos, residuals.find(">Residual (m)</text>")) << residuals;
  EXPECT_EQ(2u, Elements(residuals, "clipPath").size()) << residuals;
}

// A file's name may hold "=": the label starts after the name of a file given.
TEST_F(CompareFigureTest, LabelsOfFilesWhoseNamesHoldAnEqualsSign) {
  directory.Write("k=0.58.dat", directory.Read("curve.txt"));
  const std::string svg = Svg({"-r", "rec.dat", "k=0.58.dat", "--label", "k=0.58.dat=K = 0.58",
                               "--label", "rec.dat=gauge=B"});
  EXPECT_NE(std::string::npos, svg.find(">K = 0.58</text>")) << svg;
  EXPECT_NE(std::string::npos, svg.find(">gauge=B</text>")) << svg;
}

// A print size too small for what the figure holds is refused with the
// smallest that holds it, and that size is taken.
TEST_F(CompareFigureTest, PrintSizesTooSmallAreRefusedWithTheSmallest) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-r", "rec.dat", "curve.txt", "--size", "40x30"},
        std::vector<std::string>{"-r", "rec.dat", "curve.txt", "--stats", "--size", "20x20"}}) {
    std::vector<std::string> refused = arguments;
    refused.insert(refused.end(), {"--svg", "small.svg"});
    const CompareRun run = Run(refused);
    EXPECT_EQ(2, run.status) << run.errors;
    const std::string given = "--size " + arguments.back();
    const std::string start = "vardel-compare: " + given + ": too small for this figure; the ";
    ASSERT_TRUE(run.errors.starts_with(start)) << run.errors;
    EXPECT_FALSE(directory.Exists("small.svg"));
    const std::size_t at = run.errors.find("at least ");
    ASSERT_NE(std::string::npos, at) << run.errors;
    const std::string smallest = run.errors.substr(at + 9, run.errors.find(" mm", at) - at - 9);
    std::vector<std::string> taken = arguments;
    taken.back() = smallest;
    const std::string svg = Svg(taken);
    EXPECT_NE(std::string::npos, svg.find("<polyline ")) << smallest;
  }
}

TEST_F(CompareFigureTest, OptionsThatDoNotGoTogetherAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"curve.txt", "--stats"}, "--stats needs a recorded series"},
      {{"curve.txt", "--residuals"}, "--residuals needs a recorded series"},
      {{"curve.txt", "--label", "other.txt=X"},
       "--label 'other.txt=X': 'other.txt' is none of the files given"},
      {{"curve.txt", "--label", "curve.txt"}, "invalid argument 'curve.txt' for '--label'"},
      {{"curve.txt", "--label", "curve.txt="},
       "--label 'curve.txt=': the label is empty: give the text to show, as in curve.txt=TEXT"},
      {{"curve.txt", "--time-range", "300:200"}, "invalid argument '300:200' for '--time-range'"},
      {{"curve.txt", "--time-range", "some"}, "invalid argument 'some' for '--time-range'"},
      {{"curve.txt", "--size", "90"}, "invalid argument '90' for '--size'"},
      {{"curve.txt", "--size", "5x5"}, "invalid argument '5x5' for '--size'"},
      {{"curve.txt", "--band", "curve.txt"}, "option '--band' requires two arguments"},
  };
  for (const auto& c : cases) {
    const CompareRun run = Run(c.arguments);
    EXPECT_EQ(2, run.status) << c.message;
    EXPECT_EQ(std::string("vardel-compare: ") + c.message +
                  "\nTry 'vardel-compare --help' for more information.\n",
              run.errors);
  }
}

// A band between two series: shaded behind the curves, named in the legend,
// scored against the record. Here from half to twice the curve: every
// recorded point inside it but the one before its front.
TEST_F(CompareFigureTest, BandIsShadedNamedAndScored) {
  auto scaled = [&](double factor) {
    std::istringstream lines(directory.Read("curve.txt"));
    std::string text;
    for (double t = 0, h = 0; lines >> t >> h;) {
      char line[64];
      std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", t, h * factor);
      text += line;
    }
    return text;
  };
  directory.Write("low.txt", scaled(0.5));
  directory.Write("high.txt", scaled(2));
  const std::vector<std::string> band = {"-r",     "rec.dat", "curve.txt",
                                         "--band", "low.txt", "high.txt"};
  std::vector<std::string> tsv = band;
  tsv.push_back("--tsv");
  const CompareRun scores = Run(tsv);
  ASSERT_EQ(0, scores.status) << scores.errors;
  EXPECT_NE(std::string::npos, scores.output.find("\tp_factor\tr_factor\n")) << scores.output;
  EXPECT_NE(std::string::npos, scores.output.find("\t0.970588\t")) << scores.output;

  const CompareRun chart = Run(band);
  EXPECT_NE(std::string::npos, chart.output.find("\xe2\x96\x91\xe2\x96\x91 low.txt to high.txt"))
      << chart.output;
  EXPECT_NE(std::string::npos, chart.output.find("P-factor  R-factor\n")) << chart.output;
  EXPECT_NE(std::string::npos, chart.output.find("0.97")) << chart.output;

  std::vector<std::string> named = band;
  named.insert(named.end(), {"--label", "high.txt=Band of the members"});
  const std::string svg = Svg(named);
  EXPECT_EQ(1u, Elements(svg, "polygon").size()) << svg;
  EXPECT_NE(std::string::npos, svg.find(">Band of the members</text>")) << svg;
  EXPECT_LT(svg.find("<polygon"), svg.find("<polyline")) << "the band lies behind the curve";
}

// A peak's interval is a cross at the medians reaching both intervals' ends,
// with its caps, on the terminal and in the SVG; a file that is not three
// ordered lines is refused with its name, and no figure is written.
TEST_F(CompareFigureTest, PeakIntervalIsAnErrorBarBothWays) {
  directory.Write("peak.dat", "  126.000    1.800\r\n  128.000    1.900\r\n  131.000    2.000\r\n");
  const std::vector<std::string> peak = {"-r",
                                         "rec.dat",
                                         "curve.txt",
                                         "--peak",
                                         "peak.dat",
                                         "--label",
                                         "peak.dat=95 % interval of the peak"};
  const CompareRun chart = Run(peak);
  ASSERT_EQ(0, chart.status) << chart.errors;
  EXPECT_NE(std::string::npos, chart.output.find("-+- 95 % interval of the peak")) << chart.output;
  EXPECT_NE(std::string::npos, chart.output.find("-+-")) << chart.output;

  const std::string svg = Svg(peak);
  // The bar's six black lines of the curves' width: the two arms, four caps.
  struct Segment {
    double x1, y1, x2, y2;
  };
  std::vector<Segment> bar;
  const std::regex line(R"re(<line x1="([-\d.]+)" y1="([-\d.]+)" x2="([-\d.]+)" y2="([-\d.]+)" )re"
                        R"re(stroke="#000000" stroke-width="1.2"/>)re");
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), line); m != std::sregex_iterator();
       ++m) {
    bar.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4])});
  }
  ASSERT_EQ(6u + 2, bar.size()) << svg;  // and the legend's sample, a cross too
  const Segment across = bar[0];         // the time interval, at the median height
  const Segment up = bar[1];             // the height interval, at the median time
  EXPECT_EQ(across.y1, across.y2);
  EXPECT_EQ(up.x1, up.x2);
  EXPECT_LT(across.x1, up.x1);
  EXPECT_GT(across.x2, up.x1);
  EXPECT_GT(up.y1, across.y1);  // downwards in SVG: the low end below
  EXPECT_LT(up.y2, across.y1);
  // 2 s before the median and 3 s after it: the arms keep the interval's shape.
  EXPECT_NEAR(1.5, (across.x2 - up.x1) / (up.x1 - across.x1), 0.02);

  for (const char* text : {"  1 2\r\n  2 3\r\n", "  1 2\r\n  2 1\r\n  3 3\r\n"}) {
    directory.Write("bad.dat", text);
    const CompareRun bad =
        Run({"-r", "rec.dat", "curve.txt", "--peak", "bad.dat", "--svg", "bad.svg"});
    EXPECT_EQ(1, bad.status) << text;
    EXPECT_EQ(
        "vardel-compare: bad.dat: a peak interval is three lines of time and height: the "
        "low ends, the medians and the high ends, each at or above the one before\n",
        bad.errors);
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "bad.svg"));
  }
}

// The terminal's table and legend: within 80 columns, every number apart
// from the next, every name's end in view.
TEST_F(CompareFigureTest, TableAndLegendKeepTheirColumnsApart) {
  // Heights far from a flow's make wide and negative numbers.
  directory.Write("deep.txt", "    0.000 -9999.000\r\n  500.000 -9000.000\r\n");
  directory.Write("deep.dat", "33,1\r\n100,-5000\r\n400,-11687.967\r\n");
  const CompareRun deep = Run({"--no-chart", "-r", "deep.dat", "deep.txt"});
  EXPECT_EQ(0, deep.status) << deep.errors;
  std::istringstream lines(deep.output);
  std::size_t headerFields = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (line.starts_with("curve")) {
      // A header of several words has one blank inside it and two around it.
      headerFields = 0;
      for (std::size_t at = 0; at < line.size();) {
        ++headerFields;
        at = line.find("  ", at);
        if (at == std::string::npos) break;
        at = line.find_first_not_of(' ', at);
      }
      continue;
    }
    EXPECT_EQ(headerFields, fields.size()) << line;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      char* end = nullptr;
      std::strtod(fields[i].c_str(), &end);
      EXPECT_TRUE(*end == '\0' || fields[i] == "n/a") << "\"" << fields[i] << "\" in " << line;
    }
  }

  std::vector<std::string> arguments = {"-r", "rec.dat"};
  for (int i = 0; i < 100; ++i) {
    const std::string name = "station-b-curve-" + std::to_string(i) + ".txt";
    directory.Write(name, Curve(128.1 + i * 0.1, 1.93, 400, 8));
    arguments.push_back(name);
  }
  const CompareRun many = Run(arguments);
  EXPECT_EQ(0, many.status) << many.errors;
  const std::string legend = many.output.substr(0, many.output.find("\ncurve "));
  for (int i = 0; i < 100; ++i) {
    const std::string name = " station-b-curve-" + std::to_string(i) + ".txt";
    const std::size_t at = legend.find(name);
    ASSERT_NE(std::string::npos, at) << name << " is not whole in the legend";
    const std::size_t after = at + name.size();
    EXPECT_TRUE(after == legend.size() || legend[after] == ' ' || legend[after] == '\n') << name;
  }
  std::istringstream all(many.output);
  for (std::string line; std::getline(all, line);) {
    std::size_t columns = 0;
    for (char byte : line) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    EXPECT_LE(columns, 80u) << line;
  }
}

}  // namespace
}  // namespace vardel::testing
