#pragma once

#include <string>

#include "records/recorded_series.h"

namespace vardel::run {

/// Reads a station record with the dialogue's reader. Throws RunFailure
/// naming the file and, for bad data, the pair, its number and the byte
/// where that number starts.
RecordedSeries ReadRecordFile(const std::string& path);

}  // namespace vardel::run
