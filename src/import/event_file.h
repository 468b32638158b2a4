#pragma once

#include <optional>
#include <string>

namespace vardel::import {

/// One station's part of the event file.
struct EventStation {
  double peakHeight = 0;   // m, as its station file writes it
  std::string peakSource;  // where the peak is in the logger file
  std::string record;      // the station file, as the event file names it
  std::string loggerFile;  // the logger file it came from
  std::string corrected;   // the time-corrected copy vardel-run writes
  std::string hydrograph;  // the theoretical hydrograph at the station
};

/// What an event file of vardel-run holds, and where each value came from.
struct EventValues {
  std::optional<double> slope;     // none: a placeholder the user fills in
  std::optional<double> attemptK;  // none: a placeholder the user fills in
  double distance = 0;             // m
  double meanVelocity = 0;         // m/s
  std::string velocitySource;
  int decimals = 2;  // of the peak heights
  // Station A's peak as a clock time with its offset, where the logger's
  // times are clock times: the event's time origin.
  std::optional<std::string> peakClockA;
  EventStation a;
  EventStation b;
  std::string proposedUncertainty;  // commented lines, written last
};

/// The points of each theoretical hydrograph the event file asks for.
inline constexpr int kHydrographPoints = 120;

/// The event file in TOML: every value with its source in a comment; a value
/// that no logger file gives and no option gave stays a commented-out key,
/// so that vardel-run names it as missing until it is filled in. Names are
/// written as TOML basic strings.
std::string EventFileText(const EventValues& values);

/// Whether a name can stand in the event file: TOML is UTF-8.
bool FitsEventFile(const std::string& name);

/// The mean velocity as the event file writes it, and the value that is read
/// back from that.
std::string VelocityFigure(double metresPerSecond);
double WrittenVelocity(double metresPerSecond);

}  // namespace vardel::import
