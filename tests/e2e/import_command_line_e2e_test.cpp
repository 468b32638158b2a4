// The built vardel-import as a user runs it: its command line, its messages
// and exit statuses on bad input, what it leaves on disk, and --check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/import_run.h"
#include "support/piped_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VARDEL_SOURCE_DIR;
constexpr const char* kTryHelp = "Try 'vardel-import --help' for more information.\n";
constexpr const char* kRecord =
    "time,h (m)\n0,0.01\n5,0.02\n10,3.00\n15,2.00\n20,1.00\n25,0.20\n30,0.01\n";

class ImportCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { directory.Write("logger.csv", kRecord); }
  PipedResult Run(const std::vector<std::string>& arguments) {
    return RunImportProgram(arguments, directory.path());
  }
  TempDirectory directory;
};

TEST_F(ImportCommandLineTest, HelpVersionAndUsageErrors) {
  const PipedResult help = Run({"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_TRUE(
      help.output.starts_with("Usage: vardel-import [OPTION]... LOGGER-FILE -o STATION-FILE\n"));
  const PipedResult version = Run({"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_TRUE(version.output.starts_with("vardel-import ")) << version.output;
  const PipedResult usage = Run({"logger.csv"});
  EXPECT_EQ(2, usage.status);
  EXPECT_EQ(std::string("vardel-import: no station file given: -o FILE\n") + kTryHelp,
            usage.errors);
  EXPECT_EQ(2, Run({"--bogus"}).status);
  EXPECT_EQ((std::vector<std::string>{"logger.csv"}), FilesIn(directory.path()));
}

TEST_F(ImportCommandLineTest, BadInputNamesFileLineAndColumnAndWritesNothing) {
  directory.Write("empty.csv", "");
  directory.Write("text.csv", "time,h (m)\n0,0.5\n5,high\n");
  directory.Write("back.csv", "time,h (m)\n0,0.5\n5,3\n4,2\n");
  directory.Write("thousands.csv", "time,h (mm)\n0,10\n5,3,620\n10,2,900\n");
  directory.Write("gap.csv",
                  "time,h (m)\n0,0\n1,0\n2,3.0\n3,2.8\n4,2.6\n5,2.4\n65,2.2\n66,2.0\n67,1.0\n"
                  "68,0.2\n69,0.1\n");
  {
    // 70 MB of bytes no text file holds, beyond any bound of what is kept.
    std::ofstream binary(directory.path() / "binary.dat", std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7919 % 251);
    for (int i = 0; i < 70; ++i) binary << block;
  }
  const std::vector<std::string> before = FilesIn(directory.path());
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"empty.csv", "-o", "out.dat"}, "vardel-import: empty.csv: line 1: the file is empty\n"},
      {{"logger.csv", "--height-column", "depth", "-o", "out.dat"},
       "vardel-import: logger.csv: line 1: no column \"depth\" (--height-column); the columns "
       "are \"time\", \"h (m)\"\n"},
      {{"text.csv", "-o", "out.dat"},
       "vardel-import: text.csv: line 3, column 2 (\"h (m)\"): \"high\" is not a number\n"},
      {{"back.csv", "-o", "out.dat"},
       "vardel-import: back.csv: line 4, column 1 (\"time\"): \"4\" goes back from the time of "
       "line 3\n"},
      {{"logger.csv", "--bed", "0", "--threshold", "5", "-o", "out.dat"},
       "vardel-import: logger.csv: line 4, column 2 (\"h (m)\"): no surge above 5.000 m: the "
       "highest height is 3.000 m\n"},
      // A surge would end only below 0: every surge of the record would be one.
      {{"logger.csv", "--bed", "0", "--hysteresis", "0.5", "-o", "out.dat"},
       "vardel-import: logger.csv: --hysteresis 0.500 m is not below the threshold of 0.300 m: no "
       "surge would end; give a smaller one or a higher --threshold\n"},
      {{"logger.csv", "-o", "out.dat"},
       "vardel-import: logger.csv: line 4, column 2 (\"h (m)\"): 2.800 m above the bed taken (the "
       "median of the 7 rows of the first 2 minutes, lines 2 to 8), above the threshold of "
       "0.280 m: that stretch is no quiet one before the event; give --bed LEVEL or "
       "--bed-window FROM/TO\n"},
      {{"thousands.csv", "--bed", "0", "-o", "out.dat"},
       "vardel-import: thousands.csv: line 3: 3 columns where line 1 has 2: a field holds the "
       "delimiter ',' (a thousands separator or a decimal comma?): export the numbers without "
       "it, or quoted\n"},
      {{"gap.csv", "--bed", "0", "-o", "out.dat"},
       "vardel-import: gap.csv: line 8, column 1 (\"time\"): a step of 60 s from line 7, where "
       "the rows come every 1 s: rows are missing or the clock jumped, inside the falling limb; "
       "give a --cut above 2.400 m to end the limb before it\n"},
      {{"binary.dat", "-o", "out.dat"},
       "vardel-import: binary.dat: line 1, column 1: byte 0x00: not a text file\n"},
      {{"/dev/zero", "-o", "out.dat"},
       "vardel-import: /dev/zero: line 1, column 1: byte 0x00: not a text file\n"},
      {{"missing.csv", "-o", "out.dat"},
       "vardel-import: missing.csv: cannot read: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const PipedResult run = Run(c.arguments);
    EXPECT_EQ(1, run.status) << c.arguments.front();
    EXPECT_EQ(c.message, run.errors) << c.arguments.front();
    EXPECT_EQ("", run.output) << c.arguments.front();
    EXPECT_EQ(before, FilesIn(directory.path())) << c.arguments.front();
  }
}

TEST_F(ImportCommandLineTest, OutputsReplaceNeitherInputsNorFilesWithoutForce) {
  directory.Write("old.dat", "old");
  const PipedResult refused = Run({"logger.csv", "--bed", "0", "-o", "old.dat"});
  EXPECT_EQ(1, refused.status);
  EXPECT_EQ("vardel-import: old.dat exists: give --force to replace\n", refused.errors);
  EXPECT_EQ("old", directory.Read("old.dat"));
  const PipedResult forced = Run({"logger.csv", "--bed", "0", "--force", "-o", "old.dat"});
  EXPECT_EQ(0, forced.status) << forced.errors;
  EXPECT_EQ("0,3.00\r\n5,2.00\r\n10,1.00\r\n15,0.20\r\n0,0\r\n", directory.Read("old.dat"));
  fs::create_symlink("logger.csv", directory.path() / "link.csv");
  const PipedResult input = Run({"logger.csv", "--bed", "0", "--force", "-o", "link.csv"});
  EXPECT_EQ(1, input.status);
  EXPECT_EQ("vardel-import: link.csv: is an input of this run; not overwritten\n", input.errors);
  EXPECT_EQ(kRecord, directory.Read("logger.csv"));
}

TEST_F(ImportCommandLineTest, WritesOnlyWhatVardelAndVardelRunRead) {
  directory.Write("logger-b.csv",
                  "time,h (m)\n0,0.01\n5,0.02\n40,0.02\n45,2.00\n50,1.20\n55,0.60\n60,0.01\n");
  const std::vector<std::string> two = {"logger.csv", "logger-b.csv", "--bed", "0", "--distance"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = two;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  const std::vector<std::string> before = FilesIn(directory.path());
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {with({"450", "-o", "sa_14:03.dat", "-O", "sb.dat"}),
       "vardel-import: sa_14:03.dat: vardel's reader refuses this name (it takes no control "
       "characters, and none of \"+,:;<=>[]|\\ in a file's own name): choose another\n"},
      {with({"450", "-o", "sa.dat", "-O", "sb.dat", "--event", "e.toml", "--slope", "0.2",
             "--attempt-k", "0.5", "--distance", "1e-30"}),
       "vardel-import: the mean velocity U = 2.86e-32 m/s (1e-30 m over the 35.000 s from the "
       "peak at station A (10 s) to the peak at station B (45 s)) is written 0.000 in the "
       "event file, which vardel-run refuses: is --distance in metres?\n"},
      {{"logger.csv", "./logger.csv", "--bed", "0", "--distance", "450", "-o", "sa.dat", "-O",
        "sb.dat"},
       "vardel-import: ./logger.csv: is station A's logger file too: give station B's own\n"},
      {{"logger.csv", "--bed", "0", "-o", ""},
       "vardel-import: an output's name is empty: give a file's name\n"},
      {{"logger.csv", "--bed", "0", "--force", "-o", "."},
       "vardel-import: .: is a directory's name, no file's: give the output a file's name\n"},
      {{"logger.csv", "--bed", "0", "-o", "/"},
       "vardel-import: /: is a directory's name, no file's: give the output a file's name\n"},
  };
  for (const auto& c : cases) {
    const PipedResult run = Run(c.arguments);
    EXPECT_EQ(1, run.status) << c.message;
    EXPECT_EQ(c.message, run.errors);
    EXPECT_EQ(before, FilesIn(directory.path())) << c.message;
  }
  // A comma-separated file whose numbers with a decimal comma are quoted.
  directory.Write("quoted.csv", "time,h (m)\n0,\"0,01\"\n5,\"3,00\"\n10,\"1,00\"\n15,\"0,01\"\n");
  for (const std::vector<std::string>& delimiter :
       {std::vector<std::string>{}, std::vector<std::string>{"--delimiter", ","}}) {
    std::vector<std::string> arguments = {
        "quoted.csv", "--decimal-comma", "--bed", "0", "--force", "-o", "q.dat"};
    arguments.insert(arguments.end(), delimiter.begin(), delimiter.end());
    const PipedResult run = Run(arguments);
    EXPECT_EQ(0, run.status) << run.errors;
    EXPECT_EQ("0,3.00\r\n5,1.00\r\n10,0.01\r\n0,0\r\n", directory.Read("q.dat"));
  }
}

// Two imports to one name at once: without --force one of them fails and
// the file is the other's, whole.
TEST_F(ImportCommandLineTest, TwoImportsAtOnceNeverTakeEachOthersFile) {
  directory.Write("other.csv", "time,h (m)\n0,0.01\n5,0.02\n10,2.00\n15,1.00\n20,0.01\n");
  const std::string mine = "0,3.00\r\n5,2.00\r\n10,1.00\r\n15,0.20\r\n0,0\r\n";
  const std::string other = "0,2.00\r\n5,1.00\r\n10,0.01\r\n0,0\r\n";
  for (int pair = 0; pair < 20; ++pair) {
    fs::remove(directory.path() / "st.dat");
    PipedProcess a(directory.path(), {},
                   {VARDEL_IMPORT_BINARY, "logger.csv", "--bed", "0", "-o", "st.dat"});
    PipedProcess b(directory.path(), {},
                   {VARDEL_IMPORT_BINARY, "other.csv", "--bed", "0", "-o", "st.dat"});
    const int first = a.Finish().status;
    const int second = b.Finish().status;
    ASSERT_EQ(1, (first == 0) + (second == 0)) << "pair " << pair;
    ASSERT_EQ(first == 0 ? mine : other, directory.Read("st.dat")) << "pair " << pair;
    ASSERT_EQ(3u, FilesIn(directory.path()).size());
  }
}

// A station file to standard output's own file goes after the report
// printed there, which stays.
TEST_F(ImportCommandLineTest, StandardOutputAsTheStationFileKeepsTheReport) {
  const PipedResult shell =
      RunPiped("", directory.path(), {},
               {"/bin/sh", "-c",
                std::string(VARDEL_IMPORT_BINARY) +
                    " logger.csv --bed 0 --force -o /dev/stdout > x.txt && cat x.txt"});
  ASSERT_EQ(0, shell.status) << shell.errors;
  EXPECT_NE(std::string::npos, shell.output.find("0,3.00\r\n5,2.00\r\n")) << shell.output;
  EXPECT_NE(std::string::npos, shell.output.find("/dev/stdout: written\n")) << shell.output;
}

TEST_F(ImportCommandLineTest, CheckFindsTheTrapsVardelFallsInto) {
  // Each of these ends vardel's calibration in an untrapped error or moves
  // its K: a header, lone line feeds, ';', the rising limb kept.
  directory.Write("header.dat", "time,height\r\n0,3.12\r\n5,2.72\r\n");
  directory.Write("unix.dat", "0,3.12\n5,2.72\n10,2.26\n");
  directory.Write("semicolon.dat", "0;3.12\r\n5;2.72\r\n");
  directory.Write("rising.dat", "0,1.00\r\n5,3.12\r\n10,2.72\r\n0,0\r\n");
  const PipedResult traps =
      Run({"--check", "header.dat", "unix.dat", "semicolon.dat", "rising.dat"});
  EXPECT_EQ(1, traps.status);
  for (const char* trap :
       {"header.dat: line 1: \"time\" is text where a number belongs: vardel reads it as 0\n",
        "unix.dat: line 1: lines end in a line feed alone: vardel runs each into the next and "
        "reads \"3.12<LF>5\" as 3.125 (CR LF ends a line)\n",
        "semicolon.dat: line 1: \"0;3.12\": vardel knows no separator ';' and reads it as 0\n",
        "rising.dat: line 1: the record does not start at its peak (3.12 m, line 2)"}) {
    EXPECT_NE(std::string::npos, traps.output.find(trap)) << trap << "\n" << traps.output;
  }
  fs::copy(kSource / "examples/station-a.dat", directory.path() / "station-a.dat");
  fs::copy(kSource / "examples/station-b.dat", directory.path() / "station-b.dat");
  const PipedResult clean = Run({"--check", "station-a.dat", "station-b.dat"});
  EXPECT_EQ(0, clean.status) << clean.output << clean.errors;
  EXPECT_EQ(
      "station-a.dat: clean: vardel reads 40 pairs, from 0,3.12 to 195,0.25\n"
      "station-b.dat: clean: vardel reads 34 pairs, from 0,1.93 to 165,0.45\n",
      clean.output);
}

TEST_F(ImportCommandLineTest, ASignalWhileReadingEndsTheRunWithNothingWritten) {
  // A FIFO that nobody writes: the run waits in its open until the signal.
  ASSERT_EQ(0, mkfifo((directory.path() / "fifo.csv").c_str(), 0600));
  for (const int signal : {SIGINT, SIGTERM}) {
    PipedProcess process(directory.path(), {},
                         {VARDEL_IMPORT_BINARY, "fifo.csv", "--bed", "0", "-o", "out.dat"});
    usleep(100'000);
    process.Signal(signal);
    const PipedResult run = process.Finish();
    EXPECT_EQ(128 + signal, run.status);
    EXPECT_EQ((std::vector<std::string>{"fifo.csv", "logger.csv"}), FilesIn(directory.path()));
  }
}

}  // namespace
}  // namespace vardel::testing
