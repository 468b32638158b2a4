#pragma once

#include <cstdint>

#include "uncertainty/philox.h"

namespace vardel::uncertainty {

/// What a stream's numbers are for. A member draws its inputs and its record
/// from streams of their own, so that resampling the record differently never
/// shifts the inputs it draws, and the other uses never meet the members'.
enum class StreamPurpose : std::uint32_t {
  kMemberInputs = 1,
  kMemberRecord = 2,
  kSaltelliSample = 3,
  kIndexBootstrap = 4,
  kLatinHypercube = 5,    // a sweep's Latin hypercube: one stream an input it varies
  kDesignRecord = 6,      // a sensitivity design's record: one stream a value of its coordinate
  kGroupBootstrap = 7,    // a season's bootstrap over its surges: one stream a resample
  kMemberModelError = 8,  // the model's error a member's predictive band multiplies in
};

/// The random numbers of one member of a study: the Philox blocks of the
/// counters (block, purpose, member) under the key `seed`. The stream is a
/// function of (seed, member, purpose) alone, so members may run in any order
/// on any number of threads and still draw the same numbers. A stream holds
/// 2^34 words; a member draws a few hundred.
class RandomStream final {
 public:
  RandomStream(std::uint64_t seed, std::uint64_t member, StreamPurpose purpose);

  /// The next 32 random bits.
  std::uint32_t NextWord();
  /// A uniform number in (0, 1): (2k + 1) / 2^53 for 52 random bits k. Never 0
  /// or 1, and 1 - u is again such a number.
  double Uniform();
  /// A standard normal number: the normal quantile of one Uniform().
  double Normal();
  /// A uniform whole number from 0 to n - 1, without bias; n from 1 to 2^32 - 1.
  std::uint32_t Below(std::uint32_t n);

 private:
  PhiloxKey key_;
  PhiloxBlock counter_;
  PhiloxBlock block_{};
  unsigned used_ = 4;  // words of block_ already given out
};

}  // namespace vardel::uncertainty
