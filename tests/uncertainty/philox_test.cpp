#include "uncertainty/philox.h"

#include <gtest/gtest.h>

namespace vardel::uncertainty {
namespace {

// The known answers published with the generator by its authors.
TEST(PhiloxTest, KnownAnswers) {
  const struct {
    PhiloxBlock counter;
    PhiloxKey key;
    PhiloxBlock expected;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
      {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
       {0xffffffff, 0xffffffff},
       {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
      {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
       {0xa4093822, 0x299f31d0},
       {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Philox4x32(c.counter, c.key)) << c.key[0];
}

// The engine of the C++26 library with its default key 20111115: its 10,000th
// word, taken block after block from counter 0 upwards, is 1955073260.
TEST(PhiloxTest, TenThousandthWordOfTheStandardEngine) {
  PhiloxBlock counter{};
  std::uint32_t word = 0;
  for (int block = 0; block < 2500; ++block, ++counter[0])
    word = Philox4x32(counter, {20111115, 0})[3];
  EXPECT_EQ(1955073260u, word);
}

}  // namespace
}  // namespace vardel::uncertainty
