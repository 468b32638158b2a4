#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/vardel_reading.h"

namespace vardel::import {

/// One way in which vardel would not read a station file as its writer meant.
struct Trap {
  std::uint32_t line = 0;  // 0: the file as a whole
  std::string what;
};

/// The traps of a station file's bytes, given what vardel's reader made of
/// them: lone LF line ends, text where numbers belong (a header, words, a
/// number with text behind it), separators vardel does not know (';', a
/// tab), empty numbers, more than 100 pairs, a number vardel stops at, a
/// record that does not start at its peak, heights of 0 or below, times
/// that go back, a limb that rises again by more than a tenth of its peak,
/// and data that runs on where no 0,0 ends it.
std::vector<Trap> FindTraps(std::string_view bytes, const VardelReading& reading);

/// The report of one station file: its traps, or what vardel reads from it.
struct StationCheck {
  std::vector<Trap> traps;
  std::string summary;  // of a clean file: "vardel reads 40 pairs, ..."
};

/// Reads the file and vardel's reading of it. Raises ImportError when the
/// file cannot be read at all.
StationCheck CheckStationFile(const std::string& name);

}  // namespace vardel::import
