#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "uncertainty/central_interval.h"
#include "uncertainty/saltelli_design.h"

namespace vardel::uncertainty {

/// An index and its bootstrap confidence interval.
struct IndexEstimate {
  double value = 0;
  Interval confidence;
};

/// The variance-based sensitivity of one output to each input.
struct SobolIndices {
  double variance = 0;                    // of the output over the A and B runs
  std::vector<IndexEstimate> firstOrder;  // S_i
  std::vector<IndexEstimate> total;       // ST_i
};

/// The bootstrap of the confidence intervals: `resamples` draws of the design's
/// rows with replacement, from the streams (seed, resample), and the central
/// interval of `level` of the indices they give. The rows of the quasi-random
/// design are more even than independent draws, so the intervals are wider
/// than the estimates' own error: for Ishigami's function at 2^14 rows, about
/// 0.015 either side of estimates that lie within 0.002 of the truth.
struct BootstrapSettings {
  std::size_t resamples = 1000;
  double level = 0.95;
  std::uint64_t seed = 1;
};

/// The first-order and total indices of an output from its value at every run
/// of `design` (outputs[r] at run r): S_i by the estimator of Saltelli et al.
/// (2010), mean of f(B) (f(A_B^i) - f(A)) over V, and ST_i by Jansen's (1999),
/// mean of (f(A) - f(A_B^i))^2 / 2 over V, with V the variance of f over A and
/// B together. An output that does not vary has no indices: all are 0, and
/// so is `variance`. Raises std::invalid_argument for a count of outputs that
/// is not design.Runs(), an output that is not finite, no resamples or a
/// level outside (0, 1).
SobolIndices EstimateSobolIndices(const SaltelliDesign& design, std::span<const double> outputs,
                                  const BootstrapSettings& bootstrap);

/// The same over the design's rows `rows` alone (each a row below
/// design.base(), 2 or more), and the bootstrap's draws from them: the
/// outputs of the other rows are not read, so that a row whose run failed
/// can be left out. Over every row it gives what EstimateSobolIndices gives.
/// Raises std::invalid_argument as that does, and for fewer than 2 rows or
/// a row beyond the design.
SobolIndices EstimateSobolIndicesOverRows(const SaltelliDesign& design,
                                          std::span<const double> outputs,
                                          std::span<const std::size_t> rows,
                                          const BootstrapSettings& bootstrap);

}  // namespace vardel::uncertainty
