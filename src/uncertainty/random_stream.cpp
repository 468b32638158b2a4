#include "uncertainty/random_stream.h"

#include "uncertainty/normal_quantile.h"

namespace vardel::uncertainty {

RandomStream::RandomStream(std::uint64_t seed, std::uint64_t member, StreamPurpose purpose)
    : key_{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)},
      counter_{0, static_cast<std::uint32_t>(purpose), static_cast<std::uint32_t>(member),
               static_cast<std::uint32_t>(member >> 32)} {}

std::uint32_t RandomStream::NextWord() {
  if (used_ == 4) {
    block_ = Philox4x32(counter_, key_);
    ++counter_[0];
    used_ = 0;
  }
  return block_[used_++];
}

double RandomStream::Uniform() {
  const std::uint64_t high = NextWord();
  const std::uint64_t low = NextWord() >> 12;
  const std::uint64_t k = high << 20 | low;  // 52 bits
  constexpr double kHalfStep = 0x1p-53;
  return static_cast<double>(2 * k + 1) * kHalfStep;  // exact: 2k + 1 < 2^53
}

double RandomStream::Normal() { return NormalQuantile(Uniform()); }

// Lemire's multiply-and-shift: the high word of word * n is uniform on 0 to
// n - 1 once the few low words that would favour some values are drawn again.
std::uint32_t RandomStream::Below(std::uint32_t n) {
  std::uint64_t product = std::uint64_t{NextWord()} * n;
  auto low = static_cast<std::uint32_t>(product);
  if (low < n) {
    const std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
    while (low < threshold) {
      product = std::uint64_t{NextWord()} * n;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace vardel::uncertainty
