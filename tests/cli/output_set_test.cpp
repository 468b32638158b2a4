#include "cli/output_set.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_directory.h"

namespace vardel::cli {
namespace {

namespace fs = std::filesystem;
using ::vardel::testing::ReadFile;
using ::vardel::testing::TempDirectory;

// The names in a directory, "." and ".." aside.
std::size_t EntryCount(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(0, lstat(path.c_str(), &info));
  return info.st_mode;
}

class OutputSetTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (directory_.path() / name).string(); }
  TempDirectory directory_;
};

TEST_F(OutputSetTest, NothingIsInPlaceBeforeCommit) {
  directory_.Write("old.dat", "old\n");
  {
    OutputSet outputs;
    outputs.Add(Path("new.dat"), "new\n");
    outputs.Add(Path("old.dat"), "replaced\n");
    EXPECT_FALSE(directory_.Exists("new.dat"));
    EXPECT_EQ("old\n", directory_.Read("old.dat"));
  }
  // Dropped without a commit: the temporary files went with it.
  EXPECT_EQ(1u, EntryCount(directory_.path()));
  EXPECT_EQ("old\n", directory_.Read("old.dat"));

  OutputSet outputs;
  outputs.Add(Path("new.dat"), "new\n");
  OutputFile& big = outputs.Open(Path("old.dat"));
  const std::string line(1000, 'x');
  for (int i = 0; i < 200; ++i) big.Write(line);
  outputs.Commit();
  EXPECT_EQ("new\n", directory_.Read("new.dat"));
  EXPECT_EQ(200u * 1000u, directory_.Read("old.dat").size());
  EXPECT_EQ(2u, EntryCount(directory_.path()));
}

TEST_F(OutputSetTest, AnInputIsRefusedHoweverItIsSpelled) {
  directory_.Write("record.dat", "1,2\r\n");
  fs::create_symlink("record.dat", directory_.path() / "link.dat");
  fs::create_hard_link(directory_.path() / "record.dat", directory_.path() / "hard.dat");
  const testing::CurrentDirectoryScope here(directory_.path());
  const std::string names[] = {
      "record.dat",       "./record.dat",
      "link.dat",         "hard.dat",
      Path("record.dat"), "../" + directory_.path().filename().string() + "/record.dat"};
  for (const std::string& name : names) {
    OutputSet outputs;
    outputs.ProtectInput("record.dat");
    EXPECT_THROW(outputs.Open(name), OutputError) << name;
  }
  EXPECT_EQ("1,2\r\n", directory_.Read("record.dat"));
  EXPECT_EQ(3u, EntryCount(directory_.path()));
}

TEST_F(OutputSetTest, AnOutputNamedTwiceOrADirectoryIsRefused) {
  const testing::CurrentDirectoryScope here(directory_.path());
  OutputSet outputs;
  outputs.Add("a.dat", "a");
  EXPECT_THROW(outputs.Open("./a.dat"), OutputError);
  EXPECT_THROW(outputs.Open(directory_.path().string()), OutputError);
  EXPECT_THROW(outputs.Open("missing/b.dat"), OutputError);
}

// Without --force every name that exists is refused, a link that leads
// nowhere too, in one message before anything is written; an input is
// named as such first.
TEST_F(OutputSetTest, ExistingNamesAreRefusedUnlessReplacing) {
  directory_.Write("old.dat", "old");
  fs::create_symlink(directory_.path() / "gone.dat", directory_.path() / "dangling.dat");
  directory_.Write("input.dat", "in");
  const std::vector<std::string> targets = {Path("old.dat"), Path("new.dat"), Path("dangling.dat")};
  const auto messageOf = [](const std::function<void()>& step) {
    try {
      step();
    } catch (const OutputError& error) {
      return std::string(error.what());
    }
    return std::string("(accepted)");
  };
  OutputSet refusing(ExistingOutputs::kRefused);
  refusing.ProtectInput(Path("input.dat"));
  EXPECT_EQ(Path("old.dat") + ", " + Path("dangling.dat") + " exist: give --force to replace",
            messageOf([&] { refusing.CheckTargets(targets); }));
  EXPECT_EQ(Path("old.dat") + " exists: give --force to replace",
            messageOf([&] { refusing.Open(Path("old.dat")); }));
  const std::vector<std::string> withInput = {Path("old.dat"), Path("input.dat")};
  EXPECT_EQ(Path("input.dat") + ": is an input of this run; not overwritten",
            messageOf([&] { refusing.CheckTargets(withInput); }));
  EXPECT_EQ("(accepted)", messageOf([&] { refusing.Add(Path("new.dat"), "new"); }));
  refusing.Commit();
  EXPECT_EQ("old", ReadFile(Path("old.dat")));

  OutputSet replacing(ExistingOutputs::kReplaced);
  EXPECT_EQ("(accepted)", messageOf([&] { replacing.CheckTargets(targets); }));
  replacing.Add(Path("old.dat"), "replaced");
  replacing.Commit();
  EXPECT_EQ("replaced", ReadFile(Path("old.dat")));
}

TEST_F(OutputSetTest, AReplacedFileKeepsItsModeAndALinkStays) {
  directory_.Write("figure.svg", "old");
  ASSERT_EQ(0, chmod(Path("figure.svg").c_str(), 0640));
  fs::create_symlink("figure.svg", directory_.path() / "report-figure.svg");
  OutputSet outputs;
  outputs.Add(Path("report-figure.svg"), "new");
  outputs.Commit();
  EXPECT_TRUE(S_ISLNK(ModeOf(directory_.path() / "report-figure.svg")));
  EXPECT_EQ("new", directory_.Read("figure.svg"));
  EXPECT_EQ(0640u, ModeOf(directory_.path() / "figure.svg") & 07777u);
}

TEST_F(OutputSetTest, ANewFileTakesTheUmask) {
  const mode_t previous = umask(027);
  OutputSet outputs;
  outputs.Add(Path("new.dat"), "x");
  outputs.Commit();
  umask(previous);
  EXPECT_EQ(0640u, ModeOf(directory_.path() / "new.dat") & 07777u);
}

TEST_F(OutputSetTest, ANodeThatIsNoRegularFileIsWrittenNotReplaced) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  std::string received;
  std::thread reader([&] { received = ReadFile(Path("pipe")); });
  {
    OutputSet outputs;
    outputs.Add(Path("pipe"), "through the pipe\n");
    outputs.Add("/dev/null", "nothing\n");
    outputs.Commit();
  }
  reader.join();
  EXPECT_EQ("through the pipe\n", received);
  EXPECT_TRUE(S_ISFIFO(ModeOf(directory_.path() / "pipe")));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
  EXPECT_EQ(1u, EntryCount(directory_.path()));
}

TEST_F(OutputSetTest, TheLongestNameCanBeWritten) {
  const std::string name(NAME_MAX, 'n');
  OutputSet outputs;
  outputs.Add(Path(name), "long");
  outputs.Commit();
  EXPECT_EQ("long", directory_.Read(name));
}

TEST_F(OutputSetTest, AFailedWriteNamesTheFile) {
  OutputSet outputs;
  OutputFile& full = outputs.Open("/dev/full");
  full.Write("lost");
  try {
    outputs.Commit();
    ADD_FAILURE() << "the write to /dev/full succeeded";
  } catch (const OutputError& error) {
    EXPECT_EQ("/dev/full: cannot write: No space left on device", std::string(error.what()));
  }
}

// In a child: an output pending, then the signal. Returns the child's wait status.
int StatusOfSignalWhilePending(const std::string& target, int signal, bool ignoredBefore) {
  const pid_t child = fork();
  if (child == 0) {
    if (ignoredBefore) ::signal(signal, SIG_IGN);
    {
      OutputSet outputs;
      outputs.Add(target, "pending");
      raise(signal);
    }
    _exit(ignoredBefore && ::signal(signal, SIG_DFL) == SIG_IGN ? 7 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(OutputSetTest, ASignalLeavesNoTemporaryFileAndKeepsWhatWasIgnored) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGALRM, SIGUSR1, SIGRTMIN}) {
    const int status = StatusOfSignalWhilePending(Path("out.dat"), signal, false);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(0u, EntryCount(directory_.path())) << strsignal(signal);
  }
  // nohup's SIGHUP and a shell's trap '' PIPE stay ignored, then and after.
  for (int signal : {SIGHUP, SIGPIPE}) {
    const int status = StatusOfSignalWhilePending(Path("out.dat"), signal, true);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << strsignal(signal);
    EXPECT_EQ(0u, EntryCount(directory_.path())) << strsignal(signal);
  }
}

// A commit that fails on a later output puts back the ones it had already
// put in place: a replaced file gets its old contents, a new one goes.
TEST_F(OutputSetTest, AFailedCommitUndoesWhatItPutInPlace) {
  directory_.Write("old.dat", "old\n");
  OutputSet outputs;
  outputs.Add(Path("old.dat"), "replaced\n");
  outputs.Add(Path("new.dat"), "new\n");
  outputs.Add(Path("late.dat"), "late\n");
  // Something that no file may be renamed over takes the last name meanwhile.
  fs::create_directory(directory_.path() / "late.dat");
  EXPECT_THROW(outputs.Commit(), OutputError);
  EXPECT_EQ("old\n", directory_.Read("old.dat"));
  EXPECT_FALSE(directory_.Exists("new.dat"));
  EXPECT_EQ(2u, EntryCount(directory_.path()));
}

// Without leave to replace, a file that appears under an output's name
// after the output was opened is kept, and the commit fails whole.
TEST_F(OutputSetTest, AFileThatAppearsMeanwhileIsKeptUnlessReplacing) {
  OutputSet outputs(ExistingOutputs::kRefused);
  outputs.Add(Path("first.dat"), "mine\n");
  outputs.Add(Path("second.dat"), "mine\n");
  directory_.Write("second.dat", "another run's\n");
  try {
    outputs.Commit();
    ADD_FAILURE() << "the commit replaced a file that appeared meanwhile";
  } catch (const OutputError& error) {
    EXPECT_EQ(Path("second.dat") + ": was written by another program meanwhile; not replaced",
              std::string(error.what()));
  }
  EXPECT_EQ("another run's\n", directory_.Read("second.dat"));
  EXPECT_FALSE(directory_.Exists("first.dat"));
  EXPECT_EQ(1u, EntryCount(directory_.path()));
}

// A run of many outputs holds no descriptor for each until the commit.
TEST_F(OutputSetTest, ManyOutputsNeedFewDescriptors) {
  struct rlimit saved {};
  ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &saved));
  struct rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &low));
  {
    OutputSet outputs;
    try {
      for (int i = 0; i < 200; ++i) {
        outputs.Add(Path("out-" + std::to_string(i) + ".dat"), std::to_string(i));
      }
      outputs.Commit();
    } catch (const OutputError& error) {
      ADD_FAILURE() << error.what();
    }
  }
  ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &saved));
  EXPECT_EQ("199", directory_.Read("out-199.dat"));
  EXPECT_EQ(200u, EntryCount(directory_.path()));
}

// An output that is the file standard output writes, under any name, is
// written into it after what went there before; its name is never replaced.
TEST_F(OutputSetTest, StandardOutputsFileIsWrittenIntoNotReplaced) {
  directory_.Write("all.txt", "");
  const int saved = dup(STDOUT_FILENO);
  const int file = open(Path("all.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(file, 0);
  dup2(file, STDOUT_FILENO);
  close(file);
  const struct stat before = [&] {
    struct stat info {};
    stat(Path("all.txt").c_str(), &info);
    return info;
  }();
  ASSERT_EQ(6, write(STDOUT_FILENO, "table\n", 6));
  std::string failure;
  for (const std::string& name : {std::string("/dev/stdout"), Path("all.txt")}) {
    try {
      OutputSet outputs;
      outputs.Add(name, "summary\n");
      outputs.Commit();
    } catch (const OutputError& error) {
      failure = error.what();
    }
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ("", failure);
  EXPECT_EQ("table\nsummary\nsummary\n", directory_.Read("all.txt"));
  struct stat after {};
  stat(Path("all.txt").c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

}  // namespace
}  // namespace vardel::cli
