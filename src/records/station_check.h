#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/vardel_reading.h"

namespace vardel {

/// One way in which vardel would not read a station file as its writer meant.
struct Trap {
  std::uint32_t line = 0;  // 0: the file as a whole
  std::string what;
  /// The reader takes the file, but not as meant; otherwise its read stops
  /// with an error of its own, or the file is none vardel reads pairs from.
  bool misread = true;
  /// The record does not start at its peak: a trap of station A's record,
  /// whose limb the calibration fits, not of station B's.
  bool beforePeak = false;
};

/// Further checks of the pairs vardel reads, for traps of the data rather
/// than of the reading (a program's own): each gives the pair its trap
/// stands at (from 0) and its text, or none.
struct PairTrap {
  std::size_t pair = 0;
  std::string what;
};
using LineOfPair = std::function<std::uint32_t(std::size_t pair)>;
using PairCheck = std::function<std::optional<PairTrap>(const VardelReading&, const LineOfPair&)>;

/// The traps of a station file's bytes, given what vardel's reader made of
/// them: lone LF line ends, text where numbers belong (a header, words, a
/// number with text behind it), separators vardel does not know (';', a
/// tab), empty numbers, more than 100 pairs, a number vardel stops at, a
/// record that does not start at its peak, heights of 0 or below, times
/// that go back, and data that runs on where no 0,0 ends it; then the traps
/// of `more`, which are no misreadings.
std::vector<Trap> FindTraps(std::string_view bytes, const VardelReading& reading,
                            std::span<const PairCheck> more = {});

/// The report of one station file: its traps, or what vardel reads from it.
struct StationCheck {
  std::vector<Trap> traps;
  std::string summary;  // of a clean file: "vardel reads 40 pairs, ..."
};

/// A station file that cannot be read at all; the message names it.
class UnreadableStationFile final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads the file and vardel's reading of it. Raises UnreadableStationFile
/// when the file cannot be read at all.
StationCheck CheckStationFile(const std::string& name, std::span<const PairCheck> more = {});

}  // namespace vardel
