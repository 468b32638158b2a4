#include "support/worked_reach.h"

namespace vardel::testing {

ModelState WorkedReach(float K) {
  ModelState m;
  m.D = 1000.0f;
  m.S = 0.1f;
  m.h1 = 3.0f;
  m.h2 = 2.0f;
  m.K = K;
  m.U = 5.0f;
  return m;
}

ModelState WorkedOwnParameters() {
  ModelState m;
  m.S = 0.1f;
  m.K = 0.5f;
  m.C = 10.0f;
  m.H = 2.0f;
  return m;
}

}  // namespace vardel::testing
