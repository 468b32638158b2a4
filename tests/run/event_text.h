#pragma once

#include <gtest/gtest.h>

#include <string>

#include "run/event_reader.h"

namespace vardel::run {

// The example event (the README's "Try it") with a hydrograph at station A
// and one 1 km below it; the readers' and the studies' tests add tables.
inline const std::string kExampleEvent = R"(slope = 0.2
[stations]
distance = 450
mean_velocity = 6.7
attempt_k = 0.5
[stations.a]
peak_height = 3.12
record = "station-a.dat"
[stations.b]
peak_height = 1.93
[[hydrograph]]
at = "a"
points = 120
[[hydrograph]]
below_a = 1000
points = 40
)";

// `text` with the line that starts with `from` replaced by `to` (removed when
// `to` is empty).
inline std::string With(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  const std::size_t end = text.find('\n', at);
  text.replace(at, end - at + 1, to.empty() ? "" : to + "\n");
  return text;
}

// The message of the mistake in the event file `text`, named event.toml.
inline std::string MessageOf(const std::string& text) {
  try {
    ReadEvent(text, "event.toml");
  } catch (const EventError& error) {
    return error.what();
  }
  return "(read)";
}

}  // namespace vardel::run
