#include "engine/model_at_k.h"

#include "engine/failure_cause.h"
#include "engine/model_failure.h"
#include "model/model_step.h"
#include "model/peak_height.h"
#include "model/two_stations.h"

namespace vardel {

ModelState ModelAtK(const RecordedInputs& inputs, float K) {
  ModelState m;
  m.S = inputs.S;
  m.D = inputs.D;
  m.U = inputs.U;
  m.K = K;
  m.h1 = inputs.h1;
  m.h2 = inputs.h2;
  try {
    ComputeTwoStationParameters(m);
  } catch (const BasicError& error) {
    throw ModelFailure(DerivationFailure(error, m, 0));
  }
  return m;
}

ModelState ModelAtKAndC(const RecordedInputs& inputs, float K, float C) {
  ModelState m = ModelAtK(inputs, K);
  m.C = C;
  try {
    ComputeVelocityAtDepthH(m);
    const ModelStep thisStep;
    m.t = (m.tau1 * m.L) / m.uH;  // as the derivation's last step
  } catch (const BasicError& error) {
    throw ModelFailure(DerivationFailure(error, m, 0));
  }
  return m;
}

}  // namespace vardel
