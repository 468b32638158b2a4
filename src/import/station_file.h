#pragma once

#include <string>
#include <vector>

#include "import/logger_time.h"

namespace vardel::import {

/// The most pairs vardel reads from a station file.
inline constexpr std::size_t kStationPairs = 100;

/// A height in metres with `decimals` places, as a station file writes it
/// ("0.50", never "-0.00").
std::string HeightText(double metres, int decimals);

/// The height that text gives back: `metres` rounded as HeightText writes it.
double WrittenHeight(double metres, int decimals);

/// One pair a line: the time from the peak in the fewest digits that give
/// it, a comma, the height with `decimals` places, CR LF; then the line
/// "0,0" unless the file holds exactly kStationPairs pairs.
std::string StationFileText(const std::vector<Nanoseconds>& fromPeak,
                            const std::vector<double>& height, int decimals);

}  // namespace vardel::import
