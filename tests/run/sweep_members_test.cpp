#include "run/sweep_members.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace vardel::run {
namespace {

SweepPlan Sweep(SweepMethod method, std::vector<SweepAxis> axes) {
  SweepPlan sweep;
  sweep.method = method;
  sweep.axes = std::move(axes);
  sweep.members = MemberCount(sweep);
  return sweep;
}

TEST(SweepMembersTest, RangeIncludesBothEnds) {
  EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.3f}), RangeValues(0.1, 0.3, 2));
  EXPECT_EQ((std::vector<float>{5.0f, 3.0f}), RangeValues(5, 3, 1));
}

TEST(SweepMembersTest, GridVariesTheLastAxisFastest) {
  const SweepPlan sweep = Sweep(SweepMethod::kGrid, {{EventInput::kSlope, {1, 2}, 0, 0},
                                                     {EventInput::kDistance, {10, 20, 30}, 0, 0}});
  const SweepMembers members(sweep);
  ASSERT_EQ(6, members.count());
  std::vector<std::pair<float, float>> seen;
  for (std::int64_t m = 0; m < members.count(); ++m) {
    seen.emplace_back(*members.Value(m, 0), *members.Value(m, 1));
  }
  EXPECT_EQ(
      (std::vector<std::pair<float, float>>{{1, 10}, {1, 20}, {1, 30}, {2, 10}, {2, 20}, {2, 30}}),
      seen);
}

TEST(SweepMembersTest, OneAtATimeStartsWithTheEventItself) {
  const SweepPlan sweep = Sweep(SweepMethod::kOneAtATime, {{EventInput::kSlope, {1, 2}, 0, 0},
                                                           {EventInput::kDistance, {10}, 0, 0}});
  const SweepMembers members(sweep);
  ASSERT_EQ(4, members.count());
  EXPECT_FALSE(members.Value(0, 0));
  EXPECT_FALSE(members.Value(0, 1));
  EXPECT_EQ(1.0f, members.Value(1, 0));
  EXPECT_FALSE(members.Value(1, 1));
  EXPECT_EQ(2.0f, members.Value(2, 0));
  EXPECT_FALSE(members.Value(3, 0));
  EXPECT_EQ(10.0f, members.Value(3, 1));
}

// Each axis's range in `members` equal strata, each stratum taken by one
// member; the same seed gives the same members, another seed others.
TEST(SweepMembersTest, LatinHypercubeTakesEveryStratumOnce) {
  SweepPlan sweep = Sweep(SweepMethod::kLatinHypercube,
                          {{EventInput::kSlope, {}, 0.1, 0.3}, {EventInput::kAttemptK, {}, 2, 1}});
  sweep.members = 50;
  sweep.seed = 7;
  const SweepMembers members(sweep);
  ASSERT_EQ(50, members.count());
  for (std::size_t axis = 0; axis < 2; ++axis) {
    const SweepAxis& range = sweep.axes[axis];
    std::set<int> strata;
    for (std::int64_t m = 0; m < 50; ++m) {
      const double place = (*members.Value(m, axis) - range.from) / (range.to - range.from);
      ASSERT_GE(place, -1e-6) << m;
      ASSERT_LE(place, 1 + 1e-6) << m;
      strata.insert(std::min(49, static_cast<int>(place * 50 + 1e-9)));
    }
    EXPECT_EQ(50u, strata.size()) << axis;
  }
  const SweepMembers again(sweep);
  sweep.seed = 8;
  const SweepMembers other(sweep);
  int differ = 0;
  for (std::int64_t m = 0; m < 50; ++m) {
    EXPECT_EQ(*members.Value(m, 0), *again.Value(m, 0));
    differ += *members.Value(m, 0) != *other.Value(m, 0);
  }
  EXPECT_GT(differ, 40);
}

}  // namespace
}  // namespace vardel::run
