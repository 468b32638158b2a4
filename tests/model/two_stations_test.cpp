#include "model/two_stations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/model_test_helpers.h"
#include "model/peak_height.h"
#include "support/reference_math.h"
#include "support/worked_reach.h"

namespace vardel {
namespace {

using testing::Bits;
using testing::ReferencePower;
using testing::Stored;

// Every field of the state, by name, for comparing states bit for bit.
struct Field {
  const char* name;
  Single ModelState::*member;
};
constexpr Field kFields[] = {
    {"S", &ModelState::S},       {"K", &ModelState::K},   {"C", &ModelState::C},
    {"H", &ModelState::H},       {"L", &ModelState::L},   {"uH", &ModelState::uH},
    {"x", &ModelState::x},       {"xi", &ModelState::xi}, {"a", &ModelState::a},
    {"b", &ModelState::b},       {"hp", &ModelState::hp}, {"xi1", &ModelState::xi1},
    {"tau1", &ModelState::tau1}, {"t", &ModelState::t},   {"D", &ModelState::D},
    {"h1", &ModelState::h1},     {"h2", &ModelState::h2}, {"U", &ModelState::U},
};
constexpr const char* kOutputs[] = {"H", "x", "L", "xi1", "tau1", "C", "uH", "t"};

bool IsOutput(const char* name) {
  for (const char* output : kOutputs) {
    if (std::strcmp(output, name) == 0) return true;
  }
  return false;
}

// The worked example: D = 1000, S = 0.1, h1 = 3, h2 = 2, K = 0.5, U = 5.
class TwoStationsTest : public ::testing::Test {
 protected:
  ModelState m = testing::WorkedReach(0.5f);
};

TEST_F(TwoStationsTest, MatchesTheFormulasWrittenOut) {
  ComputeTwoStationParameters(m);
  // Each line one extended expression over the singles stored before it.
  const long double D = m.D.value(), S = m.S.value(), h1 = m.h1.value(), h2 = m.h2.value();
  const long double K = m.K.value(), U = m.U.value();
  const long double H = Stored(std::sqrt((D * S + ((K - 1) / (K * 2)) * (h1 - h2)) /
                                         (((K + 1) / (K * 2)) * (1 / h2 - 1 / h1))));
  const long double x = Stored(
      (1 / S) * (((K + 1) / ((K * 2) * h1)) * ReferencePower(H, 2) - ((1 - K) / (K * 2)) * h1));
  const long double L = Stored(H / S);
  const long double xi1 = Stored(x / L);
  const long double tau1 =
      Stored((1 - ReferencePower(h1 / H, 2)) / ((K * 2) * ReferencePower(h1 / H, K + 1)));
  const long double C = Stored(U / (ReferencePower((h1 + h2) / 2, K) * ReferencePower(S, 0.5L)));
  const long double uH = Stored((ReferencePower(H, K) * C) * ReferencePower(S, 0.5L));
  const long double t = Stored((tau1 * L) / uH);

  struct Expected {
    const char* name;
    float literal;
    double approximate;
    double tolerance;
  };
  const Expected expected[] = {
      {"H", Stored(H), std::sqrt(398.0), 1e-5},
      {"x", Stored(x), 1975.0, 0.5},
      {"L", Stored(L), 199.5, 0.05},
      {"xi1", Stored(xi1), 9.90, 0.005},
      {"tau1", Stored(tau1), 16.76, 0.005},
      {"C", Stored(C), 10.0, 1e-5},
      {"uH", Stored(uH), 14.12, 0.005},
      {"t", Stored(t), 236.7, 0.05},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    Single ModelState::*member = nullptr;
    for (const Field& f : kFields) {
      if (std::strcmp(f.name, e.name) == 0) member = f.member;
    }
    EXPECT_EQ(Bits(e.literal), Bits((m.*member).value()));
    EXPECT_NEAR(e.approximate, (m.*member).value(), e.tolerance);
  }
}

TEST_F(TwoStationsTest, RepeatsBitForBitAndANewKChangesOnlyTheEightOutputs) {
  m.a = 0.25f;
  m.b = 0.75f;
  m.xi = 4.0f;
  m.hp = 1.0f;
  ComputeTwoStationParameters(m);
  const ModelState first = m;
  ComputeTwoStationParameters(m);
  for (const Field& f : kFields) {
    EXPECT_EQ(Bits((first.*f.member).value()), Bits((m.*f.member).value())) << f.name;
  }

  m.K = 0.6f;
  ComputeTwoStationParameters(m);
  for (const Field& f : kFields) {
    if (std::strcmp(f.name, "K") == 0) continue;
    const bool changed = Bits((first.*f.member).value()) != Bits((m.*f.member).value());
    EXPECT_EQ(IsOutput(f.name), changed) << f.name;
  }
}

TEST_F(TwoStationsTest, PeakFormulaGivesBackBothStationHeights) {
  ComputeTwoStationParameters(m);
  const float x1 = m.x.value();
  const long double D = m.D.value(), L = m.L.value(), xi1 = m.xi1.value();
  EXPECT_NEAR(14.91, static_cast<double>(D / L + xi1), 0.005);

  ComputePeakAtDistance(m);  // at the first station's own distance
  EXPECT_NEAR(m.h1.value(), m.hp.value(), 4e-7 * m.h1.value());

  m.x = Ext(x1) + m.D;
  ComputePeakAtDistance(m);
  EXPECT_NEAR(m.h2.value(), m.hp.value(), 4e-7 * m.h2.value());
}

}  // namespace
}  // namespace vardel
