#include "model/peak_height.h"

#include <gtest/gtest.h>

#include <cmath>

#include "errors/basic_error.h"
#include "model/model_test_helpers.h"
#include "support/error_of.h"
#include "support/reference_math.h"
#include "support/worked_reach.h"

namespace vardel {
namespace {

using testing::Bits;
using testing::ReferencePower;
using testing::Stored;

// The own parameters of the worked example: L = 20, a = 1.5, b = 0.5.
class PeakHeightTest : public ::testing::Test {
 protected:
  // The peak at distance x, written out step by step over the stored singles.
  struct Peak {
    float xi, a, b, hp;
  };
  Peak LiteralPeak(long double x) const {
    const long double K = m.K.value(), H = m.H.value(), L = m.L.value();
    Peak p{};
    p.xi = Stored(x / L);
    p.a = Stored((K + 1) / (K * 2));
    p.b = Stored((1 - K) / (K * 2));
    const long double xi = p.xi, a = p.a, b = p.b;
    const float eta =
        Stored((-xi + std::sqrt(ReferencePower(std::fabs(xi), 2) + (a * 4) * b)) / (b * 2));
    p.hp = Stored(eta * H);
    return p;
  }

  ModelState m = testing::WorkedOwnParameters();
};

TEST_F(PeakHeightTest, DerivesLengthScaleAndVelocity) {
  ComputeDerivedParameters(m);
  const long double S = m.S.value(), K = m.K.value(), C = m.C.value(), H = m.H.value();
  EXPECT_EQ(Bits(Stored(H / S)), Bits(m.L.value()));
  EXPECT_EQ(20.0f, m.L.value());
  EXPECT_EQ(Bits(Stored((ReferencePower(H, K) * C) * ReferencePower(S, 0.5L))), Bits(m.uH.value()));
  EXPECT_NEAR(10 * std::sqrt(0.2), m.uH.value(), 1e-5);
}

TEST_F(PeakHeightTest, PeakAtTypedDistances) {
  struct Case {
    float x;
    float xi;
    double hp;  // exact where the worked example is exact
    bool exact;
  };
  const Case cases[] = {
      {20, 1, 2, true},  // the peak at distance L is H
      {40, 2, 2 * (std::sqrt(7.0) - 2), false},
      {0, 0, 2 * std::sqrt(3.0), false},
      {-20, -1, 6, true},                  // the square of a negative xi is positive
      {4e6f, 2e5f, 2 * 1.5 / 2e5, false},  // heavy cancellation in the numerator
  };
  ComputeDerivedParameters(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x = " << c.x);
    m.x = c.x;
    ComputePeakAtDistance(m);
    const Peak expected = LiteralPeak(c.x);
    EXPECT_EQ(c.xi, m.xi.value());
    EXPECT_EQ(1.5f, m.a.value());
    EXPECT_EQ(0.5f, m.b.value());
    EXPECT_EQ(Bits(expected.xi), Bits(m.xi.value()));
    EXPECT_EQ(Bits(expected.hp), Bits(m.hp.value()));
    if (c.exact) {
      EXPECT_EQ(static_cast<float>(c.hp), m.hp.value());
    } else {
      EXPECT_NEAR(c.hp, m.hp.value(), 1e-6 * c.hp);
    }
  }
}

TEST_F(PeakHeightTest, WithKOfOneTheNumeratorIsZeroOnlyForAnExactSquare) {
  // b = 0: -xi + sqrt(Power(xi, 2)) is 0 (0/0, error 6) when the square
  // rounds back to xi^2 closely enough, and a division by zero (11) otherwise.
  m.K = 1.0f;
  m.L = 1.0f;
  for (float xi : {3.0f, 0.1f, 19.95f, 2e5f, 0x1.6cb944p+2f, 0x1.d98808p-4f, 0x1.3219f6p+17f,
                   0x1.485546p+7f}) {
    m.x = xi;
    const long double root = std::sqrt(ReferencePower(xi, 2));
    const int expected = -static_cast<long double>(xi) + root == 0 ? kOverflow : kDivisionByZero;
    EXPECT_EQ(expected, testing::ErrorOf([&] { ComputePeakAtDistance(m); })) << "xi = " << xi;
  }
}

TEST_F(PeakHeightTest, StationTargetsCopyBitForBitAndLeaveAAndBAlone) {
  m.K = 1.0f;  // b would be 0: the station targets never divide by it
  m.a = 0.25f;
  m.b = 0.75f;
  m.h1 = 0.1f;
  m.h2 = 2.0f / 3.0f;
  m.xi1 = 1.0f / 3.0f;
  TargetFirstStation(m);
  EXPECT_EQ(Bits(m.h1.value()), Bits(m.hp.value()));
  EXPECT_EQ(Bits(m.xi1.value()), Bits(m.xi.value()));

  m.D = 100.0f;
  m.L = 20.0f;
  m.xi1 = 3.0f;
  TargetSecondStation(m);
  EXPECT_EQ(Bits(m.h2.value()), Bits(m.hp.value()));
  EXPECT_EQ(8.0f, m.xi.value());
  EXPECT_EQ(0.25f, m.a.value());
  EXPECT_EQ(0.75f, m.b.value());
}

TEST_F(PeakHeightTest, SecondStationDistanceIsOneExtendedExpression) {
  // 1/3 + 1/7 rounds differently when D / L is stored first.
  m.D = 1.0f;
  m.L = 3.0f;
  m.xi1 = 1.0f / 7.0f;
  TargetSecondStation(m);
  const long double D = m.D.value(), L = m.L.value(), xi1 = m.xi1.value();
  EXPECT_EQ(Bits(Stored(D / L + xi1)), Bits(m.xi.value()));
  EXPECT_NE(Bits(Stored(Stored(D / L) + xi1)), Bits(m.xi.value()));
}

}  // namespace
}  // namespace vardel
