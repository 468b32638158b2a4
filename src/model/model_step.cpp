#include "model/model_step.h"

namespace vardel {
namespace {

thread_local const ModelStep* innermost = nullptr;

}  // namespace

ModelStep::ModelStep(SourcePlace where) : where_(where), outer_(innermost) { innermost = this; }

// Also on the way out of a failing step, so that the outer step's place is
// back in force for whatever the error's handler evaluates.
ModelStep::~ModelStep() { innermost = outer_; }

SourcePlace ModelStep::Innermost(SourcePlace outside) {
  return innermost != nullptr ? innermost->where_ : outside;
}

}  // namespace vardel
