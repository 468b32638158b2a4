#include "model/hydrograph_point.h"

#include "errors/interruption.h"
#include "model/hydrograph_table.h"
#include "model/model_step.h"
#include "model/power.h"

namespace vardel {

Single HeightStep(const ModelState& m) {
  const ModelStep thisStep;
  Single step;
  step = m.hp / (Ext(AddInt16(m.n, 2)) * m.H);
  return step;
}

// The peak relation gives the peak's eta = hp / H; the points below it lie
// one height step apart, and each eta passes the target at
//   tau = (xi - eta) / ((K + 1) eta^K).
void ComputePoint(const ModelState& m, Single step, Single i, CheckedArray<Single, 3>& row) {
  BreakCheck();
  const ModelStep thisStep;
  Single& eta = row[HydrographTable::kEtaColumn];
  Single& tau = row[HydrographTable::kTauColumn];
  eta = m.hp / m.H - (Ext(m.n) - i) * step;
  tau = (m.xi - eta) / ((m.K + 1) * Power(eta, m.K));
}

DimensionalPoint ToDimensional(const ModelState& m, Single tau, Single eta) {
  const ModelStep thisStep;
  DimensionalPoint point;
  point.time = tau * m.L / m.uH;
  point.height = eta * m.H;
  return point;
}

}  // namespace vardel
