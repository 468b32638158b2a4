#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace vardel::uncertainty {

/// How well a band holds a record, as the 95PPU practice scores it.
struct BandScores {
  std::size_t points = 0;         // the recorded points scored
  double pFactor = 0;             // share of them inside the band, ends included (0 to 1)
  std::optional<double> rFactor;  // mean width of the band at them over the standard
                                  // deviation of their heights; none when they are all equal
};

/// The scores of the band (`low`, `high`) at the times of the recorded points
/// `recorded`: one low, high and recorded height per point. The standard
/// deviation is the population's (divisor n), the sigma of the fit
/// statistics' RSR. Raises std::invalid_argument for no points, spans of
/// different lengths or a low end above its high end.
BandScores ScoreBand(std::span<const double> low, std::span<const double> high,
                     std::span<const double> recorded);

}  // namespace vardel::uncertainty
