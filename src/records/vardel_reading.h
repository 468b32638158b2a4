#pragma once

#include <string>
#include <vector>

namespace vardel {

/// What vardel's own record reader makes of a station file.
struct VardelReading {
  std::vector<float> time;  // the pairs read, as vardel holds them
  std::vector<float> height;
  /// 0 when the data was read to its end; otherwise the error that ends
  /// vardel's run there (9 beyond 100 pairs, 6 or 13 for a number, or the
  /// error of the open).
  int error = 0;
  bool atOpen = false;  // the error came when the file was opened
};

/// Reads the file as vardel's recorded mode reads station A's file.
VardelReading ReadAsVardel(const std::string& name);

}  // namespace vardel
