#pragma once

#include <cstddef>
#include <vector>

#include "import/logger_time.h"

namespace vardel::import {

/// The peak of a surge where its front is: between two rows when the front
/// is sharper than the sampling.
struct FrontPeak {
  bool interpolated = false;
  Nanoseconds time = 0;  // the front's time, or the peak row's
  double height = 0;     // the limb's height there, or the peak row's (m)
};

/// The peak of the surge whose highest row is `peak`. A front that rises
/// from below half the peak to it within a few rows is a jump the samples
/// missed: its time is where the heights cross half the jump (linearly
/// between the two rows around it), and its height that of the line fitted
/// to the first rows of the limb (`limb`, from the peak row, over 2 s),
/// taken back to that time when the limb falls. A front the rows follow, or
/// rows too sparse to give 3 in those 2 s, give the peak row's time and
/// `limb`'s first height.
FrontPeak PeakAtFront(const std::vector<Nanoseconds>& time, const std::vector<double>& height,
                      std::size_t peak, const std::vector<double>& limb);

}  // namespace vardel::import
