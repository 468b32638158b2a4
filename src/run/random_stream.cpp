#include "run/random_stream.h"

namespace vardel::run {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15;

// SplitMix64's finaliser: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed, std::uint64_t stream)
    : key_(Mix(Mix(seed) ^ (stream * kGoldenGamma + 1))) {}

std::uint64_t RandomStream::Next() { return Mix(key_ + ++counter_ * kGoldenGamma); }

double RandomStream::Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

// Rejection of the few values above the last whole multiple of the bound.
std::uint64_t RandomStream::Below(std::uint64_t bound) {
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  for (;;) {
    const std::uint64_t value = Next();
    if (value < limit) return value % bound;
  }
}

}  // namespace vardel::run
