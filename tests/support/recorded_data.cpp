#include "support/recorded_data.h"

#include <cmath>
#include <cstdio>

namespace vardel::testing {

std::string StationARecord(int pairs) {
  const double t = 236.7;
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    double time = i * 10.0;
    char line[64];
    std::snprintf(line, sizeof line, "%g,%.5f\r\n", time, 3 * t * t / std::pow(time + t, 2));
    text += line;
  }
  return text;
}

std::string StationBRecord() { return "0,2\r\n10,1.9\r\n20,1.8\r\n30,1.7\r\n"; }

}  // namespace vardel::testing
