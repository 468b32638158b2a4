#include "uncertainty/band_scores.h"

#include <stdexcept>

#include "uncertainty/fit_criteria.h"

namespace vardel::uncertainty {

BandScores ScoreBand(std::span<const double> low, std::span<const double> high,
                     std::span<const double> recorded) {
  const std::size_t n = recorded.size();
  if (n == 0) throw std::invalid_argument("a band scored on no recorded points");
  if (low.size() != n || high.size() != n) {
    throw std::invalid_argument("a band and a record of different lengths");
  }
  std::size_t inside = 0;
  double width = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(low[i] <= high[i])) throw std::invalid_argument("a band whose low end is above its high");
    if (recorded[i] >= low[i] && recorded[i] <= high[i]) ++inside;
    width += high[i] - low[i];
  }
  const double count = static_cast<double>(n);
  const double sigma = PopulationSpread(recorded, Mean(recorded));
  BandScores scores{n, static_cast<double>(inside) / count, std::nullopt};
  if (sigma > 0) scores.rFactor = width / count / sigma;
  return scores;
}

}  // namespace vardel::uncertainty
