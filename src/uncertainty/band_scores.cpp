#include "uncertainty/band_scores.h"

#include <cmath>
#include <stdexcept>

namespace vardel::uncertainty {

BandScores ScoreBand(std::span<const double> low, std::span<const double> high,
                     std::span<const double> recorded) {
  const std::size_t n = recorded.size();
  if (n == 0) throw std::invalid_argument("a band scored on no recorded points");
  if (low.size() != n || high.size() != n) {
    throw std::invalid_argument("a band and a record of different lengths");
  }
  std::size_t inside = 0;
  double width = 0, sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(low[i] <= high[i])) throw std::invalid_argument("a band whose low end is above its high");
    if (recorded[i] >= low[i] && recorded[i] <= high[i]) ++inside;
    width += high[i] - low[i];
    sum += recorded[i];
  }
  const double count = static_cast<double>(n);
  const double mean = sum / count;
  double squares = 0;
  for (double h : recorded) squares += (h - mean) * (h - mean);
  const double sigma = std::sqrt(squares / count);
  BandScores scores{n, static_cast<double>(inside) / count, std::nullopt};
  // Equal heights have no spread, whatever the rounding of their mean.
  bool equal = true;
  for (double h : recorded) equal = equal && h == recorded[0];
  if (!equal && sigma > 0) scores.rFactor = width / count / sigma;
  return scores;
}

}  // namespace vardel::uncertainty
