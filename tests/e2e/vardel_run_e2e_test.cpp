// vardel-run as a user meets it: its command line, its messages and exit
// statuses, and what it writes or leaves alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/piped_run.h"
#include "support/process_probe.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

// Runs vardel-run as a child process and checks its exit status, both output streams and the files
// it leaves behind. The fixture gives a test its own temporary directory holding the example event
// and its two records. A test takes the event text, alters one detail through Replaced, stores the
// result and starts the program in that directory, so the names in arguments and messages stay
// relative. Written then lists what has appeared. The expected statuses are 2 for a bad command
// line or event file and 1 for a run that is refused or cannot be completed.
const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// The example event, with its records, in a directory of its own.
class VardelRunTest : public ::testing::Test {
 protected:
  // The tests write beside these files and one replaces station-b.dat, so they work on copies and
  // the source tree stays as it is. copy_file throws when an example is missing, which fails the
  // test before its body runs.
  void SetUp() override {
    for (const char* name : {"station-a.dat", "station-b.dat", "recorded-run.toml"}) {
      fs::copy_file(kExamples / name, directory_.path() / name);
    }
  }

  PipedResult Run(const std::vector<std::string>& arguments) {
    return RunVardelRun(arguments, directory_.path());
  }
  // The starting text for Replaced; the copy on disk keeps its content, so recorded-run.toml can
  // still be run as the good event.
  std::string Event() const { return directory_.Read("recorded-run.toml"); }
  // The name is fixed because the expected messages quote it and Written leaves it out.
  void WriteEvent(const std::string& text) const { directory_.Write("event.toml", text); }
  void Write(const std::string& name, const std::string& text) const {
    directory_.Write(name, text);
  }
  // The files of the directory, but the example's three.
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_.path())) {
      const std::string name = entry.path().filename().string();
      // The edited event and the output directory are skipped too, so an empty result means the
      // program wrote nothing beside them. The iterator does not descend, so files inside out are
      // not seen, and its order is unspecified: callers rely on the number of names, not on their
      // order.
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

// Changes the first match in its own copy of the text. This is why callers include the value, as
// in "peak_height = 3.12": the key alone occurs for both stations.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // When the text is absent this names it, and replace then throws std::out_of_range, so a test
  // cannot go on with an unaltered event.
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
      {{"-o", "station-a.dat/out", "recorded-run.toml"},
       2,
       "vardel-run: station-a.dat/out: cannot be made: Not a directory\n"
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
  // Standard error holds warnings alone (the model's travel time against D / U).
  EXPECT_EQ("", NotWarnings(run.errors));
  // The results with every digit and their units, never the screen's "%" mark.
  std::string words;  // the output with each run of blanks one blank
  for (char c : run.output) {
    if (c != ' ' || words.empty() || words.back() != ' ') words += c;
  }
  for (const char* row : {"\nx distance of station A below the inception 720.7603 m\n",
                          "\nK exponent of the velocity law 0.5818886 1\n",
                          "\nC flow coefficient 8.739538 m^(1-K)/s\n"}) {
    EXPECT_NE(std::string::npos, words.find(row)) << row << run.output;
  }
  EXPECT_EQ(std::string::npos, run.output.find("  6.70     3.12      1.93      720.8  18.26"));
  EXPECT_EQ(std::string::npos, run.output.find('%')) << run.output;
  EXPECT_TRUE(run.output.ends_with(
      "out/corrected-a.dat: the station-A record, times from the inception (40 lines)\n"
      "out/hydrograph-a.dat: the hydrograph at station A, 120 points\n"
      "out/hydrograph-b.dat: the hydrograph at station B, 120 points\n"
      "out/corrected-b.dat: the station-B record, times from the inception (34 lines)\n"
      "out/summary.json: the summary (JSON)\n"))
      << run.output;
  const std::optional<JsonValue> summary = ReadJson(ReadFile(path() / "out/summary.json"));
  ASSERT_TRUE(summary) << ReadFile(path() / "out/summary.json");
  EXPECT_EQ("0.5818886", summary->At({"K", "value"})->text);
  EXPECT_EQ("1", summary->At({"K", "unit"})->text);
  EXPECT_EQ("6", summary->At({"calibration", "passes"})->text);
  EXPECT_TRUE(Written().empty());  // nothing beside the output directory

  // --screen-table: the table of the dialogue's results screen instead.
  fs::remove_all(path() / "out");
  fs::create_directories(path() / "out");
  const PipedResult screen = Run({"--screen-table", "-o", "out", "recorded-run.toml"});
  EXPECT_EQ(0, screen.status) << screen.errors;
  EXPECT_NE(std::string::npos, screen.output.find("  6.70     3.12      1.93      720.8  18.26"))
      << screen.output;
  // A missing output directory is made, with the folders above it; one
  // that the run leaves empty goes again.
  EXPECT_EQ(0, Run({"-q", "-o", "new/deeper", "recorded-run.toml"}).status);
  EXPECT_EQ(120u * 20, ReadFile(path() / "new/deeper/hydrograph-b.dat").size());
  WriteEvent(Event() + "\n[[hydrograph]]\ndistance = 50\npoints = 3\n");  // inside the mass
  EXPECT_EQ(2, Run({"-q", "-o", "empty/deeper", "event.toml"}).status);
  EXPECT_FALSE(fs::exists(path() / "empty"));
  fs::remove_all(path() / "new");
  // An event's name with control characters and DEL stays JSON text that
  // reads back as the name.
  const std::string odd = "odd\x01\x1f\x7f\"\\name.toml";
  fs::copy_file(path() / "recorded-run.toml", path() / odd);
  fs::remove_all(path() / "out");
  fs::create_directories(path() / "out");
  ASSERT_EQ(0, Run({"-q", "-o", "out", "--summary", "out/odd.json", odd}).status);
  const std::optional<JsonValue> oddSummary = ReadJson(ReadFile(path() / "out/odd.json"));
  ASSERT_TRUE(oddSummary) << ReadFile(path() / "out/odd.json");
  EXPECT_EQ(odd, oddSummary->Find("event")->text);
  fs::remove(path() / odd);

  // --quiet: the same files, nothing on standard output.
  fs::remove_all(path() / "out");
  fs::create_directories(path() / "out");
  const PipedResult quiet = Run({"-q", "-o", "out", "recorded-run.toml"});
  EXPECT_EQ(0, quiet.status);
  EXPECT_EQ("", quiet.output);
  EXPECT_EQ(120u * 20, ReadFile(path() / "out/hydrograph-b.dat").size());
}

// K by another objective than the calibration: every output that can hold
// a note says so, and the files are that K's.
TEST_F(VardelRunTest, AnotherObjectiveSaysSoAndObjectivesAreComparedInATable) {
  WriteEvent("results = \"results.txt\"\n" +
             Replaced(Event(), "attempt_k = 0.5", "attempt_k = 0.5\nobjective = \"rmse_a\""));
  const PipedResult run = Run({"--summary", "summary.json", "event.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string note =
      "K = 0.5492 is where the RMSE against station A's record is least for K from 0.2\nto 1.5 "
      "(objective = \"rmse_a\"), not the log-log calibration's K\n";
  const std::size_t kRow = run.output.find("K      exponent of the velocity law   ");
  ASSERT_NE(std::string::npos, kRow) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("0.5491821", kRow)) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(note, kRow)) << run.output;
  EXPECT_NE(std::string::npos, ReadFile(path() / "results.txt").find("\"rmse_a\"")) << "results";
  EXPECT_NE(std::string::npos, ReadFile(path() / "summary.json").find("\"objective\": \"rmse_a\""));
  // The corrected record is shifted by that K's t, not by the calibration's.
  EXPECT_TRUE(ReadFile(path() / "corrected-a.dat").starts_with("   60.374")) << "corrected-a.dat";

  WriteEvent(Replaced(Event(), "attempt_k = 0.5",
                      "attempt_k = 0.5\nobjectives = [\"loglog\", \"rmse_a\", \"kge_a\"]"));
  const PipedResult table = Run({"--force", "--summary", "summary.json", "event.toml"});
  ASSERT_EQ(0, table.status) << table.errors;
  EXPECT_NE(std::string::npos,
            ReadFile(path() / "summary.json")
                .find("\"objectives\": [\n    {\n      \"objective\": \"loglog\","));
  EXPECT_NE(std::string::npos,
            table.output.find("objective       K  H (m)      C  RMSE A (m)\n"
                              "loglog     0.5819  18.26  8.740     0.04603\n"
                              "rmse_a     0.5492  17.92  9.008     0.02986\n"
                              "kge_a      0.5512  17.94  8.991     0.02994\n\n"
                              "objective   NSE B   KGE B  peak B (%)  peak time B (s)\n"
                              "loglog     0.9739  0.9134           0            2.105\n"))
      << table.output;
  // The files of a comparison are the first objective's: here the dialogue's.
  EXPECT_TRUE(ReadFile(path() / "corrected-a.dat").starts_with("   58.825")) << "corrected-a.dat";
}

TEST_F(VardelRunTest, IdentifiabilityWritesItsTableAndFigureAndNamesTheMinima) {
  WriteEvent(Event() +
             "\n[identifiability]\nfrom = 0.5\nto = 0.7\nsteps = 20\ntable = \"k.tsv\"\n"
             "svg = \"k.svg\"\n");
  const PipedResult run = Run({"--summary", "summary.json", "event.toml"});
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_NE(std::string::npos,
            ReadFile(path() / "summary.json").find("\"loglog_fixed_points\": ["));
  EXPECT_NE(std::string::npos,
            run.output.find("  a fixed point of the log-log map K -> next K at K = 0.5819"))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find("  RMSE at station B                    0.5348\n"))
      << run.output;
  EXPECT_TRUE(
      run.output.ends_with("k.tsv: the misfits of 21 values of K\n"
                           "k.svg: the misfits against K (SVG)\n"
                           "summary.json: the summary (JSON)\n"))
      << run.output;
  const std::string table = ReadFile(path() / "k.tsv");
  EXPECT_EQ(22, std::count(table.begin(), table.end(), '\n'));  // the header and 21 rows
  EXPECT_TRUE(ReadFile(path() / "k.svg").starts_with("<?xml"));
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
      {Replaced(Event(), "peak_height = 1.93", "peak_height = 3.5"),
       "vardel-run: event.toml:17:15: peak_height in [stations.b] (3.5 m) is not below that of "
       "station A (3.12 m): the model's peak falls as it travels, and the two-station "
       "derivation has no solution\n"},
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
  Write("station-b.dat", "0,1\r\n5,1e39\r\n");
  const PipedResult run = Run({"recorded-run.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: recorded-run.toml: station-b.dat: pair 2, its height (byte 7): a number "
      "too large for a single\n",
      run.errors);
  EXPECT_TRUE(Written().empty());
}

// A record that is no station file of the disk (a device, a FIFO, a file
// far larger than 100 pairs) is refused before it is read.
TEST_F(VardelRunTest, ARecordThatIsNoRegularFileIsRefused) {
  fs::create_symlink("/dev/zero", path() / "zero.dat");
  ASSERT_EQ(0, mkfifo((path() / "pipe.dat").c_str(), 0600));
  fs::resize_file(path() / "station-b.dat", 17 << 20);
  const struct {
    std::string record;
    std::string why;
  } cases[] = {
      {"zero.dat", "not a regular file: a record is a station file"},
      {"pipe.dat", "not a regular file: a record is a station file"},
      {"station-b.dat", "larger than 16 MiB: no station file (a record holds at most 100 pairs)"},
  };
  for (const auto& c : cases) {
    WriteEvent(Replaced(Event(), "record = \"station-b.dat\"", "record = \"" + c.record + "\""));
    const PipedResult run = Run({"event.toml"});
    EXPECT_EQ(1, run.status) << c.record;
    EXPECT_EQ("vardel-run: event.toml: " + c.record + ": " + c.why + "\n", run.errors);
  }
}

// Runs on different events in one directory at the same time: each its own
// temporary files, each its outputs.
TEST_F(VardelRunTest, RunsSideBySideInOneDirectoryDoNotDisturbEachOther) {
  // Holding pointers lets the vector grow without moving a process object.
  std::vector<std::unique_ptr<PipedProcess>> runs;
  for (int i = 0; i < 4; ++i) {
    std::string event = Event();
    for (const char* name : {"corrected-a", "corrected-b", "hydrograph-a", "hydrograph-b"}) {
      // Turns corrected-a.dat into corrected-a-2.dat for run 2. With the names unchanged the four
      // runs would compete for the same outputs; the two records stay shared, as they are just
      // read.
      event = Replaced(event, std::string(name) + ".dat",
                       std::string(name) + "-" + std::to_string(i) + ".dat");
    }
    Write("event-" + std::to_string(i) + ".toml", event);
    runs.push_back(std::make_unique<PipedProcess>(
        path(), Environment{}, Command{kRunBinary, "-q", "event-" + std::to_string(i) + ".toml"}));
  }
  // The waiting starts after the last process has been created, so the runs can overlap. An
  // expectation, unlike an assertion, lets the loop go on and finish the other processes after one
  // has failed.
  for (std::unique_ptr<PipedProcess>& run : runs) EXPECT_EQ(0, run->Finish().status);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(120u * 20, ReadFile(path() / ("hydrograph-b-" + std::to_string(i) + ".dat")).size());
  }
  // Four runs with four outputs make 16, and the four numbered event files, which Written does not
  // skip, make 20. A temporary file left behind would raise the count.
  EXPECT_EQ(4u * 4 + 4, Written().size());  // the outputs and the events, nothing else
}

TEST_F(VardelRunTest, OutputsThatExistAreRefusedUnlessForcedAndInputsAlways) {
  for (const char* name : {"corrected-a.dat", "hydrograph-b.dat"}) Write(name, "old\r\n");
  PipedResult run = Run({"recorded-run.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: recorded-run.toml: corrected-a.dat, hydrograph-b.dat exist: give --force to "
      "replace\n",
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

// Two runs of different events writing the same names at the same time. The
// folder must hold one run's set: without --force the run that comes second
// fails and leaves nothing of its own, with --force both succeed and the
// later set is whole.
class ConcurrentRunsTest : public VardelRunTest {
 protected:
  static constexpr const char* kOutputs[] = {"corrected-a.dat", "hydrograph-a.dat",
                                             "hydrograph-b.dat", "corrected-b.dat"};

  void SetUp() override {
    VardelRunTest::SetUp();
    Write("b.toml",
          Replaced(Replaced(Event(), "mean_velocity = 6.7", "mean_velocity = 6.8"),
                   "points = 120\nfile = \"hydrograph-b", "points = 90\nfile = \"hydrograph-b"));
    for (const char* event : {"recorded-run.toml", "b.toml"}) {
      const fs::path reference = path() / (std::string("ref-") + event);
      fs::create_directory(reference);
      ASSERT_EQ(0, Run({"-q", "-o", reference.string(), event}).status);
      std::vector<std::string> contents;
      for (const char* name : kOutputs) contents.push_back(ReadFile(reference / name));
      references_.push_back(contents);
    }
    ASSERT_NE(references_[0], references_[1]);
  }

  // Which run's files out/ holds: 0 or 1, or -1 for a mixture.
  int Holder() const {
    std::vector<std::string> contents;
    for (const char* name : kOutputs) contents.push_back(ReadFile(path() / "out" / name));
    for (int run = 0; run < 2; ++run) {
      if (contents == references_[run]) return run;
    }
    return -1;
  }

  std::vector<std::vector<std::string>> references_;
};

TEST_F(ConcurrentRunsTest, WithoutForceTheSecondFailsAndTakesNothing) {
  for (int pair = 0; pair < 20; ++pair) {
    fs::remove_all(path() / "out");
    fs::create_directory(path() / "out");
    PipedProcess a(path(), {}, {kRunBinary, "-q", "-o", "out", "recorded-run.toml"});
    PipedProcess b(path(), {}, {kRunBinary, "-q", "-o", "out", "b.toml"});
    const PipedResult first = a.Finish();
    const PipedResult second = b.Finish();
    ASSERT_EQ(1, (first.status == 0) + (second.status == 0))
        << "pair " << pair << ": " << first.errors << second.errors;
    const int winner = first.status == 0 ? 0 : 1;
    ASSERT_EQ(winner, Holder()) << "pair " << pair;
    EXPECT_EQ(1, (winner == 0 ? second : first).status);
    EXPECT_EQ(4, std::distance(fs::directory_iterator(path() / "out"), fs::directory_iterator()));
  }
}

TEST_F(ConcurrentRunsTest, WithForceTheFolderHoldsOneRunsSet) {
  fs::create_directory(path() / "out");
  for (int pair = 0; pair < 20; ++pair) {
    PipedProcess a(path(), {}, {kRunBinary, "-q", "-f", "-o", "out", "recorded-run.toml"});
    PipedProcess b(path(), {}, {kRunBinary, "-q", "-f", "-o", "out", "b.toml"});
    ASSERT_EQ(0, a.Finish().status);
    ASSERT_EQ(0, b.Finish().status);
    ASSERT_NE(-1, Holder()) << "pair " << pair;
    EXPECT_EQ(4, std::distance(fs::directory_iterator(path() / "out"), fs::directory_iterator()));
  }
}

// A target that is no regular file and cannot be written fails the run
// before any other output is replaced.
TEST_F(VardelRunTest, AnUnwritableDeviceChangesNoOtherOutput) {
  ASSERT_EQ(0, Run({"-q", "recorded-run.toml"}).status);
  for (const char* name : {"corrected-a.dat", "hydrograph-a.dat", "corrected-b.dat"}) {
    Write(name, "old\r\n");
  }
  fs::remove(path() / "hydrograph-b.dat");
  fs::create_symlink("/dev/full", path() / "hydrograph-b.dat");
  const PipedResult run = Run({"-f", "-q", "recorded-run.toml"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "vardel-run: recorded-run.toml: hydrograph-b.dat: cannot write: No space left on "
      "device\n",
      NotWarnings(run.errors));
  for (const char* name : {"corrected-a.dat", "hydrograph-a.dat", "corrected-b.dat"}) {
    EXPECT_EQ("old\r\n", ReadFile(path() / name)) << name;
  }
  EXPECT_EQ(4u, Written().size());
}

// An output that is standard output's own file is written into it, after
// what the run printed there before.
TEST_F(VardelRunTest, StandardOutputAsAnOutputKeepsWhatWasPrinted) {
  const PipedResult shell =
      RunPiped("", path(), {},
               {"/bin/sh", "-c",
                std::string(kRunBinary) + " -f --summary /dev/stdout recorded-run.toml > all.txt"});
  ASSERT_EQ(0, shell.status) << shell.errors;
  const std::string all = ReadFile(path() / "all.txt");
  EXPECT_NE(std::string::npos, all.find("exponent of the velocity law")) << all;
  EXPECT_NE(std::string::npos, all.find("\"passes\": 6,")) << all;
}

// A signal while the run waits for a FIFO's reader ends it by that signal.
TEST_F(VardelRunTest, ASignalWhileAFifoWaitsEndsTheRunByIt) {
  for (const int signal : {SIGINT, SIGTERM}) {
    fs::remove(path() / "summary.fifo");
    ASSERT_EQ(0, mkfifo((path() / "summary.fifo").c_str(), 0600));
    PipedProcess run(path(), {},
                     {kRunBinary, "-f", "-q", "--summary", "summary.fifo", "recorded-run.toml"});
    // The outputs are in place only after the FIFO is written; wait for the
    // run to be blocked in its open.
    ASSERT_TRUE(WaitUntilBlockedIn(run.pid(), {SYS_openat, SYS_open}));
    run.Signal(signal);
    const PipedResult result = run.Finish();
    EXPECT_EQ(128 + signal, result.status) << result.errors;
    EXPECT_EQ("", NotWarnings(result.errors));
    EXPECT_FALSE(fs::exists(path() / "corrected-a.dat"));
  }
}

}  // namespace
}  // namespace vardel::testing
