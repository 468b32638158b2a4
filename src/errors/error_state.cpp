#include "errors/error_state.h"

namespace vardel {

void ErrorState::Reset(bool inForce) {
  inForce_ = inForce;
  running_ = false;
  errorNumber_ = 0;
}

bool ErrorState::EnterHandler(int code) {
  if (!inForce_ || running_) return false;
  running_ = true;
  errorNumber_ = static_cast<std::int16_t>(code);
  return true;
}

void ErrorState::ResumeAt() {
  running_ = false;
  errorNumber_ = 0;
}

}  // namespace vardel
