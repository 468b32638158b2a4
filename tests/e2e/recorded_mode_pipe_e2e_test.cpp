// The recorded mode's ways out, driven through pipes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

// Title, warning, menu 1 and the station data; `attemptK` replaces 0.6.
std::vector<std::string> StationAnswers(const char* h2 = "2") {
  std::vector<std::string> answers = {"", "", "1"};
  for (const char* value : kStationData) answers.push_back(value);
  answers[6] = h2;
  return answers;
}

std::vector<std::string> Then(std::vector<std::string> answers,
                              std::initializer_list<std::string> more) {
  answers.insert(answers.end(), more);
  return answers;
}

TEST(RecordedModePipeTest, MissingStationAInputIsUntrappedAndLeavesTheOutputCreated) {
  TempDirectory directory;
  PipedResult run =
      RunPiped(Lines(Then(StationAnswers(), {"", "missing.dat", "outa.txt"})), directory.path());
  EXPECT_EQ(255, run.status);
  EXPECT_TRUE(std::regex_search(
      run.output, std::regex("\nFile not found in line No line number in module Vardel   at "
                             "address [0-9A-F]{4}:[0-9A-F]{4}\n$")))
      << run.output;
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "outa.txt"));
  EXPECT_EQ("", directory.Read("outa.txt"));
}

TEST(RecordedModePipeTest, MoreThan100PairsGiveTheFatalReport) {
  TempDirectory directory;
  directory.Write("big.dat", StationARecord(101));
  PipedResult run =
      RunPiped(Lines(Then(StationAnswers(), {"", "big.dat", "outa.txt"})), directory.path());
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(run.output.ends_with(
      "ERROR DETECTED.   9 \nLINE DETECTED.   0 \nDebug and restart program.\n"))
      << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("Hit any key"));
}

TEST(RecordedModePipeTest, EqualPeakHeightsDivideByZero) {
  TempDirectory directory;
  PipedResult run = RunPiped(Lines(StationAnswers("3")), directory.path());
  EXPECT_EQ(255, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("\nDivision by zero in line No line number in module Vardel   at"));
}

TEST(RecordedModePipeTest, TerminationWhileAFileIsOpenWritesItsLines) {
  TempDirectory directory;
  directory.Write("sta.dat", StationARecord());
  PipedProcess process(directory.path());
  process.Write(Lines(Then(StationAnswers(), {"", "sta.dat", "outa.txt"})));
  // The results screen waits for its key with the corrected file still open
  // and its lines still in the channel's buffer.
  ASSERT_TRUE(process.WaitForOutput("else press any key."));
  EXPECT_EQ("", directory.Read("outa.txt"));
  process.Signal(SIGTERM);
  PipedResult run = process.Finish();
  EXPECT_EQ(128 + SIGTERM, run.status);
  std::string corrected = directory.Read("outa.txt");
  EXPECT_EQ(12 * 20u, corrected.size());
  EXPECT_TRUE(corrected.starts_with("  236.")) << corrected;
}

TEST(RecordedModePipeTest, BreakWhileAFileIsOpenWritesItsLines) {
  TempDirectory directory;
  directory.Write("sta.dat", StationARecord());
  PipedProcess process(directory.path());
  process.Write(Lines(Then(StationAnswers(), {"", "sta.dat", "outa.txt"})));
  ASSERT_TRUE(process.WaitForOutput("else press any key."));
  process.Signal(SIGINT);
  PipedResult run = process.Finish();
  EXPECT_EQ(0, run.status);
  EXPECT_TRUE(run.output.ends_with("*Break*\n")) << run.output;
  EXPECT_EQ(12 * 20u, directory.Read("outa.txt").size());
}

// Corrected lines appended to a file that cannot take them (here a full
// device) are still in the channel's buffer when the run is broken off: the
// loss is told on standard error, and the status is not that of success.
TEST(RecordedModePipeTest, DataThatCannotReachItsFileAtTheEndIsToldOf) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    int signal;
    int status;
  };
  for (Case c : {Case{SIGINT, 1}, Case{SIGTERM, 128 + SIGTERM}}) {
    SCOPED_TRACE(c.signal);
    TempDirectory directory;
    directory.Write("sta.dat", StationARecord());
    std::filesystem::create_symlink("/dev/full", directory.path() / "outa.txt");
    PipedProcess process(directory.path());
    process.Write(Lines(Then(StationAnswers(), {"", "sta.dat", "outa.txt", "A"})));
    ASSERT_TRUE(process.WaitForOutput("else press any key."));
    process.Signal(c.signal);
    PipedResult run = process.Finish();
    EXPECT_EQ(c.status, run.status);
    EXPECT_NE(std::string::npos,
              run.errors.find("vardel: " + (directory.path() / "outa.txt").string() +
                              ": not all data could be written: Disk full\n"))
        << run.errors;
  }
}

// Without VARDEL_PRINTER, Y at the printer question prints through the
// spooler on PATH: the same bytes as a file standing for the printer gets,
// and nothing of the spooler's own talk in the transcript.
TEST(RecordedModePipeTest, TheSpoolerOnPathPrintsWhatAPrinterFileGets) {
  const std::filesystem::path examples = std::filesystem::path(VARDEL_SOURCE_DIR) / "examples";
  std::string answers = ReadFile(examples / "recorded-run.answers");
  // The 13th answer is the printer question's.
  std::size_t at = 0;
  for (int line = 1; line < 13; ++line) at = answers.find('\n', at) + 1;
  ASSERT_EQ("n\n", answers.substr(at, 2));
  answers.replace(at, 1, "y");

  TempDirectory spooler;
  spooler.Write("lp",
                "#!/bin/sh\necho 'request id is desk-1 (1 file(s))'\ncat > \"${0%/*}/job\"\n");
  std::filesystem::permissions(spooler.path() / "lp", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  TempDirectory spooled, filed;
  for (const TempDirectory* run : {&spooled, &filed}) {
    for (const char* name : {"station-a.dat", "station-b.dat"}) {
      std::filesystem::copy(examples / name, run->path() / name);
    }
  }
  const PipedResult viaSpooler =
      RunPiped(answers, spooled.path(),
               {{"PATH", spooler.path().string() + ":" + (path ? path : "/usr/bin:/bin")}});
  const PipedResult viaFile =
      RunPiped(answers, filed.path(), {{"VARDEL_PRINTER", (filed.path() / "printed").string()}});
  EXPECT_EQ(0, viaSpooler.status) << viaSpooler.errors;
  EXPECT_EQ(0, viaFile.status) << viaFile.errors;
  EXPECT_NE("", spooler.Read("job"));
  EXPECT_EQ(filed.Read("printed"), spooler.Read("job"));
  // The transcripts differ only in the working directory they name.
  EXPECT_EQ(std::regex_replace(viaFile.output, std::regex(filed.path().string()), "DIR"),
            std::regex_replace(viaSpooler.output, std::regex(spooled.path().string()), "DIR"));
}

// A spooler that never ends (and ignores SIGTERM) does not hold the run: a
// break while the program waits for it cancels the job, and the run ends as
// a break ends it.
TEST(RecordedModePipeTest, BreakWhileTheSpoolerHangsEndsTheRun) {
  TempDirectory spooler;
  spooler.Write("lp", "#!/bin/sh\ntouch \"${0%/*}/started\"\ntrap '' TERM\nexec sleep 60\n");
  std::filesystem::permissions(spooler.path() / "lp", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  TempDirectory directory;
  directory.Write("sta.dat", StationARecord());
  PipedProcess process(directory.path(),
                       {{"PATH", spooler.path().string() + ":" + (path ? path : "/usr/bin:/bin")}});
  process.Write(Lines(Then(StationAnswers(), {"", "sta.dat", "outa.txt", "y"})));
  // Bounds far above what an idle machine takes, far below the spooler's
  // 60 s: a loaded machine (the tests run side by side) must not fail it.
  for (int tries = 0; tries < 3000 && !spooler.Exists("started"); ++tries) usleep(10000);
  ASSERT_TRUE(spooler.Exists("started"));
  const auto signalled = std::chrono::steady_clock::now();
  process.Signal(SIGINT);
  PipedResult run = process.Finish(std::chrono::seconds(30));
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(20));
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_TRUE(run.output.ends_with("*Break*\n")) << run.output;
}

}  // namespace
}  // namespace vardel::testing
