#include "uncertainty/random_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace vardel::uncertainty {
namespace {

constexpr std::uint64_t kSeed = 20260711;

// The words of a stream are its Philox blocks in counter order: (block,
// purpose, member low, member high) under the key (seed low, seed high).
TEST(RandomStreamTest, WordsAreThePhiloxBlocksOfItsCounters) {
  const std::uint64_t seed = 0x0123456789abcdef, member = 0xfedcba9876543210;
  RandomStream stream(seed, member, StreamPurpose::kMemberRecord);
  for (std::uint32_t block = 0; block < 3; ++block) {
    const PhiloxBlock expected =
        Philox4x32({block, 2, 0x76543210, 0xfedcba98}, {0x89abcdef, 0x01234567});
    for (std::uint32_t word : expected) EXPECT_EQ(word, stream.NextWord()) << block;
  }
}

// The first numbers of a member's stream, pinned: a change of the generator,
// the stream's layout or the uniform's bits changes every study's numbers.
TEST(RandomStreamTest, FirstNumbersArePinned) {
  RandomStream stream(1, 0, StreamPurpose::kMemberInputs);
  const double expected[] = {0x1.067ff1b844b93p-1, 0x1.195c4598599a4p-3, 0x1.f06c3ee36a7d3p-1,
                             0x1.8eab44a227868p-4};
  for (double u : expected) EXPECT_EQ(u, stream.Uniform());
}

// Member m's first numbers, as a list.
std::array<double, 6> FirstNumbers(std::uint64_t member) {
  RandomStream stream(kSeed, member, StreamPurpose::kMemberInputs);
  std::array<double, 6> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = i % 2 == 0 ? stream.Uniform() : stream.Normal();
  }
  return numbers;
}

TEST(RandomStreamTest, MembersDrawTheSameNumbersInAnyOrderOnAnyThread) {
  constexpr std::size_t kMembers = 64;
  std::vector<std::array<double, 6>> forward(kMembers), backward(kMembers), threaded(kMembers);
  for (std::size_t m = 0; m < kMembers; ++m) forward[m] = FirstNumbers(m);
  for (std::size_t m = kMembers; m-- > 0;) backward[m] = FirstNumbers(m);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&threaded, t] {
      for (std::size_t m = t; m < kMembers; m += 4) threaded[m] = FirstNumbers(m);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward, threaded);
}

TEST(RandomStreamTest, SeedsMembersAndPurposesGiveStreamsOfTheirOwn) {
  std::set<std::array<std::uint32_t, 2>> starts;
  const StreamPurpose purposes[] = {StreamPurpose::kMemberInputs, StreamPurpose::kMemberRecord,
                                    StreamPurpose::kSaltelliSample, StreamPurpose::kIndexBootstrap};
  for (std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{1} << 32}) {
    for (std::uint64_t member : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 32}) {
      for (StreamPurpose purpose : purposes) {
        RandomStream stream(seed, member, purpose);
        starts.insert({stream.NextWord(), stream.NextWord()});
      }
    }
  }
  EXPECT_EQ(3u * 3u * 4u, starts.size());
}

// Neighbouring members' numbers are uncorrelated: over 20,000 members the
// correlation of member m's k-th uniform with member m + 1's stays within
// 4 standard errors (1 / sqrt n) of 0, and so does that of the first and
// second uniform of one member.
TEST(RandomStreamTest, NeighbouringMembersAreUncorrelated) {
  constexpr std::size_t kMembers = 20000;
  std::vector<std::array<double, 2>> u(kMembers + 1);
  for (std::size_t m = 0; m <= kMembers; ++m) {
    RandomStream stream(kSeed, m, StreamPurpose::kMemberInputs);
    u[m] = {stream.Uniform(), stream.Uniform()};
  }
  const auto correlation = [&](auto x, auto y) {
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t m = 0; m < kMembers; ++m) {
      const double a = x(m) - 0.5, b = y(m) - 0.5;
      sxy += a * b;
      sxx += a * a;
      syy += b * b;
    }
    return sxy / std::sqrt(sxx * syy);
  };
  const double bound = 4 / std::sqrt(double{kMembers});
  EXPECT_LT(std::fabs(correlation([&](std::size_t m) { return u[m][0]; },
                                  [&](std::size_t m) { return u[m + 1][0]; })),
            bound);
  EXPECT_LT(std::fabs(correlation([&](std::size_t m) { return u[m][0]; },
                                  [&](std::size_t m) { return u[m][1]; })),
            bound);
}

TEST(RandomStreamTest, UniformsAndNormalsHaveTheirMoments) {
  constexpr int kDraws = 100000;
  RandomStream stream(kSeed, 7, StreamPurpose::kMemberInputs);
  double uniformSum = 0, normalSum = 0, normalSquares = 0;
  double lowest = 1, highest = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double u = stream.Uniform(), z = stream.Normal();
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
    uniformSum += u;
    normalSum += z;
    normalSquares += z * z;
  }
  EXPECT_GT(lowest, 0);
  EXPECT_LT(highest, 1);
  // Within 4 standard errors: sqrt(1/12 / n) for the uniforms' mean, 1 / sqrt n
  // for the normals' mean and sqrt(2 / n) for their mean square.
  EXPECT_NEAR(0.5, uniformSum / kDraws, 4 * std::sqrt(1.0 / 12 / kDraws));
  EXPECT_NEAR(0, normalSum / kDraws, 4 / std::sqrt(double{kDraws}));
  EXPECT_NEAR(1, normalSquares / kDraws, 4 * std::sqrt(2.0 / kDraws));
}

// Every uniform is (2k + 1) / 2^53: an odd number of half steps.
TEST(RandomStreamTest, UniformsAreOddHalfSteps) {
  RandomStream stream(3, 3, StreamPurpose::kMemberInputs);
  for (int i = 0; i < 1000; ++i) {
    const double halfSteps = stream.Uniform() * 0x1p53;
    EXPECT_EQ(halfSteps, std::floor(halfSteps));
    EXPECT_EQ(1, std::fmod(halfSteps, 2)) << halfSteps;
  }
}

TEST(RandomStreamTest, BelowIsUniformOverItsRange) {
  RandomStream stream(kSeed, 11, StreamPurpose::kIndexBootstrap);
  for (std::uint32_t n : {1u, 2u, 7u, 100u, 0xffffffffu}) {
    for (int i = 0; i < 200; ++i) EXPECT_LT(stream.Below(n), n) << n;
  }
  // Counts of 0..6 over 70,000 draws: each within 5 standard deviations of 10,000.
  std::array<int, 7> counts{};
  for (int i = 0; i < 70000; ++i) ++counts[stream.Below(7)];
  for (int count : counts) EXPECT_NEAR(10000, count, 5 * std::sqrt(10000.0 * 6 / 7));
}

}  // namespace
}  // namespace vardel::uncertainty
