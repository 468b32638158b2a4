#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "compare/series_reader.h"
#include "support/temp_directory.h"

namespace vardel::compare::testing {

/// A small fixture: a theoretical curve of four points (falling limb, last
/// point first), a steeper second curve and six recorded points, the last
/// beyond the first curve's end.
inline Series FixtureModel() {
  return ParseTheoretical(
      "  120.000    0.500\r\n   60.000    1.000\r\n   30.000    1.600\r\n   10.000    2.000\r\n",
      "model.txt");
}
inline Series FixtureOther() {
  return ParseTheoretical("   50.000    0.400\r\n   20.000    1.200\r\n    0.000    2.400\r\n",
                          "other.txt");
}
inline Series FixtureRecord() {
  return ParseRecorded("10,1.9\r\n25,1.7\r\n40,1.3\r\n70,0.9\r\n100,0.6\r\n130,0.4\r\n0,0\r\n",
                       "rec.dat");
}

/// A file of the tests' golden outputs, as bytes.
inline std::string GoldenFile(const std::string& name) {
  return ::vardel::testing::ReadFile(std::filesystem::path(VARDEL_SOURCE_DIR) /
                                     "tests/compare/golden" / name);
}

}  // namespace vardel::compare::testing
