#include "uncertainty/latin_hypercube.h"

#include <numeric>
#include <utility>

namespace vardel::uncertainty {

std::vector<double> LatinHypercubeColumn(std::int64_t members, RandomStream& stream) {
  std::vector<std::int64_t> strata(static_cast<std::size_t>(members));
  std::iota(strata.begin(), strata.end(), 0);
  for (std::size_t i = strata.size(); i > 1; --i) {
    std::swap(strata[i - 1], strata[stream.Below(static_cast<std::uint32_t>(i))]);
  }
  std::vector<double> places;
  places.reserve(strata.size());
  for (std::int64_t stratum : strata) {
    places.push_back((static_cast<double>(stratum) + stream.Uniform()) /
                     static_cast<double>(members));
  }
  return places;
}

}  // namespace vardel::uncertainty
