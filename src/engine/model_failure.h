#pragma once

#include <stdexcept>

namespace vardel {

/// A study that the model could not complete. The message names the step,
/// the formula that failed and the inputs it came from, in the words of the
/// event file ("the two-station derivation failed: square root of a negative
/// number in H; with 0 < K < 1 the peak_height of station B (2.1 m) must be
/// below that of station A (1.93 m)").
class ModelFailure final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vardel
