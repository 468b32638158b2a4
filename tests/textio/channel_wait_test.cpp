// Channels on a FIFO whose other end does not keep up: a wait ends at a break.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "errors/interruption.h"
#include "errors/program_end.h"
#include "support/process_probe.h"
#include "textio/channel_fixture.h"

namespace vardel {
namespace {

// Sends SIGINT to the thread that makes it once that thread sleeps in one of
// the system calls `numbers`.
class BreakWhenBlocked {
 public:
  explicit BreakWhenBlocked(std::vector<long> numbers)
      : thread_([numbers, target = pthread_self(), tid = gettid()] {
          if (testing::WaitUntilBlockedIn(tid, numbers)) pthread_kill(target, SIGINT);
        }) {}
  ~BreakWhenBlocked() { thread_.join(); }
  BreakWhenBlocked(const BreakWhenBlocked&) = delete;
  BreakWhenBlocked& operator=(const BreakWhenBlocked&) = delete;

 private:
  std::thread thread_;
};

class ChannelWaitTest : public ChannelTest {
 protected:
  void SetUp() override {
    InstallSignalHandlers();
    ClearPendingSignals();
    alarm(20);  // a wait that never ends fails the test instead of hanging it
  }
  void TearDown() override {
    alarm(0);
    ChannelTest::TearDown();
  }

  // A FIFO held open by the test with its pipe full and nobody reading.
  int FullFifo(const char* name) {
    EXPECT_EQ(0, mkfifo(name, 0600));
    int fd = open(name, O_RDWR | O_NONBLOCK);
    fcntl(fd, F_SETPIPE_SZ, 4096);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    return fd;
  }

  static std::string ReadAvailable(int fd) {
    std::string bytes;
    char chunk[4096];
    for (ssize_t got = 0; (got = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
    return bytes;
  }
};

// The buffer that waited is kept: the last close writes it when the FIFO takes
// it at once, and reports the device as not ready, without waiting, when not.
TEST_F(ChannelWaitTest, ABreakEndsAWriteThatWaitsAndTheLastCloseDoesNotWaitAgain) {
  for (bool readerCameBack : {true, false}) {
    SCOPED_TRACE(readerCameBack ? "the reader came back" : "nobody reads");
    int peer = FullFifo("out.fifo");
    table.OpenChannel("out.fifo", 7, OpenMode::kWrite);
    {
      BreakWhenBlocked interrupt({SYS_write});
      EXPECT_THROW(table.WriteText(7, std::string(600, 'a')), BreakRequest);
    }
    EXPECT_TRUE(table.IsOpen(7));
    if (readerCameBack) {
      EXPECT_EQ(std::string(4096, 'x'), ReadAvailable(peer));
      table.CloseChannels({7});
      EXPECT_EQ(std::string(512, 'a'), ReadAvailable(peer));
    } else {
      EXPECT_EQ(kDeviceTimeout, ErrorOf([&] { table.CloseChannels({7}); }));
    }
    EXPECT_FALSE(table.IsOpen(7));
    close(peer);
    std::filesystem::remove("out.fifo");
  }
}

// A close that waits and is cut short leaves the channel in the table for the
// end of the run, which does not wait again.
TEST_F(ChannelWaitTest, ABreakWhileACloseWaitsLeavesTheChannelForTheEnd) {
  int peer = FullFifo("out.fifo");
  table.OpenChannel("out.fifo", 7, OpenMode::kWrite);
  table.WriteLine(7, "last line");
  {
    BreakWhenBlocked interrupt({SYS_write});
    EXPECT_THROW(table.CloseChannels({7}), BreakRequest);
  }
  EXPECT_TRUE(table.IsOpen(7));
  EXPECT_EQ(std::string(4096, 'x'), ReadAvailable(peer));
  EXPECT_TRUE(table.CloseAll().empty());
  EXPECT_FALSE(table.IsOpen(7));
  EXPECT_EQ("last line\r\n", ReadAvailable(peer));
  close(peer);
}

// A FIFO opened for reading waits for data, not at its open, so that the
// existence check of an output that another program reads never waits.
TEST_F(ChannelWaitTest, AReadOfAFifoWaitsForDataUntilABreak) {
  ASSERT_EQ(0, mkfifo("in.fifo", 0600));
  table.OpenChannel("in.fifo", 4, OpenMode::kRead);
  {
    BreakWhenBlocked interrupt(testing::PollCalls());
    EXPECT_THROW(table.AtEndOfFile(4), BreakRequest);
  }
  int peer = open("in.fifo", O_WRONLY | O_NONBLOCK);
  ASSERT_EQ(3, write(peer, "10,", 3));
  EXPECT_EQ(10.0f, table.ReadNumber(4));
  {
    BreakWhenBlocked interrupt(testing::PollCalls());
    EXPECT_THROW(table.ReadNumber(4), BreakRequest);
  }
  ASSERT_EQ(4, write(peer, "20\r\n", 4));
  close(peer);
  EXPECT_EQ(20.0f, table.ReadNumber(4));
  EXPECT_TRUE(table.AtEndOfFile(4));
}

// The open of a FIFO for writing waits for a reader.
TEST_F(ChannelWaitTest, ABreakEndsTheWaitOfAnOpenForWriting) {
  ASSERT_EQ(0, mkfifo("out.fifo", 0600));
  for (OpenMode mode : {OpenMode::kWrite, OpenMode::kAppend}) {
    BreakWhenBlocked interrupt({SYS_openat});
    EXPECT_THROW(table.OpenChannel("out.fifo", 5, mode), BreakRequest);
    EXPECT_FALSE(table.IsOpen(5));
  }
}

}  // namespace
}  // namespace vardel
