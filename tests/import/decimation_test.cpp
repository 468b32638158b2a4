#include "import/decimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "import/station_file.h"

namespace vardel::import {
namespace {

double AsIs(double h) { return h; }

// The largest distance of the curve from the line through the kept points.
double Deviation(const std::vector<double>& t, const std::vector<double>& h, const Decimation& d,
                 double (*written)(double)) {
  double largest = 0;
  for (std::size_t k = 0; k + 1 < d.kept.size(); ++k) {
    const std::size_t a = d.kept[k], b = d.kept[k + 1];
    for (std::size_t i = a; i <= b; ++i) {
      const double line =
          written(h[a]) + (written(h[b]) - written(h[a])) * (t[i] - t[a]) / (t[b] - t[a]);
      largest = std::max(largest, std::fabs(h[i] - line));
    }
  }
  return largest;
}

TEST(DecimationTest, KeepsTheCornersOfAPolyline) {
  // A polyline of 4 corners sampled at 301 points: the 4 corners carry it.
  std::vector<double> t, h;
  for (int i = 0; i <= 300; ++i) {
    t.push_back(i);
    h.push_back(i < 100 ? 3 - 0.02 * i : i < 200 ? 1 - 0.005 * (i - 100) : 0.5 - 0.001 * (i - 200));
  }
  const Decimation four = Decimate(t, h, 4, AsIs);
  EXPECT_EQ(std::vector<std::size_t>({0, 100, 200, 300}), four.kept);
  EXPECT_NEAR(0, four.largestDeviation, 1e-12);
  // With a larger budget nothing more is needed.
  EXPECT_EQ(4u, Decimate(t, h, 100, AsIs).kept.size());
}

TEST(DecimationTest, TheReportedDeviationIsTheWrittenFiles) {
  std::vector<double> t, h;
  for (int i = 0; i < 20000; ++i) {
    t.push_back(0.01 * i);
    h.push_back(3.0 * std::pow(1 + 0.05 * t.back(), -1.5));
  }
  auto written = [](double x) { return WrittenHeight(x, 2); };
  double deviation = 1;
  for (std::size_t budget : {10, 30, 100}) {
    const Decimation d = Decimate(t, h, budget, written);
    EXPECT_EQ(budget, d.kept.size());
    EXPECT_EQ(0u, d.kept.front());
    EXPECT_EQ(t.size() - 1, d.kept.back());
    EXPECT_TRUE(std::is_sorted(d.kept.begin(), d.kept.end()));
    EXPECT_DOUBLE_EQ(Deviation(
                         t, h, d, +[](double x) { return WrittenHeight(x, 2); }),
                     d.largestDeviation);
    deviation = d.largestDeviation;
  }
  // 100 points of centimetres: little more than the half centimetre of rounding.
  EXPECT_LT(deviation, 0.006);
}

TEST(DecimationTest, AShortCurveIsKeptWhole) {
  const std::vector<double> t = {0, 5, 10}, h = {3.124, 2.5, 1};
  const Decimation d = Decimate(t, h, 2 + 1, [](double x) { return WrittenHeight(x, 2); });
  EXPECT_EQ(std::vector<std::size_t>({0, 1, 2}), d.kept);
  EXPECT_NEAR(0.004, d.largestDeviation, 1e-12);
}

TEST(StationFileTest, PairsInTheLayoutOfTheExamples) {
  const std::vector<Nanoseconds> times = {0, 4'880'000'000, 12'000'000'000, 195'250'000'000};
  const std::vector<double> heights = {3.12, 2.725, 0.5, 0.0049};
  EXPECT_EQ("0,3.12\r\n4.88,2.73\r\n12,0.50\r\n195.25,0.00\r\n0,0\r\n",
            StationFileText(times, heights, 2));
  EXPECT_EQ("0,3\r\n4.88,3\r\n12,0\r\n195.25,0\r\n0,0\r\n", StationFileText(times, heights, 0));
  EXPECT_EQ("0.00", HeightText(-0.001, 2));
  // Exactly 100 pairs: no 0,0 behind them.
  const std::string hundred =
      StationFileText(std::vector<Nanoseconds>(100, 0), std::vector<double>(100, 1.0), 1);
  EXPECT_EQ(100 * std::string("0,1.0\r\n").size(), hundred.size());
}

}  // namespace
}  // namespace vardel::import
