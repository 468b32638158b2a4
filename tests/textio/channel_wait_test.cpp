// Channels on a FIFO whose other end does not keep up: a wait ends at a break.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "errors/interruption.h"
#include "errors/program_end.h"
#include "support/process_probe.h"
#include "textio/channel_fixture.h"

namespace vardel {
namespace {

// Sends SIGINT to the thread that makes it once that thread sleeps in the
// system call `number`.
class BreakWhenBlocked {
 public:
  explicit BreakWhenBlocked(long number)
      : thread_([number, target = pthread_self(), tid = gettid()] {
          if (testing::WaitUntilBlockedIn(tid, number)) pthread_kill(target, SIGINT);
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
      BreakWhenBlocked interrupt(SYS_write);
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
    BreakWhenBlocked interrupt(SYS_write);
    EXPECT_THROW(table.CloseChannels({7}), BreakRequest);
  }
  EXPECT_TRUE(table.IsOpen(7));
  EXPECT_EQ(std::string(4096, 'x'), ReadAvailable(peer));
  EXPECT_TRUE(table.CloseAll().empty());
  EXPECT_FALSE(table.IsOpen(7));
  EXPECT_EQ("last line\r\n", ReadAvailable(peer));
  close(peer);
}

// The open of a FIFO waits for a writer, its read for data.
TEST_F(ChannelWaitTest, ABreakEndsTheWaitOfAnOpenOrAReadOnAFifo) {
  ASSERT_EQ(0, mkfifo("in.fifo", 0600));
  {
    BreakWhenBlocked interrupt(SYS_openat);
    EXPECT_THROW(table.OpenChannel("in.fifo", 4, OpenMode::kRead), BreakRequest);
  }
  EXPECT_FALSE(table.IsOpen(4));

  int peer = open("in.fifo", O_RDWR | O_NONBLOCK);
  ASSERT_EQ(3, write(peer, "10,", 3));
  table.OpenChannel("in.fifo", 4, OpenMode::kRead);
  EXPECT_EQ(10.0f, table.ReadNumber(4));
  {
    BreakWhenBlocked interrupt(SYS_read);
    EXPECT_THROW(table.ReadNumber(4), BreakRequest);
  }
  close(peer);
}

}  // namespace
}  // namespace vardel
