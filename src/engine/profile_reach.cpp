#include "engine/profile_reach.h"

#include "engine/failure_cause.h"
#include "model/model_step.h"
#include "model/power.h"
#include "model/two_stations.h"
#include "textio/shortest_decimal.h"

namespace vardel {
namespace {

// The peak relation xi = a / eta - b eta (a = (K + 1) / 2K, b = (1 - K) / 2K)
// falls as eta rises where its slope -a / eta^2 - b is negative, that is
// where a + b eta^2 > 0: there the peak formula takes the root, and the
// peak falls downstream.
bool OnFallingBranch(const ModelState& m, Single height) {
  const ModelStep thisStep;
  const Ext eta = height / m.H;
  const Ext a = (m.K + 1) / (m.K * 2);
  const Ext b = (1 - m.K) / (m.K * 2);
  return a + b * Power(eta, 2) > 0;
}

// u = C h^K S^0.5 solved for h at the velocity of the pressure, u = sqrt(1000
// threshold / density) (kPa to Pa).
Single HeightOfPressure(const ModelState& m, Single density, Single threshold) {
  const ModelStep thisStep;
  const Ext u = SquareRoot((threshold * 1000) / density);
  Single height;
  height = Power(u / (m.C * Power(m.S, 0.5)), 1 / m.K);
  return height;
}

Single HalfWedge(const ModelState& m) {
  const ModelStep thisStep;
  Single volume;
  volume = (m.H * m.L) / 2;
  return volume;
}

ProfileReach ReachOfHeight(const ModelState& model, Single height, const std::string& what) {
  ModelState m = model;
  m.h1 = height;
  try {
    if (!OnFallingBranch(m, height)) {
      return {std::nullopt, "the peak height stays below " + ShortestDecimal(height.value()) +
                                " m wherever the peak relation has a root (K = " +
                                ShortestDecimal(m.K.value()) + " is above 1)"};
    }
    LocatePeakHeight(m);
  } catch (const BasicError& error) {
    return {std::nullopt, ReachFailure(error, model, what)};
  }
  return {m.x.value(), ""};
}

}  // namespace

ProfileReach HeightReach(const ModelState& model, float threshold) {
  return ReachOfHeight(model, Single(threshold),
                       "the peak relation solved for x at threshold_height");
}

ProfileReach PressureReach(const ModelState& model, float density, float threshold) {
  Single height;
  try {
    height = HeightOfPressure(model, Single(density), Single(threshold));
  } catch (const BasicError& error) {
    return {std::nullopt,
            ReachFailure(error, model, "the velocity law solved for h at threshold_pressure")};
  }
  return ReachOfHeight(model, height, "the peak relation solved for x at threshold_pressure");
}

std::optional<float> VolumePerWidth(const ModelState& model) {
  try {
    return HalfWedge(model).value();
  } catch (const BasicError&) {
    return std::nullopt;
  }
}

}  // namespace vardel
