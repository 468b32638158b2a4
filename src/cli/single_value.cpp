#include "cli/single_value.h"

#include <cmath>

namespace vardel::cli {

SingleFault SingleFaultOf(double value) {
  if (!std::isfinite(value)) return SingleFault::kNotFinite;
  if (std::isinf(static_cast<float>(value))) return SingleFault::kBeyondSingle;
  return SingleFault::kNone;
}

SingleFault PositiveSingleFaultOf(double value) {
  const SingleFault fault = SingleFaultOf(value);
  if (fault != SingleFault::kNone) return fault;
  return static_cast<float>(value) > 0 ? SingleFault::kNone : SingleFault::kNotAbove0;
}

}  // namespace vardel::cli
