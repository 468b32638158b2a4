#include <gtest/gtest.h>

#include "errors/error_codes.h"
#include "model/model_test_helpers.h"
#include "model/peak_height.h"
#include "model/two_stations.h"
#include "support/error_of.h"
#include "support/worked_reach.h"

namespace vardel {
namespace {

using testing::AddressOf;
using testing::ErrorOf;

// The own parameters of the worked example, aimed at distance 20 (xi = 1).
void OwnParameters(ModelState& m) {
  m = testing::WorkedOwnParameters();
  m.x = 20.0f;
}

// The own-parameter mode's arithmetic: derivation, then the typed distance.
void OwnParameterRun(ModelState& m) {
  ComputeDerivedParameters(m);
  ComputePeakAtDistance(m);
}

// The station data of the worked example.
void StationData(ModelState& m) { m = testing::WorkedReach(0.5f); }

struct FailureCase {
  const char* name;
  void (*base)(ModelState&);
  void (*change)(ModelState&);
  void (*run)(ModelState&);
  int code;
};

const FailureCase kFailureCases[] = {
    // Own parameters and a typed distance.
    {"S = 0", OwnParameters, [](ModelState& m) { m.S = 0.0f; }, OwnParameterRun, kDivisionByZero},
    {"S = 0 and H = 0 (0/0)", OwnParameters,
     [](ModelState& m) {
       m.S = 0.0f;
       m.H = 0.0f;
     },
     OwnParameterRun, kOverflow},
    {"S < 0 (S^0.5)", OwnParameters, [](ModelState& m) { m.S = -0.1f; }, OwnParameterRun,
     kIllegalFunctionCall},
    {"H < 0 with K = 0.5 (H^K)", OwnParameters, [](ModelState& m) { m.H = -2.0f; }, OwnParameterRun,
     kIllegalFunctionCall},
    {"H^K tried before S^0.5", OwnParameters,
     [](ModelState& m) {
       m.S = -0.1f;
       m.H = 1e30f;
       m.K = 1000.0f;
     },
     OwnParameterRun, kOverflow},
    {"K = 0 at a typed distance", OwnParameters, [](ModelState& m) { m.K = 0.0f; }, OwnParameterRun,
     kDivisionByZero},
    {"K = 1 at xi = 1 (0/0)", OwnParameters, [](ModelState& m) { m.K = 1.0f; }, OwnParameterRun,
     kOverflow},
    {"K = 1 at xi = -1", OwnParameters,
     [](ModelState& m) {
       m.K = 1.0f;
       m.x = -20.0f;
     },
     OwnParameterRun, kDivisionByZero},
    {"negative radicand: K = 2 at xi = 0", OwnParameters,
     [](ModelState& m) {
       m.K = 2.0f;
       m.x = 0.0f;
     },
     OwnParameterRun, kIllegalFunctionCall},
    {"L = 0 (H = 0)", OwnParameters, [](ModelState& m) { m.H = 0.0f; }, OwnParameterRun,
     kDivisionByZero},
    {"H / S too large for a single", OwnParameters,
     [](ModelState& m) {
       m.H = 1e30f;
       m.S = 1e-30f;
     },
     OwnParameterRun, kOverflow},
    // Two stations.
    {"h1 = h2", StationData, [](ModelState& m) { m.h2 = 3.0f; }, ComputeTwoStationParameters,
     kDivisionByZero},
    {"h1 = 0", StationData, [](ModelState& m) { m.h1 = 0.0f; }, ComputeTwoStationParameters,
     kDivisionByZero},
    {"h2 = 0", StationData, [](ModelState& m) { m.h2 = 0.0f; }, ComputeTwoStationParameters,
     kDivisionByZero},
    {"K = 0", StationData, [](ModelState& m) { m.K = 0.0f; }, ComputeTwoStationParameters,
     kDivisionByZero},
    {"negative radicand: h2 > h1", StationData,
     [](ModelState& m) {
       m.h1 = 2.0f;
       m.h2 = 3.0f;
     },
     ComputeTwoStationParameters, kIllegalFunctionCall},
    {"S = 0 fails at the root first", StationData, [](ModelState& m) { m.S = 0.0f; },
     ComputeTwoStationParameters, kIllegalFunctionCall},
    {"S = 0 fails at 1/S", StationData,
     [](ModelState& m) {
       m.S = 0.0f;
       m.K = 2.0f;
     },
     ComputeTwoStationParameters, kDivisionByZero},
    {"S < 0 (S^0.5)", StationData,
     [](ModelState& m) {
       m.S = -0.1f;
       m.D = -1000.0f;
     },
     ComputeTwoStationParameters, kIllegalFunctionCall},
    {"U = 0", StationData, [](ModelState& m) { m.U = 0.0f; }, ComputeTwoStationParameters,
     kDivisionByZero},
};

TEST(FailuresTest, EachCaseRaisesItsErrorNumber) {
  for (const FailureCase& c : kFailureCases) {
    ModelState m;
    c.base(m);
    c.change(m);
    EXPECT_EQ(c.code, ErrorOf([&] { c.run(m); })) << c.name;
  }
}

TEST(FailuresTest, TheBaseCasesSucceed) {
  ModelState own;
  OwnParameters(own);
  EXPECT_EQ(0, ErrorOf([&] { OwnParameterRun(own); }));
  ModelState stations;
  StationData(stations);
  EXPECT_EQ(0, ErrorOf([&] { ComputeTwoStationParameters(stations); }));
}

TEST(FailuresTest, FlowCoefficientTriesTheMeanHeightsPowerFirst) {
  // Both powers of C fail here; the report must name the first one written.
  ModelState onlySlope;
  StationData(onlySlope);
  onlySlope.S = -0.1f;
  onlySlope.D = -1000.0f;
  ModelState both;
  StationData(both);
  both.S = -0.1f;
  both.h1 = 2.0f;
  both.h2 = -3.0f;  // a negative mean height with K = 0.5
  ModelState again = both;
  EXPECT_EQ(kIllegalFunctionCall, ErrorOf([&] { ComputeTwoStationParameters(again); }));
  EXPECT_NE(0.0f, again.tau1.value());  // it got as far as C
  EXPECT_NE(AddressOf([&] { ComputeTwoStationParameters(onlySlope); }),
            AddressOf([&] { ComputeTwoStationParameters(both); }));
}

TEST(FailuresTest, EachFailingFormulaReportsItsOwnAddress) {
  // Three divisions by zero in three steps: H / S, 1 / h2 and x / L.
  auto slopeZero = [] {
    ModelState m;
    OwnParameters(m);
    m.S = 0.0f;
    ComputeDerivedParameters(m);
  };
  auto secondPeakZero = [] {
    ModelState m;
    StationData(m);
    m.h2 = 0.0f;
    ComputeTwoStationParameters(m);
  };
  auto lengthScaleZero = [] {
    ModelState m;
    OwnParameters(m);
    m.L = 0.0f;
    ComputePeakAtDistance(m);
  };
  const std::uint32_t atSlope = AddressOf(slopeZero);
  const std::uint32_t atSecondPeak = AddressOf(secondPeakZero);
  const std::uint32_t atLengthScale = AddressOf(lengthScaleZero);
  EXPECT_EQ(kDivisionByZero, ErrorOf(slopeZero));
  EXPECT_EQ(kDivisionByZero, ErrorOf(secondPeakZero));
  EXPECT_EQ(kDivisionByZero, ErrorOf(lengthScaleZero));
  EXPECT_NE(atSlope, atSecondPeak);
  EXPECT_NE(atSlope, atLengthScale);
  EXPECT_NE(atSecondPeak, atLengthScale);
  EXPECT_EQ(atSlope, AddressOf(slopeZero));  // stable from run to run
}

}  // namespace
}  // namespace vardel
