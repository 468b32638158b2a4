#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/stream_backend.h"
#include "support/fed_child.h"
#include "support/sanitized.h"
#include "support/temp_directory.h"

namespace vardel {
namespace {

using testing::ChildUsage;
using testing::FedChild;

// Far below what the line's bytes would take if they were kept.
constexpr long kMemoryBoundKib = 8 * 1024;
// The unoptimised sanitizer build reads half the line, still far more than
// the bound.
constexpr long kLineMebibytes = testing::kSanitized ? 8 : 16;

// The child answers one text question from the FIFO, its transcript thrown
// away, and ends with 0 when the reply is what the line left in the editor.
int AnswerOneQuestion(const std::string& fifo, const std::string& expected) {
  int input = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
  StreamBackend backend(input, output);
  Console console(backend);
  return console.PromptText("Name", Suffix::kQuestionMark) == expected ? 0 : 1;
}

// A line of 16 MiB without a line feed until its end, each 4 KiB read of it
// searched and kept: bounded memory, and no search of what was seen before.
TEST(StreamBackendMemoryTest, AReplyLineOf16MiBIsReadInBoundedMemory) {
  testing::TempDirectory directory;
  const std::string fifo = (directory.path() / "answers").string();
  FedChild child(fifo, [&] { return AnswerOneQuestion(fifo, "ok"); });
  ASSERT_TRUE(child.Feed(std::string(1 << 20, 'a'), kLineMebibytes));
  ASSERT_TRUE(child.Feed("\x15ok\n"));  // Ctrl+U: the line's last keys decide the reply
  const ChildUsage usage = child.Finish();
  EXPECT_EQ(0, usage.status);
  EXPECT_LT(usage.peakGrowthKib, kMemoryBoundKib);
}

}  // namespace
}  // namespace vardel
