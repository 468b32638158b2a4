#include "model/peak_height.h"

#include "errors/interruption.h"
#include "model/model_step.h"
#include "model/power.h"

namespace vardel {

// Every assignment below is one extended expression over stored singles,
// rounded once when it is stored; the stored a, b and dimensionless peak are
// read back rounded, as the later steps expect.

void ComputeDerivedParameters(ModelState& m) {
  BreakCheck();
  ComputeLengthScale(m);
  ComputeVelocityAtDepthH(m);
}

void ComputeLengthScale(ModelState& m) {
  const ModelStep thisStep;
  m.L = m.H / m.S;
}

// uH = (H^K * C) * S^0.5. S^0.5 goes through Power, so a negative slope is
// refused there rather than by a square root.
void ComputeVelocityAtDepthH(ModelState& m) {
  BreakCheck();
  const ModelStep thisStep;
  // Named so that H^K is tried before S^0.5, as written; the value stays
  // extended.
  const Ext depthTerm = Power(m.H, m.K) * m.C;
  m.uH = depthTerm * Power(m.S, 0.5);
}

// The dimensionless peak eta = hp / H is the root of b eta^2 + xi eta - a = 0,
// i.e. xi = a / eta - b eta; at xi = 1 it is 1, so the peak at distance L is H.
// The numerator cancels heavily for large xi; it stays in extended precision.
void ComputePeakAtDistance(ModelState& m) {
  BreakCheck();
  const ModelStep thisStep;
  m.xi = m.x / m.L;
  m.a = (m.K + 1) / (m.K * 2);
  m.b = (1 - m.K) / (m.K * 2);
  Single eta;  // the dimensionless peak, stored and read back rounded
  eta = (-m.xi + SquareRoot(Power(m.xi, 2) + (m.a * 4) * m.b)) / (m.b * 2);
  m.hp = eta * m.H;
}

void TargetFirstStation(ModelState& m) {
  BreakCheck();
  m.hp = m.h1;
  m.xi = m.xi1;
}

void TargetSecondStation(ModelState& m) {
  BreakCheck();
  const ModelStep thisStep;
  m.hp = m.h2;
  m.xi = m.D / m.L + m.xi1;
}

}  // namespace vardel
