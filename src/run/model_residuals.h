#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "run/event_study.h"
#include "uncertainty/hydrograph_band.h"

namespace vardel::run {

/// The model's own error as station A's record shows it: the log residuals
/// of the corrected station-A record about the plain run's hydrograph at
/// station A (ln h recorded less ln h modelled, at the record's times from
/// the model's front on), kept as factors exp(residual), and the record's
/// mean step between them. Station B's record never enters: a predictive
/// band is scored there.
struct ModelResiduals {
  std::vector<double> factors;  // in the record's order
  double step = 0;              // s between neighbours
};

/// The residuals of the plain run of a recorded event. Throws RunFailure
/// when fewer than 2 of the record's points lie on the model's hydrograph.
ModelResiduals ModelResidualsAtA(const PlainRun& plain);

/// Multiplies the model's error into members' hydrographs on a band's grid:
/// member m takes the residuals in moving blocks of `block` from a random
/// stream of its own, one residual for each step of the record after its
/// front, in its time after its front at the place.
class ModelError {
 public:
  ModelError(ModelResiduals residuals, std::size_t block, std::uint64_t seed);

  /// `heights` of member `member` (its hydrograph `hydrograph`) at the
  /// times `grid`, multiplied by the member's errors.
  void Apply(std::size_t member, const uncertainty::Hydrograph& hydrograph,
             std::span<const double> grid, std::span<double> heights) const;

 private:
  ModelResiduals residuals_;
  std::size_t block_;
  std::uint64_t seed_;
};

}  // namespace vardel::run
