#include "uncertainty/saltelli_design.h"

#include <array>
#include <stdexcept>
#include <string>

namespace vardel::uncertainty {
namespace {

std::size_t CheckedDimensions(std::size_t base, std::size_t inputs) {
  if (base < 2 || base > std::size_t{1} << 32) {
    throw std::invalid_argument("Saltelli's scheme takes 2 to 2^32 base samples");
  }
  if (inputs < 1 || inputs > SaltelliDesign::kMaxInputs) {
    throw std::invalid_argument("Saltelli's scheme takes 1 to " +
                                std::to_string(SaltelliDesign::kMaxInputs) + " inputs");
  }
  return 2 * inputs;
}

}  // namespace

SaltelliDesign::SaltelliDesign(std::size_t base, std::size_t inputs, std::uint64_t seed)
    : base_(base), inputs_(inputs), sequence_(CheckedDimensions(base, inputs), seed) {}

SaltelliRun SaltelliDesign::RunOf(std::size_t run) const {
  if (run >= Runs()) throw std::invalid_argument("a run beyond the Saltelli design");
  const std::size_t row = run / (inputs_ + 2), k = run % (inputs_ + 2);
  if (k == 0) return {row, SaltelliRun::Matrix::kA, 0};
  if (k == 1) return {row, SaltelliRun::Matrix::kB, 0};
  return {row, SaltelliRun::Matrix::kAB, k - 2};
}

void SaltelliDesign::UnitPoint(std::size_t run, std::span<double> point) const {
  if (point.size() != inputs_) throw std::invalid_argument("a point of the wrong dimension");
  const SaltelliRun which = RunOf(run);
  std::array<double, SobolSequence::kMaxDimensions> ab{};  // the row's A, then its B
  sequence_.Point(static_cast<std::uint32_t>(which.row), std::span(ab).first(2 * inputs_));
  for (std::size_t i = 0; i < inputs_; ++i) {
    const bool fromB = which.matrix == SaltelliRun::Matrix::kB ||
                       (which.matrix == SaltelliRun::Matrix::kAB && i == which.input);
    point[i] = ab[fromB ? inputs_ + i : i];
  }
}

}  // namespace vardel::uncertainty
