// The hydrograph a runout model takes in: steps whose means carry the volume
// that passes in them, the front inside the first, and places where no wave
// passes refused.
#include "engine/event_export.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/event_hydrograph.h"
#include "engine/event_model.h"
#include "engine/model_failure.h"

namespace vardel {
namespace {

// The README's example as calibrated: the bridge and the fan apex are 1720 m
// and 3200 m from the inception.
ModelState ExampleModel() { return OwnParameterModel({0.2f, 0.5819f, 8.74f, 18.26f}); }

HydrographPlace At(float distance) { return {HydrographPlace::Kind::kDistance, distance}; }

// The height at a place at time t, found from the characteristics alone:
// the height eta (of H) that started at eta L reaches x = xi L at tau where
// xi = eta + (K + 1) eta^K tau; bisection, nothing of the closed form.
double HeightByCharacteristics(double K, double xi, double tau, double peakEta) {
  double lo = 0;
  double hi = peakEta;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (mid + (K + 1) * std::pow(mid, K) * tau > xi ? hi : lo) = mid;
  }
  return (lo + hi) / 2;
}

TEST(EventExportTest, StepsCarryTheEventsVolumeAtEveryStep) {
  const ModelState model = ExampleModel();
  const double H = model.H.value();
  const double eventVolume = H * H / (2 * static_cast<double>(model.S.value()));
  for (const float distance : {1720.0f, 3200.0f}) {
    for (const double step : {1.0, 5.0, 60.0}) {
      const ExportedHydrograph h = ExportAt(model, At(distance), step, {});
      SCOPED_TRACE(testing::Message() << distance << " m, " << step << " s");
      EXPECT_NEAR(eventVolume, h.eventVolume, 1e-5 * eventVolume);
      const double share = h.Volume() / eventVolume;
      EXPECT_GE(share, 0.995 - 1e-9);
      EXPECT_LE(share, 0.995 * 1.005);
      double sum = 0;
      for (const double q : h.unitDischarge) sum += q * step;
      EXPECT_NEAR(h.Volume(), sum, 1e-9 * sum);
      // The front is a jump inside the first step, which holds part of it.
      EXPECT_LE(h.firstStart, h.frontTime);
      EXPECT_GT(h.firstStart + step, h.frontTime);
      EXPECT_GT(h.unitDischarge.front(), 0);
      EXPECT_LE(h.unitDischarge.front(), h.peakUnitDischarge);
    }
  }
}

TEST(EventExportTest, StepMeansAreTheIntegralOfThePointHydrograph) {
  const ModelState model = ExampleModel();
  const double K = model.K.value();
  const double H = model.H.value();
  const double uH = model.uH.value();
  const double secondsPerTau = static_cast<double>(model.L.value()) / uH;
  const ExportedHydrograph h = ExportAt(model, At(1720), 5, {ExportTail::Kind::kHeight, 0.3});
  const double xi = static_cast<double>(1720.0f / model.L.value());
  const double peakEta = h.peakHeight / H;
  for (std::size_t i = 0; i < h.unitDischarge.size(); i += 7) {
    const double start = std::max(h.firstStart + static_cast<double>(i) * h.step, h.frontTime);
    const double end = h.firstStart + static_cast<double>(i + 1) * h.step;
    // Simpson's rule over the flowing part of the step.
    constexpr int kPieces = 400;
    double integral = 0;
    for (int k = 0; k <= kPieces; ++k) {
      const double t = start + (end - start) * k / kPieces;
      const double eta = HeightByCharacteristics(K, xi, t / secondsPerTau, peakEta);
      const double weight = (k == 0 || k == kPieces) ? 1 : (k % 2 ? 4 : 2);
      integral += weight * uH * H * std::pow(eta, K + 1);
    }
    integral *= (end - start) / (3 * kPieces);
    EXPECT_NEAR(integral / h.step, h.unitDischarge[i], 1e-6 * h.unitDischarge[i]) << i;
  }
  // The tail ends where the height falls to 0.3 m.
  const double last = HeightByCharacteristics(K, xi, h.tailEnd / secondsPerTau, peakEta) * H;
  EXPECT_NEAR(0.3, last, 1e-6);  // xi as the model stores it, a single
  EXPECT_GE(h.firstStart + static_cast<double>(h.unitDischarge.size()) * h.step, h.tailEnd);
}

TEST(EventExportTest, FlowOfAStepCarriesItsDischargeByTheVelocityLaw) {
  const ModelState model = ExampleModel();
  const FlowOfDischarge flow = FlowCarrying(model, 2.5);
  EXPECT_NEAR(2.5, flow.height * flow.velocity, 1e-12);
  const double law = model.C.value() * std::pow(flow.height, model.K.value()) *
                     std::sqrt(static_cast<double>(model.S.value()));
  EXPECT_NEAR(law, flow.velocity, 1e-6 * law);
  EXPECT_EQ(0, FlowCarrying(model, 0).height);
}

TEST(EventExportTest, PlacesWhereNoWavePassesAreRefused) {
  const ModelState model = ExampleModel();  // L = 91.3 m
  for (const float distance : {-100.0f, 0.0f, 50.0f, 91.0f}) {
    try {
      ExportAt(model, At(distance), 5, {});
      ADD_FAILURE() << distance;
    } catch (const ModelFailure& failure) {
      EXPECT_NE(std::string::npos, std::string(failure.what()).find("not below the initial mass"))
          << failure.what();
    }
  }
  EXPECT_THROW(ExportAt(model, At(1720), 5, {ExportTail::Kind::kHeight, 50}), ModelFailure);
  EXPECT_THROW(ExportAt(model, At(1720), 1e-3, {}), ModelFailure);  // too many steps
}

}  // namespace
}  // namespace vardel

namespace vardel {
namespace {

// The points of a table for analysis are the generator's own, and go on
// past its 150 rows.
TEST(EventExportTest, AnalysisPointsAreTheGeneratorsAndGoOnPastItsTable) {
  const ModelState model = ExampleModel();
  const HydrographPlace bridge = At(1720);
  for (const std::int16_t points : {std::int16_t{1}, std::int16_t{37}, std::int16_t{150}}) {
    const EventHydrograph file = HydrographAt(model, bridge, points, {false, false, true});
    const EventHydrograph alone = PointsAt(model, bridge, points);
    EXPECT_EQ(file.time, alone.time) << points;
    EXPECT_EQ(file.height, alone.height) << points;
    EXPECT_EQ(file.peakTime, alone.peakTime) << points;
    EXPECT_EQ(file.hp, alone.hp) << points;
  }
  const EventHydrograph many = PointsAt(model, bridge, kMostAnalysisPoints);
  EXPECT_EQ(static_cast<std::size_t>(kMostAnalysisPoints), many.time.size());
  EXPECT_EQ(many.hp, many.height.back());
  EXPECT_EQ(PointsAt(model, bridge, 1).peakTime, many.peakTime);
}

}  // namespace
}  // namespace vardel
