// vardel-run as a user meets it: its command line, its messages and exit
// statuses, and what it writes or leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// The example event, with its records, in a directory of its own.
class VardelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"station-a.dat", "station-b.dat", "recorded-run.toml"}) {
      fs::copy_file(kExamples / name, directory_.path() / name);
    }
  }

  PipedResult Run(const std::vector<std::string>& arguments) {
    return RunVardelRun(arguments, directory_.path());
  }
  std::string Event() const { return directory_.Read("recorded-run.toml"); }
  void WriteEvent(const std::string& text) const { directory_.Write("event.toml", text); }
  void Write(const std::string& name, const std::string& text) const {
    directory_.Write(name, text);
  }
  // The files of the directory, but the example's three.
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "station-a.dat" && name != "station-b.dat" && name != "recorded-run.toml" &&
          name != "event.toml" && name != "out") {
        names.push_back(name);
      }
    }
    return names;
  }
  const fs::path& path() const { return directory_.path(); }

 private:
  TempDirectory directory_;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  return text.replace(at, from.size(), to);
}

TEST_F(VardelRunTest, CommandLineFollowsGnuConventions) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  };
  const Case cases[] = {
      {{"--frobnicate", "e.toml"},
       2,
       "vardel-run: unrecognized option '--frobnicate'\n"
       "Try 'vardel-run --help' for more information.\n"},
      {{}, 2, "vardel-run: no event file given\nTry 'vardel-run --help' for more information.\n"},
      {{"a.toml", "b.toml"},
       2,
       "vardel-run: extra operand 'b.toml'\nTry 'vardel-run --help' for more information.\n"},
      {{"-j", "0", "a.toml"},
       2,
       "vardel-run: invalid number of jobs: '0' (a whole number from 1 to 1024)\n"
       "Try 'vardel-run --help' for more information.\n"},
      {{"-o", "no-such-dir", "recorded-run.toml"},
       2,
       "vardel-run: no-such-dir: No such file or directory\n"
       "Try 'vardel-run --help' for more information.\n"},
      {{"missing.toml"},
       2,
       "vardel-run: missing.toml: cannot be read: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const PipedResult run = Run(c.arguments);
    EXPECT_EQ(c.status, run.status) << c.errors;
    EXPECT_EQ(c.errors, run.errors);
    EXPECT_EQ("", run.output);
  }
  const PipedResult help = Run({"--he"});
  EXPECT_EQ(0, help.status);
  EXPECT_TRUE(help.output.starts_with("Usage: vardel-run [OPTION]... EVENT\n")) << help.output;
  const PipedResult version = Run({"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_TRUE(version.output.starts_with("vardel-run ")) << version.output;
  EXPECT_TRUE(Written().empty());
}

TEST_F(VardelRunTest, WritesEachFileAndSaysSoFromTheOutputDirectory) {
  fs::create_directories(path() / "out");
  const PipedResult run = Run({"-o", "out", "--summary", "out/summary.json", "recorded-run.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("", run.errors);
  EXPECT_NE(std::string::npos, run.output.find("  6.70     3.12      1.93      720.8  18.26"))
      << run.output;
  EXPECT_TRUE(run.output.ends_with(
      "out/corrected-a.dat: the station-A record, times from the inception (40 lines)\n"
      "out/hydrograph-a.dat: the hydrograph at station A, 120 points\n"
      "out/hydrograph-b.dat: the hydrograph at station B, 120 points\n"
      "out/corrected-b.dat: the station-B record, times from the inception (34 lines)\n"
      "out/summary.json: the summary (JSON)\n"))
      << run.output;
  const std::string summary = ReadFile(path() / "out/summary.json");
  EXPECT_NE(std::string::npos, summary.find("\"K\": {\"value\": 0.5818886, \"unit\": \"1\"}"))
      << summary;
  EXPECT_NE(std::string::npos, summary.find("\"passes\": 6,")) << summary;
  EXPECT_TRUE(Written().empty());  // nothing beside the output directory

  // --quiet: the same files, nothing on standard output.
  fs::remove_all(path() / "out");
  fs::create_directories(path() / "out");
  const PipedResult quiet = Run({"-q", "-o", "out", "recorded-run.toml"});
  EXPECT_EQ(0, quiet.status);
  EXPECT_EQ("", quiet.output);
  EXPECT_EQ(120u * 20, ReadFile(path() / "out/hydrograph-b.dat").size());
}

// A bad event file: its message, exit status 2, and nothing written.
TEST_F(VardelRunTest, BadEventWritesNothing) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {Replaced(Event(), "peak_height = 3.12", "peak_hight = 3.12"),
       "vardel-run: event.toml:12:1: unknown key 'peak_hight' in [stations.a]; did you mean "
       "'peak_height'?\n"},
      {Replaced(Event(), "points = 120", "points = 151"),
       "vardel-run: event.toml:23:10: points in [[hydrograph]] must be from 1 to 150, not 151 (the "
       "dialogue's files hold 150; csv alone takes up to 32765)\n"},
      {Replaced(Event(), "slope = 0.2 ", "slope = 0.2 0.2"),
       "vardel-run: event.toml:4:13: not valid TOML: Error while parsing key-value pair: expected "
       "a comment or whitespace, saw '0'\n"},
      {Replaced(Event(), "distance = 450", "distance = \"450\""),
       "vardel-run: event.toml:7:12: distance in [stations] must be a number, not a string\n"},
      {Replaced(Event(), "mean_velocity = 6.7", ""),
       "vardel-run: event.toml:6:1: missing key 'mean_velocity' in [stations] (U (m/s) of the "
       "peak between the stations)\n"},
      {Replaced(Event(), "attempt_k = 0.5", "attempt_k = -0.5"),
       "vardel-run: event.toml:9:13: attempt_k in [stations] must be above 0, not -0.5\n"},
      {ReadFile(kExamples / "own-run.toml") + "[[hydrograph]]\nat = \"b\"\npoints = 3\n",
       "vardel-run: event.toml:22:6: at = \"b\" needs a recorded event ([stations]); the "
       "hydrographs of an own-parameter event take 'distance'\n"},
  };
  for (const auto& c : cases) {
    WriteEvent(c.text);
    const PipedResult run = Run({"event.toml"});
    EXPECT_EQ(2, run.status);
    EXPECT_EQ(c.message, run.errors);
    EXPECT_EQ("", run.output);
    EXPECT_TRUE(Written().empty());
  }
}

// The model cannot complete the run: the cause, exit status 1, and none of
// the files it could have written.
TEST_F(VardelRunTest, ModelFailureWritesNothing) {
  WriteEvent(Replaced(Event(), "peak_height = 1.93", "peak_height = 3.5"));
  PipedResult run = Run({"event.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: event.toml: the two-station derivation failed: square root of a negative "
      "number in H; with 0 < K < 1 the peak_height of station B (3.5 m) must be below that of "
      "station A (3.12 m)\n",
      run.errors);
  EXPECT_TRUE(Written().empty());

  Write("station-b.dat", "0,1\r\n5,1e39\r\n");
  run = Run({"recorded-run.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: recorded-run.toml: station-b.dat: pair 2, its height (byte 7): a number "
      "too large for a single\n",
      run.errors);
  EXPECT_TRUE(Written().empty());
}

// Runs on different events in one directory at the same time: each its own
// temporary files, each its outputs.
TEST_F(VardelRunTest, RunsSideBySideInOneDirectoryDoNotDisturbEachOther) {
  std::vector<std::unique_ptr<PipedProcess>> runs;
  for (int i = 0; i < 4; ++i) {
    std::string event = Event();
    for (const char* name : {"corrected-a", "corrected-b", "hydrograph-a", "hydrograph-b"}) {
      event = Replaced(event, std::string(name) + ".dat",
                       std::string(name) + "-" + std::to_string(i) + ".dat");
    }
    Write("event-" + std::to_string(i) + ".toml", event);
    runs.push_back(std::make_unique<PipedProcess>(
        path(), Environment{}, Command{kRunBinary, "-q", "event-" + std::to_string(i) + ".toml"}));
  }
  for (std::unique_ptr<PipedProcess>& run : runs) EXPECT_EQ(0, run->Finish().status);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(120u * 20, ReadFile(path() / ("hydrograph-b-" + std::to_string(i) + ".dat")).size());
  }
  EXPECT_EQ(4u * 4 + 4, Written().size());  // the outputs and the events, nothing else
}

TEST_F(VardelRunTest, OutputsThatExistAreRefusedUnlessForcedAndInputsAlways) {
  for (const char* name : {"corrected-a.dat", "hydrograph-b.dat"}) Write(name, "old\r\n");
  PipedResult run = Run({"recorded-run.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: recorded-run.toml: outputs exist already (--force replaces them): "
      "corrected-a.dat, hydrograph-b.dat\n",
      run.errors);
  EXPECT_EQ("old\r\n", ReadFile(path() / "corrected-a.dat"));
  EXPECT_EQ(2u, Written().size());

  run = Run({"--force", "-q", "recorded-run.toml"});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(40u * 20, ReadFile(path() / "corrected-a.dat").size());

  // The record itself, by another name: refused even with --force.
  const std::string record = ReadFile(path() / "station-a.dat");
  fs::create_symlink("station-a.dat", path() / "link.dat");
  WriteEvent(Replaced(Event(), "corrected = \"corrected-b.dat\"", "corrected = \"link.dat\""));
  run = Run({"--force", "event.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("vardel-run: event.toml: link.dat: is an input of this run; not overwritten\n",
            run.errors);
  EXPECT_EQ(record, ReadFile(path() / "station-a.dat"));
}

// What no --force could replace is refused for what it is, --force or not.
TEST_F(VardelRunTest, OutputsThatCanBeNoOutputNameTheirCause) {
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {"/",
       "vardel-run: event.toml: /: is a directory's name, no file's: give the output a "
       "file's name\n"},
      {".",
       "vardel-run: event.toml: .: is a directory's name, no file's: give the output a "
       "file's name\n"},
      {"event.toml",
       "vardel-run: event.toml: event.toml: is an input of this run; not "
       "overwritten\n"},
  };
  for (const auto& c : cases) {
    WriteEvent(Replaced(Event(), "file = \"hydrograph-b.dat\"", "file = \"" + c.file + "\""));
    for (const bool force : {false, true}) {
      const PipedResult run = force ? Run({"-f", "event.toml"}) : Run({"event.toml"});
      EXPECT_EQ(1, run.status) << c.file;
      EXPECT_EQ(c.message, run.errors) << c.file;
      EXPECT_TRUE(Written().empty()) << c.file;
    }
  }
}

}  // namespace
}  // namespace vardel::testing
