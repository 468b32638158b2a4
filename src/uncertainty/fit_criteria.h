#pragma once

#include <optional>
#include <span>

namespace vardel::uncertainty {

/// The mean of `values` (at least one).
double Mean(std::span<const double> values);

/// The population standard deviation (divisor n) about `mean`; exactly 0
/// for equal values, whatever the rounding of their mean.
double PopulationSpread(std::span<const double> values, double mean);

/// How simulated heights s fit observed ones o, point by point: the criteria
/// of vardel-compare's table and of the studies' objectives. An undefined
/// criterion (a zero spread or mean) is empty.
struct FitCriteria {
  std::optional<double> nse;    // 1 - sum (o - s)^2 / sum (o - mean o)^2
  double rmse = 0;              // in the heights' unit
  std::optional<double> rsr;    // RMSE / sigma o
  std::optional<double> pbias;  // 100 sum (o - s) / sum o, positive when the model is low
  std::optional<double> kge;    // 1 - sqrt((r - 1)^2 + (alpha - 1)^2 + (beta - 1)^2)
  std::optional<double> r;      // correlation of o and s
  std::optional<double> alpha;  // sigma s / sigma o
  std::optional<double> beta;   // mean s / mean o
};

/// The criteria of `simulated` against `observed`. Raises
/// std::invalid_argument for no points or spans of different lengths.
FitCriteria FitOf(std::span<const double> observed, std::span<const double> simulated);

}  // namespace vardel::uncertainty
