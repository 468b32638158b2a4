// The built vardel-compare as a user runs it: its command line, its messages
// and exit statuses, and what it leaves on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "support/compare_run.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTryHelp = "Try 'vardel-compare --help' for more information.\n";
constexpr const char* kCurve = "  120.000    0.500\r\n   60.000    1.000\r\n   10.000    2.000\r\n";
constexpr const char* kRecord = "10,1.9\r\n40,1.3\r\n70,0.9\r\n130,0.4\r\n";

class CompareCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory.Write("curve.txt", kCurve);
    directory.Write("rec.dat", kRecord);
  }
  CompareRun Run(const std::vector<std::string>& arguments) {
    return RunCompareProgram(arguments, directory.path(), {"LC_ALL=C"});
  }
  TempDirectory directory;
};

TEST_F(CompareCommandLineTest, UsageErrorsAreGnuStyleWithStatus2) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "no theoretical hydrograph file given"},
      {{"-r", "rec.dat"}, "no theoretical hydrograph file given"},
      {{"--bogus", "curve.txt"}, "unrecognized option '--bogus'"},
      {{"-x", "curve.txt"}, "invalid option -- 'x'"},
      {{"curve.txt", "-r"}, "option requires an argument -- 'r'"},
      {{"curve.txt", "--svg"}, "option '--svg' requires an argument"},
      {{"--ascii=yes", "curve.txt"}, "option '--ascii' doesn't allow an argument"},
      {{"--t", "x", "curve.txt"},
       "option '--t' is ambiguous; possibilities: '--title' '--time-range' '--tsv'"},
      {{"-r", "rec.dat", "-r", "rec.dat", "curve.txt"}, "only one recorded series may be given"},
      {{"--clock", "2025-08-14T16:37:11", "curve.txt"},
       "invalid argument '2025-08-14T16:37:11' for '--clock': a date and time with its offset, as "
       "2025-08-14T16:37:11.6+02:00"},
      {{"--peak", "p.dat", "--peak", "p.dat", "curve.txt"}, "only one peak interval may be given"},
      {{"curve.txt", "--peak"}, "option '--peak' requires an argument"},
  };
  for (const auto& c : cases) {
    const CompareRun run = Run(c.arguments);
    EXPECT_EQ(2, run.status) << c.message;
    EXPECT_EQ(std::string("vardel-compare: ") + c.message + "\n" + kTryHelp, run.errors);
    EXPECT_EQ("", run.output);
  }
}

TEST_F(CompareCommandLineTest, HelpAndVersion) {
  const CompareRun help = Run({"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_TRUE(help.output.starts_with("Usage: vardel-compare [OPTION]... THEORETICAL...\n"));
  for (const char* option : {"--recorded", "--svg", "--title", "--no-chart", "--ascii", "--tsv"}) {
    EXPECT_NE(std::string::npos, help.output.find(option)) << option;
  }
  EXPECT_EQ(help.output, Run({"-h"}).output);
  const CompareRun version = Run({"--version"});
  EXPECT_EQ(0, version.status);
  EXPECT_TRUE(
      std::regex_match(version.output, std::regex("vardel-compare [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.output;
}

// Each failure is named, ends with status 1 and leaves no figure, and an old
// figure of the same name as it was.
TEST_F(CompareCommandLineTest, BadInputIsNamedAndLeavesNoFigure) {
  directory.Write("empty.dat", "");
  directory.Write("binary.dat", std::string("\x7f"
                                            "ELF\x02\x01\x01\0\0\0",
                                            10));
  directory.Write("late.dat", "500,1\r\n600,0.5\r\n");
  directory.Write("old.svg", "old figure");
  fs::create_directory(directory.path() / "folder");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"missing.txt"}, "missing.txt: cannot read: No such file or directory"},
      {{"-r", "missing.dat", "curve.txt"}, "missing.dat: cannot read: No such file or directory"},
      {{"folder"}, "folder: is a directory, not a file"},
      {{"-r", "binary.dat", "curve.txt"},
       "binary.dat: not a text file: byte 0x7f at item 1 (byte 0)"},
      {{"-r", "empty.dat", "curve.txt"}, "empty.dat: is empty"},
      {{"-r", "/dev/zero", "curve.txt"}, "/dev/zero: larger than 64 MiB: not a series file"},
      {{"-r", "late.dat", "curve.txt"},
       "late.dat: 0 of its 2 points lie inside the time range of curve.txt (10.0 s to 120.0 s); "
       "at least 2 are needed"},
      {{"--svg", "curve.txt/figure.svg", "curve.txt"},
       "curve.txt/figure.svg: cannot write: Not a directory"},
      {{"--svg", "nowhere/figure.svg", "curve.txt"},
       "nowhere/figure.svg: cannot write: No such file or directory"},
      {{"--svg", "folder", "curve.txt"},
       "folder: is a directory's name, no file's: give the output a file's name"},
  };
  if (geteuid() != 0) {  // the superuser writes into any directory
    fs::create_directory(directory.path() / "locked");
    fs::permissions(directory.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({{"--svg", "locked/figure.svg", "-r", "rec.dat", "curve.txt"},
                     "locked/figure.svg: cannot write: Permission denied"});
  }
  const std::vector<std::string> before = FilesIn(directory.path());
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--force", "--svg", "old.svg"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CompareRun run = Run(arguments);
    EXPECT_EQ(1, run.status) << c.message;
    EXPECT_EQ("vardel-compare: " + c.message + "\n", run.errors);
    EXPECT_EQ("", run.output);
    EXPECT_EQ(before, FilesIn(directory.path())) << c.message;
    EXPECT_EQ("old figure", directory.Read("old.svg"));
  }
}

// A name or title that holds terminal controls (ESC, OSC, C1) or bytes that
// are no UTF-8 reaches the terminal as visible text, never as the controls.
TEST_F(CompareCommandLineTest, NamesAndTitlesAreShownAsVisibleText) {
  const CompareRun missing = Run({"\x1b]0;owned\x07.txt"});
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("vardel-compare: \\x1B]0;owned\\x07.txt: cannot read: No such file or directory\n",
            missing.errors);

  directory.Write("\x1b[2J.txt", kCurve);
  for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
    const CompareRun run = RunCompareProgram({"\x1b[2J.txt", "--title",
                                              "T \xc2\x9b"
                                              "31m \xff end"},
                                             directory.path(), {locale});
    EXPECT_EQ(0, run.status) << run.errors;
    for (const char* control : {"\x1b", "\xc2\x9b", "\xff"}) {
      EXPECT_EQ(std::string::npos, run.output.find(control)) << locale << "\n" << run.output;
    }
    EXPECT_NE(std::string::npos, run.output.find("T \\xC2\\x9B31m \\xFF end")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("\\x1B[2J.txt")) << run.output;
  }
}

TEST_F(CompareCommandLineTest, FailedWriteToStandardOutputIsAnError) {
  const std::vector<std::string> before = FilesIn(directory.path());
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--svg", "figure.svg", "-r", "rec.dat", "curve.txt"},
        std::vector<std::string>{"--version"}}) {
    const CompareRun run = RunCompareProgram(arguments, directory.path(), {}, "/dev/full");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("vardel-compare: write error: No space left on device\n", run.errors);
    EXPECT_EQ(before, FilesIn(directory.path()));
  }
}

TEST_F(CompareCommandLineTest, WritesChartTableAndFigure) {
  const CompareRun run =
      Run({"-r", "rec.dat", "--svg", "figure.svg", "--title", "A & B", "curve.txt"});
  EXPECT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("", run.errors);
  EXPECT_TRUE(run.output.starts_with("Flow height (m)")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("A & B"));
  EXPECT_NE(std::string::npos, run.output.find("Time from inception (s)"));
  EXPECT_EQ(std::string::npos, run.output.find('\x1b'));  // no terminal: no colour
  const std::string svg = directory.Read("figure.svg");
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
  EXPECT_NE(std::string::npos, svg.find("<title>A &amp; B</title>"));
  EXPECT_EQ((std::vector<std::string>{"curve.txt", "figure.svg", "rec.dat"}),
            FilesIn(directory.path()));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
            fs::status(directory.path() / "figure.svg").permissions() &
                (fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec));
}

TEST_F(CompareCommandLineTest, StatisticsAloneAndAsTsv) {
  const CompareRun table = Run({"--no-chart", "-r", "rec.dat", "curve.txt"});
  EXPECT_EQ(0, table.status) << table.errors;
  EXPECT_TRUE(table.output.starts_with("curve      n  before front  after end  peak h %"))
      << table.output;
  EXPECT_EQ(8, std::count(table.output.begin(), table.output.end(), '\n'));

  const CompareRun tsv = Run({"--tsv", "-r", "rec.dat", "curve.txt", "curve.txt"});
  EXPECT_EQ(0, tsv.status) << tsv.errors;
  const std::string header =
      "file\tn\tbefore_front\tafter_end\tpeak_height_error_pct\tpeak_time_error_s\t"
      "front_time_error_s\tnse\trmse_m\trsr\tpbias_pct\tkge\tr\talpha\tbeta\t"
      "compared_from_s\tcompared_to_s\trecorded_area_m_s\ttheoretical_area_m_s\tarea_error_pct\t"
      "record_from_s\trecord_to_s\twhole_record_area_m_s\tcurve_area_over_record_m_s\t"
      "whole_area_error_pct\tpeak_height_m\tpeak_time_s\n";
  ASSERT_TRUE(tsv.output.starts_with(header)) << tsv.output;
  EXPECT_EQ(3, std::count(tsv.output.begin(), tsv.output.end(), '\n'));
  EXPECT_TRUE(tsv.output.substr(header.size()).starts_with("curve.txt\t3\t0\t1\t")) << tsv.output;

  const CompareRun summary = Run({"--tsv", "curve.txt"});
  EXPECT_EQ(
      "file\tpeak_height_m\tpeak_time_s\tcurve_from_s\tcurve_to_s\tarea_m_s\n"
      "curve.txt\t2.000000\t10.000000\t10.000000\t120.000000\t120.000000\n",
      summary.output);
}

}  // namespace
}  // namespace vardel::testing
