// vardel-run's sweeps: rows that are single runs, bytes that do not depend on
// the threads, and an end at once at Ctrl+C with no table half written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/piped_run.h"
#include "support/process_probe.h"
#include "support/sanitized.h"
#include "support/split_text.h"
#include "support/temp_directory.h"
#include "support/tmux_session.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// The value of "name": {"value": X in a summary.
std::string SummaryValue(const std::string& summary, const std::string& name,
                         std::size_t from = 0) {
  const std::string key = "\"" + name + "\": {\"value\": ";
  const std::size_t at = summary.find(key, from);
  if (at == std::string::npos) return "(none)";
  const std::size_t start = at + key.size();
  return summary.substr(start, summary.find(',', start) - start);
}

class SweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"station-a.dat", "station-b.dat"}) {
      fs::copy_file(kExamples / name, directory_.path() / name);
    }
  }

  // The example event with `sweep` as its [sweep] table (and no files).
  void WriteSweep(const std::string& sweep) const {
    directory_.Write("sweep.toml", Base() + "[sweep]\ntable = \"sweep.tsv\"\n" + sweep);
  }
  static std::string Base(const std::string& slope = "0.2", const std::string& h2 = "1.93") {
    return "slope = " + slope +
           "\n[stations]\ndistance = 450\nmean_velocity = 6.7\nattempt_k = 0.5\n"
           "[stations.a]\npeak_height = 3.12\nrecord = \"station-a.dat\"\n"
           "[stations.b]\npeak_height = " +
           h2 +
           "\n[[hydrograph]]\nat = \"a\"\npoints = 120\n"
           "[[hydrograph]]\ndistance = 1720\npoints = 120\n";
  }
  PipedResult Run(const std::vector<std::string>& arguments) const {
    return RunVardelRun(arguments, directory_.path());
  }
  std::string Table() const { return directory_.Read("sweep.tsv"); }
  const TempDirectory& directory() const { return directory_; }

 private:
  TempDirectory directory_;
};

// Each row holds the numbers a single run of its inputs gives.
TEST_F(SweepTest, GridRowsAreSingleRunsOfTheirInputs) {
  WriteSweep("slope = [0.19, 0.21]\n\"stations.b.peak_height\" = [1.9, 1.96]\n");
  const PipedResult swept = Run({"-q", "sweep.toml"});
  ASSERT_EQ(0, swept.status) << swept.errors;
  const std::vector<std::string> rows = Split(Table(), '\n');
  ASSERT_EQ(5u, rows.size()) << Table();
  EXPECT_EQ(
      "member\tslope\tstations.b.peak_height\tK\tH_m\tx_m\tL_m\tt_s\tC\tpasses\tsettled\terror\t"
      "hp_m_at_a\tpeak_time_s_at_a\thp_m_at_1720\tpeak_time_s_at_1720",
      rows[0]);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> cells = Split(rows[i], '\t');
    ASSERT_EQ(16u, cells.size()) << rows[i];
    directory().Write("single.toml", Base(cells[1], cells[2]));
    fs::remove(directory().path() / "single.json");
    const PipedResult single = Run({"-q", "--summary", "single.json", "single.toml"});
    ASSERT_EQ(0, single.status) << single.errors;
    const std::string summary = directory().Read("single.json");
    const char* const names[] = {"K", "H", "x", "L", "t", "C"};
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(SummaryValue(summary, names[k]), cells[3 + k]) << names[k] << " " << rows[i];
    }
    EXPECT_NE(std::string::npos, summary.find("\"passes\": " + cells[9] + ","));
    EXPECT_EQ("yes", cells[10]);
    EXPECT_EQ("", cells[11]);
    const std::size_t second = summary.find("\"distance\"");
    EXPECT_EQ(SummaryValue(summary, "hp"), cells[12]);
    EXPECT_EQ(SummaryValue(summary, "peak_time"), cells[13]);
    EXPECT_EQ(SummaryValue(summary, "hp", second), cells[14]);
    EXPECT_EQ(SummaryValue(summary, "peak_time", second), cells[15]);
  }
}

// The same table on one thread and on eight; a member that fails is a row
// that says why; nothing on standard error when it is not a terminal.
TEST_F(SweepTest, TableBytesDoNotDependOnTheThreads) {
  WriteSweep(
      "method = \"lhs\"\nmembers = 300\nseed = 11\n"
      "slope = { from = 0.15, to = 0.25 }\n"
      "\"stations.b.peak_height\" = { from = 1.5, to = 3.3 }\n");
  const PipedResult one = Run({"-j", "1", "sweep.toml"});
  ASSERT_EQ(0, one.status) << one.errors;
  EXPECT_EQ("", one.errors);
  EXPECT_EQ("sweep.tsv: the sweep's table, 300 members\n", one.output);
  const std::string table = Table();
  const std::vector<std::string> rows = Split(table, '\n');
  ASSERT_EQ(301u, rows.size());
  int failed = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].starts_with(std::to_string(i) + "\t")) << rows[i];
    failed += rows[i].find("must be below that of station A") != std::string::npos;
  }
  EXPECT_GT(failed, 10);  // h2 above h1 = 3.12 m in a tenth of the range
  EXPECT_LT(failed, 60);

  fs::remove(directory().path() / "sweep.tsv");
  const PipedResult eight = Run({"--jobs=8", "-q", "sweep.toml"});
  ASSERT_EQ(0, eight.status) << eight.errors;
  EXPECT_EQ(table, Table());
}

// One at a time, on own parameters: the event itself first, then each value
// with the others at the event's; K = 1 has no peak at a distance.
TEST_F(SweepTest, OneAtATimeStartsFromTheEventItself) {
  directory().Write("own.toml", ReadFile(kExamples / "own-run.toml") +
                                    "[sweep]\ntable = \"sweep.tsv\"\nmethod = \"oat\"\n"
                                    "\"model.k\" = [0.5, 1]\nmodel.h = [17]\n");
  const PipedResult swept = Run({"-q", "own.toml"});
  ASSERT_EQ(0, swept.status) << swept.errors;
  const std::vector<std::string> rows = Split(Table(), '\n');
  ASSERT_EQ(5u, rows.size()) << Table();
  EXPECT_EQ(
      "member\tmodel.k\tmodel.h\tL_m\tuH_m_s\terror\thp_m_at_700\tpeak_time_s_at_700\t"
      "hp_m_at_1150\tpeak_time_s_at_1150",
      rows[0]);
  const char* const inputs[] = {"1\t0.6\t18\t", "2\t0.5\t18\t", "3\t1\t18\t", "4\t0.6\t17\t"};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(rows[i + 1].starts_with(inputs[i])) << rows[i + 1];
  const std::vector<std::string> failed = Split(rows[3], '\t');
  EXPECT_TRUE(failed[5].starts_with("the hydrograph at 700 m failed: ")) << rows[3];
  EXPECT_EQ("", failed[6]);
  EXPECT_EQ("90", Split(rows[1], '\t')[3]);  // L = H / S = 18 / 0.2
}

// On a terminal: the progress line while the members run, and Ctrl+C ends
// the sweep at once, by the signal, with no table and no temporary file.
TEST_F(SweepTest, CtrlCEndsASweepAtOnceWithNoTable) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  WriteSweep(
      "method = \"lhs\"\nmembers = 1000000\n"
      "slope = { from = 0.19, to = 0.21 }\n");
  TmuxSession tmux(TmuxOptions()
                       .Command(std::string(kRunBinary) + " -j 2 sweep.toml")
                       .WorkingDirectory(directory().path()));
  ASSERT_TRUE(tmux.WaitForText("of 1000000 members")) << tmux.Dump();
  tmux.Press("C-c");
  const std::optional<int> status = tmux.WaitForExit(std::chrono::seconds(5));
  ASSERT_TRUE(status.has_value()) << tmux.Dump();
  EXPECT_EQ(128 + 2, *status);
  EXPECT_FALSE(directory().Exists("sweep.tsv"));
  for (const fs::directory_entry& entry : fs::directory_iterator(directory().path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".sweep.tsv")) << entry.path();
  }
  // The progress line was taken away before the end.
  EXPECT_NE(std::string::npos, tmux.RawOutput().rfind("\r\x1b[K")) << tmux.RawOutput();
}

// Waits until the process `pid` runs the program `name` (after an exec).
bool WaitUntilNamed(pid_t pid, const std::string& name) {
  const fs::path comm = "/proc/" + std::to_string(pid) + "/comm";
  for (int tries = 0; tries < 5000; ++tries) {
    if (ReadFile(comm) == name + "\n") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Signals ignored when the sweep starts (nohup, a script's trap '') stay
// ignored: the sweep runs to its end and writes its table.
TEST_F(SweepTest, SignalsIgnoredAtTheStartStayIgnored) {
  // A second or two of members, long enough for the signals to come first.
  const int members = testing::kSanitized ? 2000 : 20000;
  WriteSweep("method = \"lhs\"\nmembers = " + std::to_string(members) +
             "\nslope = { from = 0.19, to = 0.21 }\n");
  PipedProcess run(
      directory().path(), {},
      {"/bin/sh", "-c",
       "trap '' HUP INT TERM; exec " + std::string(kRunBinary) + " -q -j 2 sweep.toml"});
  ASSERT_TRUE(WaitUntilNamed(run.pid(), "vardel-run"));  // the shell's trap is set
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) run.Signal(signal);
  const PipedResult result = run.Finish();
  EXPECT_EQ(0, result.status) << result.errors;
  EXPECT_EQ(members + 1u, Split(Table(), '\n').size());
}

// The peak resident size (KiB) of one run of vardel-run in `directory`.
long PeakKib(const fs::path& directory, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {kRunBinary};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return usage.ru_maxrss;
}

// The rows go out in the members' order as they are done: a sweep of many
// members holds no copy of its table, whatever the threads.
TEST_F(SweepTest, ATableIsNotHeldInMemory) {
  // The sanitizer keeps freed memory aside: its resident size says nothing.
  if (testing::kSanitized) GTEST_SKIP() << "no memory figures under the sanitizer";
  std::string event = Base();
  for (int i = 0; i < 100; ++i) {
    event += "[[hydrograph]]\ndistance = " + std::to_string(800 + 10 * i) + "\npoints = 1\n";
  }
  const auto write = [&](int members) {
    directory().Write("many.toml", event +
                                       "[sweep]\ntable = \"sweep.tsv\"\nmethod = \"lhs\"\n"
                                       "members = " +
                                       std::to_string(members) +
                                       "\nslope = { from = 0.19, to = 0.21 }\n");
    fs::remove(directory().path() / "sweep.tsv");
  };
  write(100);
  const long small = PeakKib(directory().path(), {"-q", "-j", "3", "many.toml"});
  write(10000);
  const long large = PeakKib(directory().path(), {"-q", "-j", "3", "many.toml"});
  const auto tableKib = static_cast<long>(fs::file_size(directory().path() / "sweep.tsv") / 1024);
  EXPECT_GT(tableKib, 15000);
  EXPECT_LT(large - small, tableKib / 8)
      << small << " KiB for 100 members, " << large << " KiB for 10000";
  const std::string table = Table();
  fs::remove(directory().path() / "sweep.tsv");
  PeakKib(directory().path(), {"-q", "-j", "1", "many.toml"});
  EXPECT_TRUE(table == Table());
}

// A sweep killed outright (SIGKILL, no handler runs) leaves no temporary:
// its rows wait in a file of no name until the table is put in place.
TEST_F(SweepTest, AKilledSweepLeavesNoTemporary) {
  WriteSweep("method = \"lhs\"\nmembers = 1000000\nslope = { from = 0.19, to = 0.21 }\n");
  PipedProcess run(directory().path(), {}, {kRunBinary, "-q", "-j", "2", "sweep.toml"});
  ASSERT_TRUE(WaitUntilRead(run.pid(), 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // rows are going out
  run.Signal(SIGKILL);
  EXPECT_EQ(128 + SIGKILL, run.Finish().status);
  for (const fs::directory_entry& entry : fs::directory_iterator(directory().path())) {
    EXPECT_FALSE(entry.path().filename().string().find("sweep.tsv") != std::string::npos)
        << entry.path();
  }
}

}  // namespace
}  // namespace vardel::testing
