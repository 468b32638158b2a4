#pragma once

#include <cstdint>
#include <string_view>

#include "model/arithmetic.h"
#include "model/checked_array.h"

namespace vardel {

class ChannelTable;
class ErrorState;

/// A recorded hydrograph: pair k (1 to `count`) at index k of both arrays.
/// Index 0 is never used; elements above `count` keep what an earlier read
/// left there.
struct RecordedSeries {
  static constexpr int kCapacity = 100;
  std::int16_t count = 0;
  CheckedArray<Single, kCapacity + 1> time;    // s, as recorded (shifted in place by the callers)
  CheckedArray<Single, kCapacity + 1> height;  // m
};

/// Why a record could not be read: the error that ended the read (any but the
/// end of the data inside a pair), at which number of which pair, and where
/// that number starts in the file. Error 9 is a 101st pair, which is never read.
struct UnreadableRecord {
  int errorNumber = 0;
  int pair = 0;              // 1 to 101
  bool inHeight = false;     // the pair's height, not its time
  std::uint64_t offset = 0;  // of the number's first byte
};

/// Reads the time and height pairs of the file `fullName` on channel 4 until
/// the end of the file or the pair (0, 0), with the read handler of `errors`
/// in force. The file cannot be opened: its error is raised. Any error of the
/// read but the end of the data inside a pair (which drops that pair) throws
/// UnreadableRecord, with the handler left running and channel 4 open.
void ReadRecordedPairs(ChannelTable& channels, ErrorState& errors, std::string_view fullName,
                       RecordedSeries& series);

}  // namespace vardel
