#pragma once

#include <array>
#include <string_view>

#include "engine/study_inputs.h"
#include "run/event.h"

namespace vardel::run {

/// The numeric inputs of an event by EventInput, as the singles the model
/// stores; those of the other mode are 0.
using InputValues = std::array<float, kEventInputCount>;

/// The event's own inputs.
InputValues EventInputValues(const Event& event);

/// The model's inputs from `values`, for a recorded or an own-parameter event.
RecordedInputs RecordedInputsOf(const InputValues& values);
/// The inputs of a member of `event`'s sweep or study: RecordedInputsOf the
/// values, with the event's rule for C and its study's way to settle.
RecordedInputs MemberInputsOf(const InputValues& values, const Event& event);
OwnInputs OwnInputsOf(const InputValues& values);

/// Whether `input` is one of the inputs of an event of `mode`.
bool InputBelongsTo(EventInput input, EventMode mode);

/// The input of the name as the event file writes it ("stations.distance");
/// -1 for none.
int InputIndex(std::string_view name);

}  // namespace vardel::run
