#pragma once

#include <cstdint>
#include <string_view>

#include "model/arithmetic.h"
#include "model/checked_array.h"
#include "records/run_io.h"

namespace vardel {

/// A recorded hydrograph: pair k (1 to `count`) at index k of both arrays.
/// Index 0 is never used; elements above `count` keep what an earlier read
/// left there.
struct RecordedSeries {
  static constexpr int kCapacity = 100;
  std::int16_t count = 0;
  CheckedArray<Single, kCapacity + 1> time;    // s, as recorded (shifted in place by the callers)
  CheckedArray<Single, kCapacity + 1> height;  // m
};

/// Reads the time and height pairs of the file `fullName` on channel 4 until
/// the end of the file or the pair (0, 0). A missing file is an untrapped
/// error; more than 100 pairs end the run with the fatal report (error 9).
void ReadRecordedSeries(RunIo& io, std::string_view fullName, RecordedSeries& series);

}  // namespace vardel
