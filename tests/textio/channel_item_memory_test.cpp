#include <gtest/gtest.h>

#include <string>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "support/fed_child.h"
#include "support/sanitized.h"
#include "support/temp_directory.h"
#include "textio/channel_table.h"

namespace vardel {
namespace {

using testing::ChildUsage;
using testing::FedChild;

// Far below what the item's bytes would take if they were kept.
constexpr long kMemoryBoundKib = 8 * 1024;
const std::string kMebibyteOfOnes(1 << 20, '1');
// The unoptimised sanitizer build reads a tenth of each stream, still far
// more than the bound.
constexpr long kDigitMebibytes = testing::kSanitized ? 20 : 200;
constexpr long kEndlessMebibytes = testing::kSanitized ? 16 : 64;

// The child reads one number from the FIFO and ends with the error that
// raised (0 for a value).
int ReadOneNumber(const std::string& fifo) {
  ChannelTable table(PrinterSettings{"/dev/null", false});
  table.OpenChannel(fifo, 4, OpenMode::kRead);
  try {
    table.ReadNumber(4);
  } catch (const BasicError& error) {
    return error.code;
  }
  return 0;
}

// An item of 200 MiB of digits: an overflow, known only at its end.
TEST(ChannelItemMemoryTest, AnItemOf200MiBOfDigitsIsReadInBoundedMemory) {
  testing::TempDirectory directory;
  const std::string fifo = (directory.path() / "digits").string();
  FedChild child(fifo, [&] { return ReadOneNumber(fifo); });
  ASSERT_TRUE(child.Feed(kMebibyteOfOnes, kDigitMebibytes));
  ASSERT_TRUE(child.Feed(",\r\n"));
  const ChildUsage usage = child.Finish();
  EXPECT_EQ(kOverflow, usage.status);
  EXPECT_LT(usage.peakGrowthKib, kMemoryBoundKib);
}

// A FIFO that never ends its item, as `yes 1 | tr -d '\n'` feeds one: the
// reader keeps reading; what it keeps must not grow with what it has read.
TEST(ChannelItemMemoryTest, AnEndlessItemFromAFifoKeepsItsMemoryBounded) {
  testing::TempDirectory directory;
  const std::string fifo = (directory.path() / "endless").string();
  FedChild child(fifo, [&] { return ReadOneNumber(fifo); });
  ASSERT_TRUE(child.Feed(kMebibyteOfOnes, kEndlessMebibytes));
  const ChildUsage usage = child.Kill();
  EXPECT_EQ(128 + SIGKILL, usage.status) << "the item was still being read";
  EXPECT_LT(usage.peakGrowthKib, kMemoryBoundKib);
}

}  // namespace
}  // namespace vardel
