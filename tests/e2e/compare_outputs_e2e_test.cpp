// What vardel-compare's figure does to the files around it: it never
// replaces an input or a node that is no regular file, and no signal leaves
// its temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/compare_run.h"
#include "support/sanitized.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kRecord = "10,1.9\r\n40,1.3\r\n70,0.9\r\n130,0.4\r\n";

// A curve of 60 points, so that its figure is some kilobytes long.
std::string Curve() {
  std::string text;
  for (int i = 59; i >= 0; --i) {
    char line[32];
    std::snprintf(line, sizeof line, "%9.3f %8.3f\r\n", 10.0 + 2 * i, 2.0 - 0.025 * i);
    text += line;
  }
  return text;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// What a FIFO gives from its first writer to its last, or nothing after 10 s
// without a writer; the FIFO is opened at once, so that it never blocks.
std::string ReadFifo(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  std::string received;
  char buffer[4096];
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       fd >= 0 && std::chrono::steady_clock::now() < deadline;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 && !received.empty()) {
      break;
    } else {
      std::this_thread::sleep_for(2ms);
    }
  }
  if (fd >= 0) close(fd);
  return received;
}

class CompareOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.Write("curve.txt", Curve());
    directory.Write("rec.dat", kRecord);
  }
  CompareRun Run(const std::vector<std::string>& arguments) {
    return RunCompareProgram(arguments, directory.path(), {"LC_ALL=C"});
  }
  TempDirectory directory;
};

TEST_F(CompareOutputsTest, AnInputOfTheRunIsNeverTheFigure) {
  const std::string curve = directory.Read("curve.txt");
  for (const char* figure : {"rec.dat", "./rec.dat", "curve.txt", "../" /* replaced below */}) {
    std::string name = figure;
    if (name == "../") name = "../" + directory.path().filename().string() + "/curve.txt";
    const CompareRun run = Run({"-r", "rec.dat", "curve.txt", "--svg", name});
    EXPECT_EQ(1, run.status) << name;
    EXPECT_EQ("vardel-compare: " + name + ": is an input of this run; not overwritten\n",
              run.errors);
    EXPECT_TRUE(run.output.empty()) << name;
    EXPECT_TRUE(directory.Read("rec.dat") == kRecord) << name << " replaced the record";
    EXPECT_TRUE(directory.Read("curve.txt") == curve) << name << " replaced the curve";
    EXPECT_EQ((std::vector<std::string>{"curve.txt", "rec.dat"}), FilesIn(directory.path()));
    directory.Write("rec.dat", kRecord);
    directory.Write("curve.txt", curve);
  }
}

TEST_F(CompareOutputsTest, AFigureNeedsAFilesName) {
  fs::create_directory(directory.path() / "figures");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "vardel-compare: an output's name is empty: give a file's name\n"},
      {"figures",
       "vardel-compare: figures: is a directory's name, no file's: give the output a file's "
       "name\n"},
      {"new/",
       "vardel-compare: new/: is a directory's name, no file's: give the output a file's name\n"},
  };
  for (const auto& c : cases) {
    const CompareRun run = Run({"-r", "rec.dat", "curve.txt", "--svg", c.name});
    EXPECT_EQ(1, run.status) << c.name;
    EXPECT_EQ(c.message, run.errors);
    EXPECT_EQ("", run.output) << c.name;
  }
}

TEST_F(CompareOutputsTest, ANodeThatIsNoRegularFileIsWrittenNotReplaced) {
  ASSERT_EQ(0, mkfifo((directory.path() / "pipe").c_str(), 0600));
  fs::create_symlink(directory.path() / "pipe", directory.path() / "to-pipe");
  for (const char* target : {"pipe", "to-pipe"}) {
    std::string received;
    std::thread reader([&] { received = ReadFifo(directory.path() / "pipe"); });
    const CompareRun run = Run({"--no-chart", "curve.txt", "--force", "--svg", target});
    reader.join();
    EXPECT_EQ(0, run.status) << target << ": " << run.errors;
    EXPECT_TRUE(received.starts_with("<?xml") && received.ends_with("</svg>\n")) << target;
    EXPECT_TRUE(S_ISFIFO(ModeOf(directory.path() / "pipe"))) << target;
    EXPECT_TRUE(S_ISLNK(ModeOf(directory.path() / "to-pipe"))) << target;
  }
  // Standard output reached through a link (as /dev/stdout is): the figure
  // follows the table there.
  fs::create_symlink("/proc/self/fd/1", directory.path() / "stdout");
  const CompareRun run = Run({"--no-chart", "curve.txt", "--svg", "stdout"});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_TRUE(run.output.starts_with("curve ")) << run.output;
  EXPECT_TRUE(run.output.ends_with("</svg>\n")) << run.output;
  EXPECT_TRUE(S_ISLNK(ModeOf(directory.path() / "stdout")));
}

// Devices: the null device takes the figure, the full one refuses it. As the
// superuser the test makes its own nodes of them, so that a fault could never
// replace the system's; others cannot replace those in /dev.
TEST_F(CompareOutputsTest, ADeviceIsWrittenNotReplaced) {
  std::string null = "/dev/null", full = "/dev/full";
  if (geteuid() == 0) {
    null = (directory.path() / "null").string();
    full = (directory.path() / "full").string();
    ASSERT_EQ(0, mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)));
    ASSERT_EQ(0, mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)));
  }
  const CompareRun toNull = Run({"curve.txt", "--force", "--svg", null});
  EXPECT_EQ(0, toNull.status) << toNull.errors;
  EXPECT_TRUE(S_ISCHR(ModeOf(null)));
  const CompareRun toFull = Run({"curve.txt", "--force", "--svg", full});
  EXPECT_EQ(1, toFull.status);
  EXPECT_EQ("vardel-compare: " + full + ": cannot write: No space left on device\n", toFull.errors);
  EXPECT_TRUE(S_ISCHR(ModeOf(full)));
}

// A figure that exists, or a link that leads nowhere, is refused before
// any input is read; --force lets the figure replace it.
TEST_F(CompareOutputsTest, AFigureThatExistsIsRefusedWithoutForce) {
  directory.Write("figure.svg", "old");
  fs::create_symlink("gone.svg", directory.path() / "dangling.svg");
  for (const char* figure : {"figure.svg", "dangling.svg"}) {
    const CompareRun run = Run({"-r", "missing.dat", "curve.txt", "--svg", figure});
    EXPECT_EQ(1, run.status) << figure;
    EXPECT_EQ("vardel-compare: " + std::string(figure) + " exists: give --force to replace\n",
              run.errors);
    EXPECT_EQ("", run.output);
  }
  EXPECT_EQ("old", directory.Read("figure.svg"));
  EXPECT_FALSE(fs::exists(directory.path() / "gone.svg"));
  const CompareRun forced = Run({"curve.txt", "-f", "--svg", "figure.svg"});
  EXPECT_EQ(0, forced.status) << forced.errors;
  EXPECT_TRUE(directory.Read("figure.svg").starts_with("<?xml"));
}

TEST_F(CompareOutputsTest, AReplacedFigureKeepsItsModeItsLinkAndItsOtherNames) {
  directory.Write("figure.svg", "old");
  ASSERT_EQ(0, chmod((directory.path() / "figure.svg").c_str(), 0640));
  fs::create_symlink("figure.svg", directory.path() / "link.svg");
  fs::create_hard_link(directory.path() / "figure.svg", directory.path() / "other-name.svg");
  const CompareRun run = Run({"curve.txt", "--force", "--svg", "link.svg"});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_TRUE(S_ISLNK(ModeOf(directory.path() / "link.svg")));
  EXPECT_TRUE(directory.Read("figure.svg").starts_with("<?xml"));
  EXPECT_EQ(0640u, ModeOf(directory.path() / "figure.svg") & 07777u);
  EXPECT_EQ("old", directory.Read("other-name.svg"));
}

TEST_F(CompareOutputsTest, TheLongestLegalNameCanBeTheFigure) {
  for (std::size_t length : {248u, 255u}) {
    const std::string name = std::string(length - 4, 'f') + ".svg";
    const CompareRun run = Run({"curve.txt", "--svg", name});
    EXPECT_EQ(0, run.status) << length << ": " << run.errors;
    EXPECT_TRUE(directory.Read(name).starts_with("<?xml")) << length;
    fs::remove(directory.path() / name);
  }
  EXPECT_EQ((std::vector<std::string>{"curve.txt", "rec.dat"}), FilesIn(directory.path()));
}

// vardel-compare in a child of its own, with its standard output a pipe
// that the test reads only when asked; `prepare` runs in the child first.
class ChildRun {
 public:
  ChildRun(const fs::path& directory, const std::vector<std::string>& arguments,
           const std::function<void()>& prepare, bool fillOutputFirst) {
    int pipeEnds[2];
    EXPECT_EQ(0, pipe(pipeEnds));
    output_ = pipeEnds[0];
    if (fillOutputFirst) Fill(pipeEnds[1]);
    pid_ = fork();
    if (pid_ == 0) {
      prepare();
      const int nothing = open("/dev/null", O_RDWR);
      dup2(nothing, STDIN_FILENO);
      dup2(pipeEnds[1], STDOUT_FILENO);
      dup2(nothing, STDERR_FILENO);
      close(pipeEnds[0]);
      if (chdir(directory.c_str()) != 0) _exit(126);
      std::vector<std::string> words = {VARDEL_COMPARE_BINARY};
      words.insert(words.end(), arguments.begin(), arguments.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
  }
  ~ChildRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Finish();
    }
    if (output_ >= 0) close(output_);
  }

  // Reads the output to its end and waits; 128 + the signal that ended it.
  int Finish() {
    char buffer[65536];
    while (read(output_, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Signal(int signal) const { kill(pid_, signal); }

  // Waits until the child is held by the full pipe, at its first write.
  bool WaitUntilWriting() const {
    const std::string wchan = "/proc/" + std::to_string(pid_) + "/wchan";
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(2ms)) {
      if (ReadFile(wchan).find("pipe_write") != std::string::npos) return true;
    }
    return false;
  }

 private:
  // A pipe's buffer full, so that the child's first write waits.
  static void Fill(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    fcntl(fd, F_SETFL, flags);
  }

  pid_t pid_ = -1;
  int output_ = -1;
};

// Removes what a failed run left beside the inputs, so that the next case
// starts as the first did.
void RemoveAllBut(const fs::path& directory, const std::vector<std::string>& keep) {
  for (const std::string& name : FilesIn(directory)) {
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) fs::remove(directory / name);
  }
}

TEST_F(CompareOutputsTest, NoSignalLeavesTheTemporaryFigure) {
  const std::vector<std::string> inputs = FilesIn(directory.path());
  for (int signal : {SIGALRM, SIGUSR1, SIGTERM}) {
    ChildRun run(
        directory.path(), {"-r", "rec.dat", "curve.txt", "--svg", "figure.svg"}, [] {}, true);
    ASSERT_TRUE(run.WaitUntilWriting()) << strsignal(signal);
    // The figure waits in memory: nothing of it is on the disk yet.
    EXPECT_EQ(inputs, FilesIn(directory.path()));
    run.Signal(signal);
    EXPECT_EQ(128 + signal, run.Finish()) << strsignal(signal);
    EXPECT_EQ(inputs, FilesIn(directory.path())) << strsignal(signal);
    RemoveAllBut(directory.path(), inputs);
  }
  // A figure beyond the limit of the file size (ulimit -f).
  ChildRun limited(
      directory.path(), {"-r", "rec.dat", "curve.txt", "--svg", "figure.svg"},
      [] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
      },
      false);
  EXPECT_EQ(128 + SIGXFSZ, limited.Finish());
  EXPECT_EQ(inputs, FilesIn(directory.path()));
}

TEST_F(CompareOutputsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  // Under nohup: a hangup while the figure is pending changes nothing.
  ChildRun hungUp(
      directory.path(), {"-r", "rec.dat", "curve.txt", "--svg", "figure.svg"},
      [] { signal(SIGHUP, SIG_IGN); }, true);
  ASSERT_TRUE(hungUp.WaitUntilWriting());
  hungUp.Signal(SIGHUP);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(0, hungUp.Finish());
  EXPECT_TRUE(directory.Read("figure.svg").ends_with("</svg>\n"));
  RemoveAllBut(directory.path(), {"curve.txt", "rec.dat"});

  // trap '' PIPE: a closed output is a write error with status 1, not death by SIGPIPE.
  TempDirectory capture;
  const std::string errors = (capture.path() / "errors").string();
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_IGN);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) _exit(126);
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDOUT_FILENO);
    const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errorFile, STDERR_FILENO);
    if (chdir(directory.path().c_str()) != 0) _exit(126);
    execl(VARDEL_COMPARE_BINARY, VARDEL_COMPARE_BINARY, "-r", "rec.dat", "curve.txt", "--svg",
          "figure.svg", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ("vardel-compare: write error: Broken pipe\n", ReadFile(errors));
  EXPECT_EQ((std::vector<std::string>{"curve.txt", "rec.dat"}), FilesIn(directory.path()));
}

// A standard output closed by the caller is no file that the figure could
// take: the table is a write error, and no figure is written.
TEST_F(CompareOutputsTest, AClosedStandardOutputIsAWriteError) {
  const CompareRun run = RunCompareProgram({"curve.txt", "--svg", "figure.svg"}, directory.path(),
                                           {}, "", [] { close(STDOUT_FILENO); });
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("vardel-compare: write error: Bad file descriptor\n", run.errors);
  EXPECT_EQ((std::vector<std::string>{"curve.txt", "rec.dat"}), FilesIn(directory.path()));
}

// A record larger than the memory the run may take ends with a message and
// status 1, not an abort.
TEST_F(CompareOutputsTest, RunningOutOfMemoryIsSaid) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs no address-space limit";
  std::string record;
  char line[32];
  for (int i = 1000000; i > 0; --i) {
    std::snprintf(line, sizeof line, "%d.5 1.25\r\n", i);
    record += line;
  }
  directory.Write("long.dat", record);
  const CompareRun run =
      RunCompareProgram({"--no-chart", "long.dat"}, directory.path(), {}, "", [] {
        const rlimit limit{40 << 20, 40 << 20};
        setrlimit(RLIMIT_AS, &limit);
      });
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("vardel-compare: out of memory\n", run.errors);
}

}  // namespace
}  // namespace vardel::testing
