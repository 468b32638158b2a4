#include "uncertainty/sobol_indices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "uncertainty/quantiles.h"
#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {
namespace {

// The outputs regrouped by matrix: f(A) and f(B) by row, f(A_B^i) by row and input.
struct Outputs {
  std::size_t rows = 0, inputs = 0;
  std::vector<double> a, b, ab;  // ab[row * inputs + i]

  double AB(std::size_t row, std::size_t i) const { return ab[row * inputs + i]; }
};

Outputs Regroup(const SaltelliDesign& design, std::span<const double> outputs) {
  if (outputs.size() != design.Runs()) {
    throw std::invalid_argument("the outputs do not match the runs of the Saltelli design");
  }
  Outputs grouped{design.base(), design.inputs(), {}, {}, {}};
  grouped.a.reserve(grouped.rows);
  grouped.b.reserve(grouped.rows);
  grouped.ab.reserve(grouped.rows * grouped.inputs);
  for (std::size_t run = 0; run < outputs.size(); ++run) {
    switch (design.RunOf(run).matrix) {
      case SaltelliRun::Matrix::kA:
        grouped.a.push_back(outputs[run]);
        break;
      case SaltelliRun::Matrix::kB:
        grouped.b.push_back(outputs[run]);
        break;
      case SaltelliRun::Matrix::kAB:
        grouped.ab.push_back(outputs[run]);
        break;
    }
  }
  return grouped;
}

void CheckRows(const Outputs& f, std::span<const std::size_t> rows) {
  if (rows.size() < 2) throw std::invalid_argument("indices of fewer than 2 rows");
  if (rows.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::invalid_argument("too many base samples for the bootstrap");
  }
  for (std::size_t j : rows) {
    if (j >= f.rows) throw std::invalid_argument("a row beyond the Saltelli design");
    bool finite = std::isfinite(f.a[j]) && std::isfinite(f.b[j]);
    for (std::size_t i = 0; i < f.inputs; ++i) finite = finite && std::isfinite(f.AB(j, i));
    if (!finite) throw std::invalid_argument("an output is not finite");
  }
}

// The indices from the rows `rows` (the design's own, or a bootstrap's draw):
// first[i], total[i]. Returns V. The outputs are taken about their mean over
// A and B first; the indices do not change, but f(B)'s factor in S_i then
// carries no offset, whose noise would swamp a small index.
double Estimate(const Outputs& f, std::span<const std::size_t> rows, std::vector<double>& first,
                std::vector<double>& total) {
  const double n = static_cast<double>(rows.size());
  double sum = 0;
  bool constant = true;
  for (std::size_t j : rows) {
    sum += f.a[j] + f.b[j];
    constant = constant && f.a[j] == f.a[rows[0]] && f.b[j] == f.a[rows[0]];
  }
  std::fill(first.begin(), first.end(), 0.0);
  std::fill(total.begin(), total.end(), 0.0);
  if (constant) return 0;
  const double mean = sum / (2 * n);
  double squares = 0;
  for (std::size_t j : rows) {
    const double a = f.a[j] - mean, b = f.b[j] - mean;
    squares += a * a + b * b;
    for (std::size_t i = 0; i < f.inputs; ++i) {
      const double ab = f.AB(j, i) - mean;
      first[i] += b * (ab - a);
      total[i] += (a - ab) * (a - ab);
    }
  }
  const double variance = squares / (2 * n);
  for (std::size_t i = 0; i < f.inputs; ++i) {
    first[i] /= n * variance;
    total[i] /= 2 * n * variance;
  }
  return variance;
}

}  // namespace

SobolIndices EstimateSobolIndices(const SaltelliDesign& design, std::span<const double> outputs,
                                  const BootstrapSettings& bootstrap) {
  std::vector<std::size_t> rows(design.base());
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  return EstimateSobolIndicesOverRows(design, outputs, rows, bootstrap);
}

SobolIndices EstimateSobolIndicesOverRows(const SaltelliDesign& design,
                                          std::span<const double> outputs,
                                          std::span<const std::size_t> rows,
                                          const BootstrapSettings& bootstrap) {
  if (bootstrap.resamples < 1) throw std::invalid_argument("a bootstrap of no resamples");
  if (!IsLevel(bootstrap.level)) throw std::invalid_argument("a confidence level outside (0, 1)");
  const Outputs f = Regroup(design, outputs);
  CheckRows(f, rows);
  const std::size_t d = f.inputs;
  std::vector<double> first(d), total(d);
  std::vector<std::size_t> drawn(rows.begin(), rows.end());
  SobolIndices indices;
  indices.variance = Estimate(f, drawn, first, total);
  for (std::size_t i = 0; i < d; ++i) {
    indices.firstOrder.push_back({first[i], {}});
    indices.total.push_back({total[i], {}});
  }

  // replicas[i][b] (first order) and replicas[d + i][b] (total).
  std::vector<std::vector<double>> replicas(2 * d, std::vector<double>(bootstrap.resamples));
  for (std::size_t r = 0; r < bootstrap.resamples; ++r) {
    RandomStream stream(bootstrap.seed, r, StreamPurpose::kIndexBootstrap);
    for (std::size_t& row : drawn)
      row = rows[stream.Below(static_cast<std::uint32_t>(rows.size()))];
    Estimate(f, drawn, first, total);
    for (std::size_t i = 0; i < d; ++i) {
      replicas[i][r] = first[i];
      replicas[d + i][r] = total[i];
    }
  }
  for (std::size_t k = 0; k < 2 * d; ++k) {
    std::sort(replicas[k].begin(), replicas[k].end());
    IndexEstimate& estimate = k < d ? indices.firstOrder[k] : indices.total[k - d];
    estimate.confidence = CentralIntervalOfSorted(replicas[k], bootstrap.level);
  }
  return indices;
}

}  // namespace vardel::uncertainty
