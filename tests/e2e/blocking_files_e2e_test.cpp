// Files that hold the program up: a FIFO whose open, read or write waits for
// another process, and a record that never ends. Ctrl+C and SIGTERM still end
// the run at once, as they do at a question.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/piped_run.h"
#include "support/process_probe.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"
#include "support/tmux_session.h"

namespace vardel::testing {
namespace {

std::vector<std::string> StationAFiles(std::initializer_list<std::string> names) {
  std::vector<std::string> answers = {"", "", "1"};
  answers.insert(answers.end(), std::begin(kStationData), std::end(kStationData));
  answers.push_back("");  // the current directory
  answers.insert(answers.end(), names);
  return answers;
}

// The test's own end of a FIFO, open for the length of a run. Opened for
// reading and writing, it neither waits for the program nor lets the program
// wait at its open.
class FifoPeer {
 public:
  enum class Kind {
    kNone,
    kPartialRecord,  // one pair sent, the rest never comes: the program's read waits
    kFull,           // the pipe is full and nobody reads it: the program's write waits
  };

  FifoPeer(const std::filesystem::path& path, Kind kind) {
    if (kind == Kind::kNone) return;
    fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (kind == Kind::kPartialRecord) {
      EXPECT_EQ(6, write(fd_, "10,1\r\n", 6));
      return;
    }
    fcntl(fd_, F_SETPIPE_SZ, 4096);
    const std::string block(4096, 'x');
    while (write(fd_, block.data(), block.size()) > 0) {
    }
  }
  ~FifoPeer() {
    if (fd_ >= 0) close(fd_);
  }
  FifoPeer(const FifoPeer&) = delete;
  FifoPeer& operator=(const FifoPeer&) = delete;

 private:
  int fd_ = -1;
};

struct HoldUp {
  const char* what;
  std::vector<std::string> answers;
  const char* fifo;             // the FIFO the run meets, or nullptr
  FifoPeer::Kind peer;          // what the test keeps at its other end
  std::vector<long> blockedIn;  // the system calls the program waits in; none: it reads on
  bool printerIsFifo = false;
  bool dataLost = false;  // lines wait in the channel that nobody can take
};

std::vector<HoldUp> HoldUps() {
  return {
      {"a station record nobody writes", StationAFiles({"rec.fifo", "outa.txt"}), "rec.fifo",
       FifoPeer::Kind::kNone, PollCalls()},
      {"a station record whose writer stops", StationAFiles({"rec.fifo", "outa.txt"}), "rec.fifo",
       FifoPeer::Kind::kPartialRecord, PollCalls()},
      {"an output appended to that nobody reads",
       StationAFiles({"sta.dat", "outa.fifo", "A"}),
       "outa.fifo",
       FifoPeer::Kind::kNone,
       {SYS_openat}},
      {"a printer nobody reads",
       StationAFiles({"sta.dat", "outa.txt", "y"}),
       "lp.fifo",
       FifoPeer::Kind::kNone,
       {SYS_openat},
       true},
      {"a hydrograph file whose reader stops",
       {"", "", "2", "0.1", "0.5", "10", "2", "Y", "150", "20", "dim.fifo", "N"},
       "dim.fifo",
       FifoPeer::Kind::kFull,
       {SYS_write},
       false,
       true},
      {"a station record of endless NUL bytes",
       StationAFiles({"zeros.dat", "outa.txt"}),
       nullptr,
       FifoPeer::Kind::kNone,
       {}},
  };
}

// Both signals end every hold-up: SIGTERM with 128 + 15, Ctrl+C with
// "*Break*" and 0, or 1 when lines were lost.
TEST(BlockingFilesTest, BreakAndTerminationEndARunHeldUpByAFile) {
  for (const HoldUp& hold : HoldUps()) {
    for (int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(hold.what) + (signal == SIGTERM ? ", SIGTERM" : ", SIGINT"));
      TempDirectory directory;
      directory.Write("sta.dat", StationARecord());
      std::filesystem::create_symlink("/dev/zero", directory.path() / "zeros.dat");
      if (hold.fifo != nullptr) {
        ASSERT_EQ(0, mkfifo((directory.path() / hold.fifo).c_str(), 0600));
      }
      FifoPeer peer(directory.path() / (hold.fifo ? hold.fifo : ""), hold.peer);
      Environment environment;
      if (hold.printerIsFifo)
        environment.emplace_back("VARDEL_PRINTER", directory.path() / "lp.fifo");

      PipedProcess process(directory.path(), environment);
      process.Write(Lines(hold.answers));
      // The signal must come while the program is held up, not before.
      if (!hold.blockedIn.empty()) {
        ASSERT_TRUE(WaitUntilBlockedIn(process.pid(), hold.blockedIn));
      } else {
        ASSERT_TRUE(WaitUntilRead(process.pid(), 1 << 20));
      }
      process.Signal(signal);
      PipedResult run = process.Finish();
      if (hold.dataLost) {
        // The close at the end does not wait again: it says what was lost.
        EXPECT_NE(std::string::npos, run.errors.find("dim.fifo")) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find("Device timeout")) << run.errors;
      } else {
        EXPECT_EQ("", run.errors);
      }
      if (signal == SIGTERM) {
        EXPECT_EQ(128 + SIGTERM, run.status);
      } else {
        EXPECT_EQ(hold.dataLost ? 1 : 0, run.status);
        EXPECT_TRUE(run.output.ends_with("*Break*\n"))
            << run.output.substr(run.output.size() - 200);
      }
    }
  }
}

// Another program feeds the station record through a FIFO and reads the
// corrected lines from another (appended to, since it exists): the run goes
// through as with files. The record settles the attempt K = 0.6 in one pass,
// so it is read once.
TEST(BlockingFilesTest, FifosThatAnotherProgramFeedsOrReadsServeAsFiles) {
  TempDirectory directory;
  for (const char* fifo : {"rec.fifo", "outa.fifo"}) {
    ASSERT_EQ(0, mkfifo((directory.path() / fifo).c_str(), 0600));
  }
  const std::vector<float> times = {10,  16,  26,   41,   66,   105,  168, 268,
                                    429, 687, 1100, 1759, 2815, 4504, 7206};
  const std::string record = RecordText(PowerLawRecord(0.6f, times));
  const int reader = open((directory.path() / "outa.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  PipedProcess process(directory.path());
  process.Write(Lines(StationAFiles({"rec.fifo", "outa.fifo", "A", "", "n", "q"})));
  std::thread feeder([&] {
    // The open waits until the program opens the record for reading.
    const int writer = open((directory.path() / "rec.fifo").c_str(), O_WRONLY);
    EXPECT_EQ(static_cast<ssize_t>(record.size()), write(writer, record.data(), record.size()));
    close(writer);
  });
  PipedResult run = process.Finish();
  // A run that never opened the record leaves the feeder waiting for a reader.
  const int release = open((directory.path() / "rec.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  feeder.join();
  close(release);
  EXPECT_EQ(0, run.status) << run.output;
  char corrected[4096];
  EXPECT_EQ(15 * 20, read(reader, corrected, sizeof corrected));
  close(reader);
}

// Ctrl+C typed on the terminal while the station record's open waits: the
// break report, its key wait, and the terminal as it was.
TEST(BlockingFilesTest, CtrlCOnTheTerminalEndsAWaitForAFifo) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  // $$ of the pane's shell is not the program's: a shell of its own execs it.
  TmuxSession tmux(TmuxOptions().Command("sh -c 'echo $$ > vardel.pid; exec \"$0\"' '" +
                                         std::string(VARDEL_BINARY) + "'"));
  ASSERT_EQ(0, mkfifo((tmux.workingDirectory() / "rec.fifo").c_str(), 0600));
  const std::vector<std::string> answers = StationAFiles({"rec.fifo", "outa.txt"});
  ASSERT_TRUE(tmux.WaitForText("press any key to continue"));
  tmux.Press("Enter");
  ASSERT_TRUE(tmux.WaitForText("PRESS ANY KEY."));
  tmux.Press("Enter");
  for (std::size_t i = 2; i < answers.size(); ++i) tmux.TypeLine(answers[i]);
  pid_t pid = 0;
  std::ifstream(tmux.workingDirectory() / "vardel.pid") >> pid;
  ASSERT_TRUE(WaitUntilBlockedIn(pid, PollCalls()));
  tmux.Press("C-c");
  ASSERT_TRUE(tmux.WaitForText("*Break*"));
  ASSERT_TRUE(tmux.WaitForText("Hit any key to return to system"));
  // Keys typed during the report's short pause are dropped: type until one counts.
  EXPECT_EQ(tmux.PressUntilExit("x"), 0);
  EXPECT_EQ(tmux.ModesAfter(), tmux.ModesBefore());
}

}  // namespace
}  // namespace vardel::testing
