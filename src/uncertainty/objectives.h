#pragma once

#include <span>

namespace vardel::uncertainty {

/// A misfit of simulated heights s against observed ones o that a search
/// over a parameter minimises.
enum class Misfit {
  kRmse,              // the RMSE
  kOneMinusNse,       // 1 - NSE
  kOneMinusKge,       // 1 - KGE
  kPeakWeightedRmse,  // sqrt(sum (o - s)^2 (o + mean o) / (2 mean o) / n)
};

/// The peak-weighted RMSE: each squared error weighted by (o + mean o) /
/// (2 mean o), so that the points above the mean height count more and the
/// weights average 1 (the plain RMSE for equal heights). Empty spans or a
/// mean of 0 or below give +infinity.
double PeakWeightedRmse(std::span<const double> observed, std::span<const double> simulated);

/// The misfit `kind` of `simulated` against `observed` (spans of equal
/// length); +infinity where it is undefined (no points, a zero spread), so
/// that a search passes over it.
double MisfitOf(Misfit kind, std::span<const double> observed, std::span<const double> simulated);

}  // namespace vardel::uncertainty
