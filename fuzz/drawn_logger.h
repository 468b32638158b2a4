#pragma once

// A logger file written from rows drawn from the fuzzer's bytes, CSV with a
// column of seconds or of clock times (with an offset, or none and the
// offset given), heights in a unit of the header or given, with the times
// and stages the reader must give back: each worked out here from the
// numbers drawn, not from the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawn_event.h"
#include "import/logger_reader.h"

namespace vardel::fuzz {

struct DrawnLogger {
  std::string text;
  import::ReadOptions options;
  std::vector<std::int64_t> time;  // ns: UTC since 1970, or as the seconds count
  std::vector<double> stage;       // m
};

inline DrawnLogger DrawLogger(Draws& draws) {
  DrawnLogger drawn;
  const bool clock = draws.Coin();
  // The clock's offset in minutes east, written with the times or given.
  const int offset = (static_cast<int>(draws.Below(9)) - 4) * 90;
  const bool offsetGiven = clock && draws.Coin();
  if (offsetGiven) drawn.options.utcOffset = offset;
  static constexpr const char* kUnits[] = {"mm", "cm", "m", "ft"};
  static constexpr double kMetres[] = {0.001, 0.01, 1, 0.3048};
  const unsigned unit = draws.Below(4);
  const bool unitGiven = draws.Coin();
  if (unitGiven) drawn.options.unit = static_cast<import::HeightUnit>(unit);
  drawn.text =
      std::string("time,stage") + (unitGiven ? "" : std::string(" (") + kUnits[unit] + ")") + "\n";
  // 2026-06-12T14:03:00 at the offset, in seconds since 1970 (UTC).
  const std::int64_t start = 1'781'272'980 - std::int64_t{offset} * 60;
  std::int64_t milliseconds = draws.Byte() * 1000;
  const unsigned rows = 1 + draws.Below(40);
  for (unsigned row = 0; row < rows; ++row) {
    milliseconds += 1 + (draws.Byte() << 4);
    const int hundredths = static_cast<int>(draws.Byte() << 4 | draws.Byte()) - 500;
    char timeText[64];
    if (clock) {
      const std::int64_t local = 14 * 3600 + 3 * 60 + milliseconds / 1000;  // within the day
      std::snprintf(timeText, sizeof timeText, "2026-06-12T%02lld:%02lld:%02lld.%03lld",
                    static_cast<long long>(local / 3600), static_cast<long long>(local / 60 % 60),
                    static_cast<long long>(local % 60),
                    static_cast<long long>(milliseconds % 1000));
      std::string written = timeText;
      if (!offsetGiven) {
        char zone[16];
        std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+',
                      std::abs(offset) / 60, std::abs(offset) % 60);
        written += zone;
      }
      drawn.text += written;
      drawn.time.push_back((start * 1000 + milliseconds) * 1'000'000);
    } else {
      std::snprintf(timeText, sizeof timeText, "%lld.%03lld",
                    static_cast<long long>(milliseconds / 1000),
                    static_cast<long long>(milliseconds % 1000));
      drawn.text += timeText;
      drawn.time.push_back(milliseconds * 1'000'000);
    }
    char height[32];
    std::snprintf(height, sizeof height, ",%s%d.%02d\n", hundredths < 0 ? "-" : "",
                  std::abs(hundredths) / 100, std::abs(hundredths) % 100);
    drawn.text += height;
    drawn.stage.push_back(hundredths / 100.0 * kMetres[unit]);
  }
  return drawn;
}

}  // namespace vardel::fuzz
