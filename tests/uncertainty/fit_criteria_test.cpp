#include "uncertainty/fit_criteria.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vardel::uncertainty {
namespace {

// The criteria at their landmarks: a perfect fit, the observed mean as the
// model (NSE 0), a model twice as high (PBIAS -100, beta 2), and observed
// heights without spread, where the criteria that divide by it are empty.
TEST(FitCriteriaTest, LandmarksAndUndefinedCriteria) {
  const std::vector<double> o = {1, 2, 3, 6};
  const FitCriteria perfect = FitOf(o, o);
  EXPECT_EQ(1, *perfect.nse);
  EXPECT_EQ(0, perfect.rmse);
  EXPECT_DOUBLE_EQ(1, *perfect.kge);
  const std::vector<double> mean(4, 3.0);
  EXPECT_DOUBLE_EQ(0, *FitOf(o, mean).nse);
  EXPECT_FALSE(FitOf(o, mean).r);  // no spread in the model
  const std::vector<double> doubled = {2, 4, 6, 12};
  const FitCriteria high = FitOf(o, doubled);
  EXPECT_DOUBLE_EQ(-100, *high.pbias);
  EXPECT_DOUBLE_EQ(2, *high.beta);
  EXPECT_DOUBLE_EQ(2, *high.alpha);
  EXPECT_DOUBLE_EQ(1, *high.r);
  const std::vector<double> flat(4, 0.1);
  const FitCriteria none = FitOf(flat, o);
  EXPECT_FALSE(none.nse);
  EXPECT_FALSE(none.rsr);
  EXPECT_FALSE(none.kge);
  EXPECT_THROW(FitOf(o, std::vector<double>(3, 1.0)), std::invalid_argument);
}

}  // namespace
}  // namespace vardel::uncertainty
