#include "compare/fit_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compare/series_reader.h"

namespace vardel::compare {
namespace {

// An expected statistic: unchecked, a value, or undefined ("n/a").
struct Expected {
  bool checked = false;
  std::optional<double> value;
};
Expected Is(double value) { return {true, value}; }
const Expected kUndefined{true, std::nullopt};

struct KnownAnswer {
  const char* name;
  std::string theoretical;  // file text
  std::string recorded;
  std::size_t compared = 0;
  std::size_t beforeFront = 0;
  std::size_t afterEnd = 0;
  Expected nse{}, rmse{}, rsr{}, pbias{}, kge{}, r{}, alpha{}, beta{}, peakHeight{}, peakTime{},
      frontTime{}, area{};
};

void Check(const char* what, const Expected& expected, const std::optional<double>& actual) {
  if (!expected.checked) return;
  ASSERT_EQ(expected.value.has_value(), actual.has_value()) << what;
  if (expected.value) {
    EXPECT_NEAR(*expected.value, *actual, 1e-5) << what;  // the files hold singles
  }
}

const char* const kHydrograph = "0,1\r\n10,3\r\n20,2\r\n30,1\r\n";

TEST(FitStatisticsTest, KnownAnswers) {
  const KnownAnswer cases[] = {
      {.name = "identical series",
       .theoretical = "0 1\r\n10 3\r\n20 2\r\n30 1\r\n",
       .recorded = kHydrograph,
       .compared = 4,
       .nse = Is(1),
       .rmse = Is(0),
       .rsr = Is(0),
       .pbias = Is(0),
       .kge = Is(1),
       .r = Is(1),
       .peakHeight = Is(0),
       .peakTime = Is(0),
       .area = Is(0)},
      {.name = "s = 1.1 o",
       .theoretical = "0 1.1\r\n10 3.3\r\n20 2.2\r\n30 1.1\r\n",
       .recorded = kHydrograph,
       .compared = 4,
       .pbias = Is(-10),
       .kge = Is(1 - std::sqrt(0.02)),
       .r = Is(1),
       .alpha = Is(1.1),
       .beta = Is(1.1),
       .peakHeight = Is(10),
       .area = Is(10)},
      {.name = "s = mean of o everywhere",
       .theoretical = "0 1.75\r\n30 1.75\r\n",
       .recorded = kHydrograph,
       .compared = 4,
       .nse = Is(0),
       .rsr = Is(1),
       .kge = kUndefined,
       .r = kUndefined,
       .alpha = Is(0)},
      {.name = "o constant: no spread",
       .theoretical = "0 1\r\n30 2\r\n",
       .recorded = "0,2\r\n10,2\r\n",
       .compared = 2,
       .nse = kUndefined,
       .rsr = kUndefined,
       .kge = kUndefined,
       .r = kUndefined,
       .alpha = kUndefined},
      {.name = "model 30 s late",
       .theoretical = "30 1\r\n60 3\r\n90 2\r\n120 1.5\r\n150 1\r\n",
       .recorded = "0,1\r\n30,3\r\n60,2\r\n90,1.5\r\n120,1\r\n",
       .compared = 4,
       .beforeFront = 1,
       .peakHeight = Is(0),
       .peakTime = Is(30),
       .frontTime = Is(30)},
      {.name = "record from its peak, model 30 s late",
       .theoretical = "30 3\r\n60 2\r\n90 1.5\r\n120 1\r\n150 0.8\r\n",
       .recorded = "0,3\r\n30,2\r\n60,1.5\r\n90,1\r\n120,0.8\r\n",
       .compared = 4,
       .beforeFront = 1,
       .peakHeight = Is(0),
       .peakTime = Is(30),
       .frontTime = Is(30)},
      {.name = "the README's station B: its peak lies before the model's front",
       .theoretical = "  150.307    1.471\r\n  144.878    1.566\r\n  139.945    1.661\r\n"
                      "  135.437    1.756\r\n  131.297    1.851\r\n  128.095    1.930\r\n",
       .recorded = "125.990,1.930\r\n130.990,1.750\r\n135.990,1.690\r\n140.990,1.540\r\n"
                   "145.990,1.430\r\n155.990,1.290\r\n",
       .compared = 4,
       .beforeFront = 1,
       .afterEnd = 1,
       .peakHeight = Is(0),
       .peakTime = Is(double{128.095f} - double{125.990f}),
       .frontTime = Is(double{128.095f} - double{125.990f})},
      {.name = "interpolated at midpoints",
       .theoretical = "0 0\r\n20 4\r\n40 0\r\n",
       .recorded = "5,1\r\n10,2\r\n30,2\r\n35,1\r\n",
       .compared = 4,
       .nse = Is(1),
       .rmse = Is(0),
       // each series' own peak: the curve's 4 m at 20 s, the record's 2 m at 10 s
       .peakHeight = Is(100),
       .peakTime = Is(10),
       .frontTime = Is(-5)},
      {.name = "reversed file",
       .theoretical = "30 1\r\n20 2\r\n10 3\r\n0 1\r\n",
       .recorded = kHydrograph,
       .compared = 4,
       .nse = Is(1),
       .kge = Is(1)},
      {.name = "the same time in both files is the same time",
       .theoretical = "  255.866    2.560\r\n  235.866    3.000\r\n",
       .recorded = "  235.866    2.937\r\n  255.866    2.560\r\n",
       .compared = 2},
      {.name = "overflowed field",
       .theoretical = "%100000.000    2.000\r\n%123456.000    1.000\r\n",
       .recorded = "100000,2\r\n123456,1\r\n",
       .compared = 2,
       .nse = Is(1),
       .rmse = Is(0)},
  };
  for (const KnownAnswer& c : cases) {
    SCOPED_TRACE(c.name);
    const FitStatistics fit = CompareWithRecord(ParseTheoretical(c.theoretical, "theo.txt"),
                                                ParseRecorded(c.recorded, "rec.dat"));
    EXPECT_EQ(c.compared, fit.compared);
    EXPECT_EQ(c.beforeFront, fit.beforeFront);
    EXPECT_EQ(c.afterEnd, fit.afterEnd);
    Check("NSE", c.nse, fit.nse);
    Check("RMSE", c.rmse, fit.rmse);
    Check("RSR", c.rsr, fit.rsr);
    Check("PBIAS", c.pbias, fit.pbias);
    Check("KGE", c.kge, fit.kge);
    Check("r", c.r, fit.r);
    Check("alpha", c.alpha, fit.alpha);
    Check("beta", c.beta, fit.beta);
    Check("peak height", c.peakHeight, fit.peakHeightError);
    Check("peak time", c.peakTime, fit.peakTimeError);
    Check("front time", c.frontTime, fit.frontTimeError);
    Check("area", c.area, fit.areaError);
  }
}

TEST(FitStatisticsTest, AreasSayTheirIntervals) {
  // Compared 10 to 30 s; the record spans 5 to 50 s, the curve 8 to 40 s.
  const FitStatistics fit =
      CompareWithRecord(ParseTheoretical("8 0.8\r\n40 4\r\n", "theo.txt"),
                        ParseRecorded("5,1\r\n10,1\r\n30,3\r\n50,9\r\n", "r"));
  EXPECT_EQ(1u, fit.beforeFront);
  EXPECT_EQ(1u, fit.afterEnd);
  EXPECT_DOUBLE_EQ(10, fit.comparedSpan.from);
  EXPECT_DOUBLE_EQ(30, fit.comparedSpan.to);
  EXPECT_DOUBLE_EQ(40, fit.recordedArea);
  EXPECT_NEAR(40, fit.theoreticalArea, 1e-5);  // the curve's heights are singles
  EXPECT_NEAR(0, *fit.areaError, 1e-5);
  // Over the record's span: the model holds nothing before its front, and
  // its area ends where it does.
  EXPECT_DOUBLE_EQ(5, fit.recordSpan.from);
  EXPECT_DOUBLE_EQ(50, fit.recordSpan.to);
  EXPECT_DOUBLE_EQ(5 + 40 + 120, fit.wholeRecordArea);
  EXPECT_NEAR((0.8 + 4) / 2 * 32, fit.curveAreaOverRecord, 1e-5);
  EXPECT_NEAR(100 * (76.8 - 165) / 165, *fit.wholeAreaError, 1e-5);
}

TEST(FitStatisticsTest, NeverExtrapolates) {
  const Series curve = ParseTheoretical("10 1\r\n20 2\r\n", "theo.txt");
  EXPECT_FALSE(HeightAt(curve, 9.999));
  EXPECT_FALSE(HeightAt(curve, 20.001));
  EXPECT_DOUBLE_EQ(1.5, *HeightAt(curve, 15));
  EXPECT_DOUBLE_EQ(2, *HeightAt(curve, 20));
  try {
    CompareWithRecord(curve, ParseRecorded("5,1\r\n15,1\r\n25,1\r\n", "rec.dat"));
    ADD_FAILURE() << "one point in range was compared";
  } catch (const InputError& error) {
    EXPECT_EQ(
        "rec.dat: 1 of its 3 points lie inside the time range of theo.txt (10.0 s to 20.0 s); at "
        "least 2 are needed",
        std::string(error.what()));
  }
}

TEST(FitStatisticsTest, SummaryWithoutARecord) {
  const CurveSummary summary = SummariseCurve(ParseTheoretical("20 1\r\n10 2\r\n0 2\r\n", "t"));
  EXPECT_DOUBLE_EQ(2, summary.peakHeight);
  EXPECT_DOUBLE_EQ(0, summary.peakTime);  // the earliest of equal peaks
  EXPECT_DOUBLE_EQ(35, summary.area);
}

// P-factor: the share of all recorded points between the edges (a point
// where the band has no value is outside); R-factor: the mean width over
// sigma o at the recorded points where it has one (1 m over 0.707 m here).
TEST(FitStatisticsTest, BandScoredAsThe95PpuPracticeDoes) {
  const Series low = ParseTheoretical("0 0.5\r\n10 0.5\r\n", "low.txt");
  const Series high = ParseTheoretical("0 1.5\r\n10 1.5\r\n", "high.txt");
  const Series record = ParseRecorded("2,1\r\n4,2\r\n6,1\r\n8,0\r\n12,1\r\n", "rec.dat");
  for (const auto& [a, b] : {std::pair{&low, &high}, std::pair{&high, &low}}) {
    const BandFit fit = BandAgainstRecord(*a, *b, record);
    ASSERT_TRUE(fit.pFactor && fit.rFactor);
    EXPECT_DOUBLE_EQ(0.4, *fit.pFactor);
    EXPECT_NEAR(1 / std::sqrt(0.5), *fit.rFactor, 1e-12);
  }
  // A record of equal heights has no spread: no R-factor.
  const BandFit flat = BandAgainstRecord(low, high, ParseRecorded("2,1\r\n4,1\r\n", "r"));
  EXPECT_DOUBLE_EQ(1, *flat.pFactor);
  EXPECT_FALSE(flat.rFactor);
}

}  // namespace
}  // namespace vardel::compare
