#include "run/event_inputs.h"

namespace vardel::run {
namespace {

float At(const InputValues& values, EventInput input) {
  return values[static_cast<std::size_t>(input)];
}

}  // namespace

InputValues EventInputValues(const Event& event) {
  const RecordedInputs& r = event.recorded;
  const OwnInputs& o = event.own;
  const float slope = event.mode == EventMode::kRecorded ? r.S : o.S;
  return {slope, r.D, r.U, r.K, r.h1, r.h2, o.K, o.C, o.H};
}

RecordedInputs RecordedInputsOf(const InputValues& v) {
  using I = EventInput;
  return {At(v, I::kSlope),    At(v, I::kDistance),    At(v, I::kMeanVelocity),
          At(v, I::kAttemptK), At(v, I::kPeakHeightA), At(v, I::kPeakHeightB)};
}

RecordedInputs MemberInputsOf(const InputValues& v, const Event& event) {
  RecordedInputs inputs = RecordedInputsOf(v);
  inputs.cFrom = event.recorded.cFrom;
  inputs.laterAttempts = event.recorded.laterAttempts;
  const bool strict = event.sweep         ? event.sweep->strictSettle
                      : event.uncertainty ? event.uncertainty->strictSettle
                                          : true;
  inputs.settleCycles = !strict;
  return inputs;
}

OwnInputs OwnInputsOf(const InputValues& v) {
  using I = EventInput;
  return {At(v, I::kSlope), At(v, I::kModelK), At(v, I::kModelC), At(v, I::kModelH)};
}

bool InputBelongsTo(EventInput input, EventMode mode) {
  const bool station = input >= EventInput::kDistance && input <= EventInput::kPeakHeightB;
  const bool model = input >= EventInput::kModelK;
  return mode == EventMode::kRecorded ? !model : !station;
}

int InputIndex(std::string_view name) {
  for (int i = 0; i < kEventInputCount; ++i) {
    if (kEventInputNames[i] == name) return i;
  }
  return -1;
}

}  // namespace vardel::run
