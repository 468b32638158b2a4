#include "uncertainty/tornado.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

constexpr double kZ975 = 1.959963984540054;

TEST(TornadoTest, RunsMoveOneInputToEachEnd) {
  const std::vector<double> nominal = {0.2, 450};
  const std::vector<ErrorModel> errors = {{ErrorShape::kUniform, 0.01, false},
                                          {ErrorShape::kNormal, 2, false}};
  const std::vector<std::vector<double>> runs = TornadoRuns(nominal, errors, 0.95);
  ASSERT_EQ(5u, runs.size());
  EXPECT_EQ(nominal, runs[0]);
  EXPECT_EQ(450, runs[1][1]);
  EXPECT_NEAR(0.2 - 0.0095, runs[1][0], 1e-15);
  EXPECT_NEAR(0.2 + 0.0095, runs[2][0], 1e-15);
  EXPECT_EQ(0.2, runs[3][0]);
  EXPECT_NEAR(450 - 2 * kZ975, runs[3][1], 1e-12);
  EXPECT_NEAR(450 + 2 * kZ975, runs[4][1], 1e-12);
  EXPECT_THROW(TornadoRuns(nominal, std::vector<ErrorModel>(1), 0.95), std::invalid_argument);
  EXPECT_THROW(TornadoRuns(nominal, errors, 0), std::invalid_argument);
}

// Swings 2, 6, 2 and 0: the second input first, then the first and the third
// in their order; an output that falls as the input rises keeps its ends.
TEST(TornadoTest, WidestSwingFirst) {
  const std::vector<double> outputs = {10, 9, 11, 13, 7, 11, 9, 10, 10};
  const Tornado tornado = MakeTornado(outputs);
  EXPECT_EQ(10, tornado.nominal);
  ASSERT_EQ(4u, tornado.bars.size());
  const std::size_t order[] = {1, 0, 2, 3};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(order[k], tornado.bars[k].input) << k;
  EXPECT_EQ(13, tornado.bars[0].low);
  EXPECT_EQ(7, tornado.bars[0].high);
  EXPECT_THROW(MakeTornado(std::vector<double>{1, 2}), std::invalid_argument);
  EXPECT_THROW(MakeTornado(std::vector<double>{1}), std::invalid_argument);
}

// A run that failed leaves its bar without a swing: it goes last, whatever
// its place among the inputs.
TEST(TornadoTest, BarOfAFailedRunGoesLast) {
  const double nan = std::nan("");
  const Tornado tornado = MakeTornado(std::vector<double>{10, nan, 11, 13, 7, 9, 10, 11, nan});
  const std::size_t order[] = {1, 2, 0, 3};
  ASSERT_EQ(4u, tornado.bars.size());
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(order[k], tornado.bars[k].input) << k;
}

}  // namespace
}  // namespace vardel::uncertainty
