#include "import/station_file.h"

#include <charconv>
#include <system_error>

namespace vardel::import {

std::string HeightText(double metres, int decimals) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, metres, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "?";
  std::string written(text, end);
  // A height that rounds to zero from below is zero.
  if (written.front() == '-' && written.find_first_not_of("-0.") == std::string::npos) {
    written.erase(0, 1);
  }
  return written;
}

double WrittenHeight(double metres, int decimals) {
  const std::string text = HeightText(metres, decimals);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string StationFileText(const std::vector<Nanoseconds>& fromPeak,
                            const std::vector<double>& height, int decimals) {
  std::string text;
  for (std::size_t i = 0; i < fromPeak.size(); ++i) {
    text += SecondsText(fromPeak[i]) + "," + HeightText(height[i], decimals) + "\r\n";
  }
  if (fromPeak.size() != kStationPairs) text += "0,0\r\n";
  return text;
}

}  // namespace vardel::import
