#include "model/two_stations.h"

#include "errors/interruption.h"
#include "model/peak_height.h"
#include "model/power.h"

namespace vardel {
namespace {

// The peak relation xi = a / eta - b eta, with a = (K + 1) / 2K,
// b = (1 - K) / 2K and eta = h / H, written at both stations (their
// distances differ by D) and solved for H. The coefficients stay extended.
void ComputeInitialHeight(ModelState& m) {
  m.H = SquareRoot((m.D * m.S + ((m.K - 1) / (m.K * 2)) * (m.h1 - m.h2)) /
                   (((m.K + 1) / (m.K * 2)) * (1 / m.h2 - 1 / m.h1)));
}

// The same relation at the first station: x = L (a H / h1 - b h1 / H).
void ComputeFirstStationDistance(ModelState& m) {
  m.x = (1 / m.S) *
        (((m.K + 1) / ((m.K * 2) * m.h1)) * Power(m.H, 2) - ((1 - m.K) / (m.K * 2)) * m.h1);
}

// The generator's dimensionless time (xi1 - eta1) / ((K + 1) eta1^K) at the
// first station's peak eta1 = h1 / H, reduced.
void ComputeFirstStationPeakTime(ModelState& m) {
  m.tau1 = (1 - Power(m.h1 / m.H, 2)) / ((m.K * 2) * Power(m.h1 / m.H, m.K + 1));
}

}  // namespace

void ComputeTwoStationParameters(ModelState& m) {
  BreakCheck();
  ComputeInitialHeight(m);
  ComputeFirstStationDistance(m);
  m.L = m.H / m.S;
  m.xi1 = m.x / m.L;
  ComputeFirstStationPeakTime(m);
  ComputeFlowCoefficient(m);
  ComputeVelocityAtDepthH(m);
  m.t = (m.tau1 * m.L) / m.uH;
}

void ComputeFlowCoefficient(ModelState& m) {
  BreakCheck();
  // Named so that the mean height's power is tried before S^0.5, as written.
  const Ext meanDepthTerm = Power((m.h1 + m.h2) / 2, m.K);
  m.C = m.U / (meanDepthTerm * Power(m.S, 0.5));
}

}  // namespace vardel
