#pragma once

#include "model/arithmetic.h"

namespace vardel {

class DataLines;
struct ModelState;
struct HydrographTable;

/// Where the lines of a hydrograph go; a file that is not wanted has none.
struct HydrographLines {
  DataLines* dimensionless = nullptr;  // tau, eta
  DataLines* dimensional = nullptr;    // s from the inception, m
};

/// Builds the theoretical hydrograph of `n` points at the target (`hp`, `xi`)
/// into rows 1 to n of `table`, from the lowest height (point 1) to the peak
/// (point n), one height step `step` (HeightStep) apart; hands each point to
/// `lines` as it is made, the dimensionless line first. Every point is also
/// converted to seconds and metres, whether or not its line is wanted.
/// Raises the arithmetic errors of its steps, and those of `lines`.
void ComputeHydrograph(const ModelState& model, Single step, HydrographTable& table,
                       const HydrographLines& lines);

}  // namespace vardel
