#include "model/two_stations.h"

#include "errors/interruption.h"
#include "model/model_step.h"
#include "model/peak_height.h"
#include "model/power.h"

namespace vardel {
namespace {

// The peak relation x = L (a H / h - b h / H), with L = H / S,
// a = (K + 1) / 2K and b = (1 - K) / 2K, written at both stations (their
// distances differ by D) and solved for H:
//   a H^2 (1 / h2 - 1 / h1) = D S + b (h2 - h1).
// b (h2 - h1) is worked as ((K - 1) / 2K) (h1 - h2). The intermediate
// quantities stay extended.
void ComputeInitialHeight(ModelState& m) {
  const ModelStep thisStep;
  const Ext a = (m.K + 1) / (m.K * 2);
  const Ext reachTerm = m.D * m.S;
  const Ext peakTerm = ((m.K - 1) / (m.K * 2)) * (m.h1 - m.h2);
  const Ext peakCurvature = a * (1 / m.h2 - 1 / m.h1);
  m.H = SquareRoot((reachTerm + peakTerm) / peakCurvature);
}

// The same relation at the first station: x = (1 / S) (a H^2 / h1 - b h1),
// with a / h1 worked as (K + 1) / (2K h1).
void ComputeFirstStationDistance(ModelState& m) {
  const ModelStep thisStep;
  const Ext aOverH1 = (m.K + 1) / ((m.K * 2) * m.h1);
  const Ext b = (1 - m.K) / (m.K * 2);
  m.x = (1 / m.S) * (aOverH1 * Power(m.H, 2) - b * m.h1);
}

// The generator's dimensionless time (xi1 - eta1) / ((K + 1) eta1^K) at the
// first station's peak eta1 = h1 / H, reduced with the peak relation:
//   tau1 = (1 - eta1^2) / (2K eta1^(K + 1)).
void ComputeFirstStationPeakTime(ModelState& m) {
  const ModelStep thisStep;
  const Ext eta1 = m.h1 / m.H;
  m.tau1 = (1 - Power(eta1, 2)) / ((m.K * 2) * Power(eta1, m.K + 1));
}

// uH = L (tau2 - tau1) U / D: the peak takes (tau2 - tau1) L / uH = D / U
// from the first station to the second.
void ComputeVelocityFromTravelTime(ModelState& m) {
  const ModelStep thisStep;
  m.uH = (m.L * (SecondStationPeakTime(m) - m.tau1) * m.U) / m.D;
}

// C = uH / (H^K S^0.5), the velocity law at depth H solved for C.
void ComputeFlowCoefficientFromVelocity(ModelState& m) {
  const ModelStep thisStep;
  m.C = m.uH / (Power(m.H, m.K) * Power(m.S, 0.5));
}

void ComputeFirstStationDimensionlessDistance(ModelState& m) {
  const ModelStep thisStep;
  m.xi1 = m.x / m.L;
}

// The dimensionless peak time in seconds: t = tau1 L / uH.
void ComputeFirstStationTime(ModelState& m) {
  const ModelStep thisStep;
  m.t = (m.tau1 * m.L) / m.uH;
}

}  // namespace

// Each formula is a step of its own, so that a failure names the one that
// failed.
void ComputeTwoStationParameters(ModelState& m, CoefficientRule rule) {
  BreakCheck();
  const ModelStep thisStep;
  ComputeInitialHeight(m);
  ComputeFirstStationDistance(m);
  ComputeLengthScale(m);
  ComputeFirstStationDimensionlessDistance(m);
  ComputeFirstStationPeakTime(m);
  if (rule == CoefficientRule::kTravelTime) {
    ComputeVelocityFromTravelTime(m);
    ComputeFlowCoefficientFromVelocity(m);
  } else {
    ComputeFlowCoefficient(m);
    ComputeVelocityAtDepthH(m);
  }
  ComputeFirstStationTime(m);
}

void ComputeTwoStationParameters(ModelState& m) {
  ComputeTwoStationParameters(m, CoefficientRule::kMeanHeight);
}

Ext SecondStationPeakTime(const ModelState& m) {
  const ModelStep thisStep;
  const Ext eta2 = m.h2 / m.H;
  return (1 - Power(eta2, 2)) / ((m.K * 2) * Power(eta2, m.K + 1));
}

void ComputeFlowCoefficient(ModelState& m) {
  BreakCheck();
  const ModelStep thisStep;
  // Named so that the mean height's power is tried before S^0.5, as written.
  const Ext meanDepthTerm = Power((m.h1 + m.h2) / 2, m.K);
  m.C = m.U / (meanDepthTerm * Power(m.S, 0.5));
}

// The first station's distance is the peak relation solved for x at h1; a
// profile asks the same of other heights (where the peak falls below a
// threshold).
void LocatePeakHeight(ModelState& m) {
  BreakCheck();
  ComputeFirstStationDistance(m);
}

}  // namespace vardel
