#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "compare/series.h"

namespace vardel::compare {

/// A theoretical hydrograph file as the program writes it: one time and one
/// height per line, in any time order; a field that overflowed its template
/// ("%" in front, "% " before the scientific form) is read as its number.
/// Numbers are read as singles, as the program writes and reads them.
/// Raises InputError for anything else, and for a file without a point.
Series ParseTheoretical(std::string_view text, const std::string& name);

/// A recorded station file, read as the program's record reader reads it:
/// number items in pairs (time, height) up to the end, a byte 26 or the pair
/// (0, 0); an incomplete last pair is dropped. Any number of pairs. Raises
/// InputError for a number too large or a wrong type mark, for bytes that no
/// text file holds, and for a file without a pair.
Series ParseRecorded(std::string_view text, const std::string& name);

enum class SeriesKind { kTheoretical, kRecorded };

/// The largest series file read: far beyond any hydrograph or record (vardel
/// writes at most 150 lines; 64 MiB hold about 3 million pairs), so that an
/// endless device such as /dev/zero ends in a message, not in all memory.
inline constexpr std::size_t kLargestSeriesFile = std::size_t{64} << 20;

/// A peak interval file: three lines of time and height, the low ends, the
/// medians and the high ends, each at or above the one before. Raises
/// InputError for anything else, as ReadSeriesFile does for what it cannot read.
Series ReadPeakInterval(const std::string& name);

/// Reads and parses the file `name`; raises InputError when it cannot be
/// read or is larger than kLargestSeriesFile. Messages show names as visible
/// text.
Series ReadSeriesFile(const std::string& name, SeriesKind kind);

}  // namespace vardel::compare
