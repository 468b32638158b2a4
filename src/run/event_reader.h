#pragma once

#include <stdexcept>
#include <string_view>

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// A mistake in an event file. The message starts with the file, the line
/// and the column of the mistake ("event.toml:7:1: ") and says what was
/// expected.
class EventError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads and checks the event file `text`, named `fileName` in messages:
/// its syntax, every key (an unknown one with the nearest known key), the
/// type of every value, the missing keys, and every value against what the
/// model can take. Throws EventError at the first mistake.
Event ReadEvent(std::string_view text, std::string_view fileName);

/// The place of a table that names one by `at` ("a" or "b"), `distance` (m
/// from the theoretical point of inception) or `below_a` (m below station
/// A), as a [[hydrograph]] and an [[export]] do. Throws EventError.
HydrographPlace ReadPlace(const EventTable& entry, EventMode mode);

}  // namespace vardel::run
