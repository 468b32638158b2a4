#pragma once

#include "errors/basic_error.h"

namespace vardel {

/// Marks a step of the model for as long as it runs. The checked operators
/// cannot take their caller's place, so an error they raise reports the place
/// of the innermost step running instead of their own: each step its address.
class ModelStep final {
 public:
  explicit ModelStep(SourcePlace where = SourcePlace::Current());
  ~ModelStep();
  ModelStep(const ModelStep&) = delete;
  ModelStep& operator=(const ModelStep&) = delete;

  /// The place of the innermost step running, or `outside` when none is.
  static SourcePlace Innermost(SourcePlace outside);

 private:
  SourcePlace where_;
  const ModelStep* outer_;
};

}  // namespace vardel
