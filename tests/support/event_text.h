#pragma once

#include <gtest/gtest.h>

#include <string>

#include "run/event_reader.h"

namespace vardel::testing {

/// `text` with the line that starts with `from` replaced by `to` (removed
/// when `to` is empty).
inline std::string With(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  const std::size_t end = text.find('\n', at);
  text.replace(at, end - at + 1, to.empty() ? "" : to + "\n");
  return text;
}

/// The message of the mistake in the event file `text` ("event.toml"), or
/// "(read)" when it has none.
inline std::string MessageOf(const std::string& text) {
  try {
    run::ReadEvent(text, "event.toml");
  } catch (const run::EventError& error) {
    return error.what();
  }
  return "(read)";
}

}  // namespace vardel::testing
