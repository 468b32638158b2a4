#include "uncertainty/sobol_sequence.h"

#include <stdexcept>

#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {
namespace {

// Joe and Kuo's direction numbers ("new-joe-kuo-6.21201", dimensions 2 to
// 32): the degree s of the primitive polynomial, its inner coefficients a as
// bits, and the initial direction numbers m_1 to m_s (odd, m_k < 2^k).
// Dimension 1 is the van der Corput sequence, all m_k = 1.
struct Primitive {
  unsigned s;
  std::uint32_t a;
  std::uint32_t m[7];
};
constexpr Primitive kJoeKuo[] = {
    {1, 0, {1}},
    {2, 1, {1, 3}},
    {3, 1, {1, 3, 1}},
    {3, 2, {1, 1, 1}},
    {4, 1, {1, 1, 3, 3}},
    {4, 4, {1, 3, 5, 13}},
    {5, 2, {1, 1, 5, 5, 17}},
    {5, 4, {1, 1, 5, 5, 5}},
    {5, 7, {1, 1, 7, 11, 19}},
    {5, 11, {1, 1, 5, 1, 1}},
    {5, 13, {1, 1, 1, 3, 11}},
    {5, 14, {1, 3, 5, 5, 31}},
    {6, 1, {1, 3, 3, 9, 7, 49}},
    {6, 13, {1, 1, 1, 15, 21, 21}},
    {6, 16, {1, 3, 1, 13, 27, 49}},
    {6, 19, {1, 1, 1, 15, 7, 5}},
    {6, 22, {1, 3, 1, 15, 13, 25}},
    {6, 25, {1, 1, 5, 5, 19, 61}},
    {7, 1, {1, 3, 7, 11, 23, 15, 103}},
    {7, 4, {1, 3, 7, 13, 13, 15, 69}},
    {7, 7, {1, 1, 3, 13, 7, 35, 63}},
    {7, 8, {1, 3, 5, 9, 1, 25, 53}},
    {7, 14, {1, 3, 1, 13, 9, 35, 107}},
    {7, 19, {1, 3, 1, 5, 27, 61, 31}},
    {7, 21, {1, 1, 5, 11, 19, 41, 61}},
    {7, 28, {1, 3, 5, 3, 3, 13, 69}},
    {7, 31, {1, 1, 7, 13, 1, 19, 1}},
    {7, 32, {1, 3, 7, 5, 13, 19, 59}},
    {7, 37, {1, 1, 3, 9, 25, 29, 41}},
    {7, 41, {1, 3, 5, 13, 23, 1, 55}},
    {7, 42, {1, 3, 7, 3, 13, 59, 17}},
};
static_assert(std::size(kJoeKuo) + 1 == SobolSequence::kMaxDimensions);

// v_k = m_k 2^(32 - k) for k <= s; beyond, Bratley and Fox's recurrence
// v_k = v_(k-s) ^ (v_(k-s) >> s) ^ sum over l < s of a_l v_(k-l).
std::array<std::uint32_t, 32> Directions(const Primitive& p) {
  std::array<std::uint32_t, 32> v{};
  for (unsigned k = 0; k < 32; ++k) {
    if (k < p.s) {
      v[k] = p.m[k] << (31 - k);
      continue;
    }
    v[k] = v[k - p.s] ^ (v[k - p.s] >> p.s);
    for (unsigned l = 1; l < p.s; ++l) {
      if ((p.a >> (p.s - 1 - l)) & 1) v[k] ^= v[k - l];
    }
  }
  return v;
}

}  // namespace

SobolSequence::SobolSequence(std::size_t dimensions, std::uint64_t seed) {
  if (dimensions < 1 || dimensions > kMaxDimensions) {
    throw std::invalid_argument("the Sobol sequence has 1 to 32 dimensions");
  }
  std::array<std::uint32_t, 32> first{};
  for (unsigned k = 0; k < 32; ++k) first[k] = std::uint32_t{1} << (31 - k);
  directions_.push_back(first);
  for (std::size_t d = 1; d < dimensions; ++d) directions_.push_back(Directions(kJoeKuo[d - 1]));
  RandomStream stream(seed, 0, StreamPurpose::kSaltelliSample);
  for (std::size_t d = 0; d < dimensions; ++d) shift_.push_back(stream.NextWord());
}

std::uint32_t SobolSequence::UnshiftedBits(std::uint32_t index, std::size_t dimension) const {
  const std::array<std::uint32_t, 32>& v = directions_.at(dimension);
  std::uint32_t gray = index ^ (index >> 1), x = 0;
  for (unsigned k = 0; gray != 0; ++k, gray >>= 1) {
    if (gray & 1) x ^= v[k];
  }
  return x;
}

void SobolSequence::Point(std::uint32_t index, std::span<double> point) const {
  if (point.size() != dimensions()) throw std::invalid_argument("a point of the wrong dimension");
  for (std::size_t d = 0; d < point.size(); ++d) {
    const std::uint32_t x = UnshiftedBits(index, d) ^ shift_[d];
    point[d] = (2 * static_cast<double>(x) + 1) * 0x1p-33;
  }
}

}  // namespace vardel::uncertainty
