// Writes the model's tables of powers of two as C++ initialisers, kept in
// src/model/ (a test writes them again and compares):
//   POINTS  2^(i / 2048) for i from -1024 to 1024 as {hi, lo}: hi the value
//           rounded to the extended format, lo the rest as a double;
//   BUCKETS for each bucket of m, the i of the point nearest to its middle.
// libquadmath's exp2q is within about one unit of 2^-113 here, so hi + lo is
// within 2^-110 of the exact value.
#include <cmath>
#include <cstdio>

#include "model/power_of_two_table.h"

extern "C" {
__float128 exp2q(__float128);
__float128 log2q(__float128);
}

namespace {

using vardel::kPowerOfTwoSteps;

void WritePoints(std::FILE* out) {
  for (int i = -kPowerOfTwoSteps / 2; i <= kPowerOfTwoSteps / 2; ++i) {
    const __float128 value = exp2q(static_cast<__float128>(i) / kPowerOfTwoSteps);
    const auto hi = static_cast<long double>(value);
    const auto lo = static_cast<double>(value - static_cast<__float128>(hi));
    std::fprintf(out, "{%LaL, %a},\n", hi, lo);
  }
}

void WriteBuckets(std::FILE* out) {
  for (int bucket = 0; bucket < vardel::kBuckets; ++bucket) {
    const auto log2 = static_cast<long double>(log2q(vardel::BucketMiddle(bucket)));
    const long double i = std::rint(log2 * kPowerOfTwoSteps);
    std::fprintf(out, "%d,\n", static_cast<int>(std::fmax(std::fmin(i, 1024), -1024)));
  }
}

bool Write(const char* name, void (*write)(std::FILE*)) {
  std::FILE* out = std::fopen(name, "w");
  if (out == nullptr) {
    std::perror(name);
    return false;
  }
  std::fprintf(out, "// Written by tools/power_of_two_table; a test writes it again and compares.\n");
  write(out);
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written) {
    std::perror(name);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s POINTS BUCKETS\n", argv[0]);
    return 2;
  }
  return Write(argv[1], WritePoints) && Write(argv[2], WriteBuckets) ? 0 : 1;
}
