#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "uncertainty/sobol_sequence.h"

namespace vardel::uncertainty {

/// Which matrix of Saltelli's scheme a run's point comes from.
struct SaltelliRun {
  std::size_t row = 0;
  enum class Matrix { kA, kB, kAB } matrix = Matrix::kA;
  std::size_t input = 0;  // for kAB: the input whose value comes from B
};

/// The runs of Saltelli's sampling scheme for variance-based sensitivity:
/// `base` rows of two matrices A and B of points in the unit cube of `inputs`
/// dimensions, and for each input i the matrix A_B^i, A with column i taken
/// from B. Row j of A and B is point j of the shifted Sobol' sequence of
/// 2 * inputs dimensions, A its first half and B its second (so a base of a
/// power of 2 fills the cube evenly). Run r is row r / (inputs + 2); within a
/// row, A first, then B, then A_B^0, A_B^1, ... Any run can be had alone, on
/// any thread.
class SaltelliDesign final {
 public:
  static constexpr std::size_t kMaxInputs = SobolSequence::kMaxDimensions / 2;

  /// Raises std::invalid_argument for fewer than 2 rows or more than 2^32,
  /// no inputs or more than kMaxInputs.
  SaltelliDesign(std::size_t base, std::size_t inputs, std::uint64_t seed);

  std::size_t base() const { return base_; }
  std::size_t inputs() const { return inputs_; }
  /// base * (inputs + 2).
  std::size_t Runs() const { return base_ * (inputs_ + 2); }
  SaltelliRun RunOf(std::size_t run) const;
  /// The point of `run` in (0, 1)^inputs, into `point` of inputs() numbers.
  void UnitPoint(std::size_t run, std::span<double> point) const;

 private:
  std::size_t base_;
  std::size_t inputs_;
  SobolSequence sequence_;
};

}  // namespace vardel::uncertainty
