// The installed program: `cmake --install` of this build into a fresh prefix,
// then the installed manual page and binary as a user meets them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell_quote.h"
#include "support/temp_directory.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

struct CommandResult {
  int status = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// The version the project declares, which the program and its page both show.
std::string ProjectVersion() {
  std::smatch match;
  const std::string cmake = ReadFile(fs::path(VARDEL_SOURCE_DIR) / "CMakeLists.txt");
  std::regex_search(cmake, match, std::regex(R"(project\(vardel VERSION ([0-9.]+))"));
  return match.size() > 1 ? match[1].str() : "(no version)";
}

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDirectory;
    const fs::path buildDirectory = fs::path(VARDEL_BINARY).parent_path();
    install_ = new CommandResult(Run("cmake --install " + ShellQuote(buildDirectory.string()) +
                                     " --prefix " + ShellQuote(prefix_->path().string())));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete prefix_;
  }

  void SetUp() override { ASSERT_EQ(0, install_->status) << install_->output << install_->errors; }

  // Runs a shell command with its output and errors kept in files of the prefix.
  static CommandResult Run(const std::string& command) {
    const fs::path out = prefix_->path() / "command.out";
    const fs::path err = prefix_->path() / "command.err";
    const int status = std::system(
        (command + " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string())).c_str());
    CommandResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = prefix_->Read("command.out");
    result.errors = prefix_->Read("command.err");
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  static bool Available(const std::string& program) {
    return Run("command -v " + program).status == 0;
  }

  static fs::path Page(const std::string& program = "vardel") {
    return prefix_->path() / ("share/man/man1/" + program + ".1");
  }
  static fs::path Binary(const std::string& program = "vardel") {
    return prefix_->path() / ("bin/" + program);
  }

  // The page reads with its texts and without a warning from man or groff.
  static void ExpectPageReads(const std::string& program, const std::vector<std::string>& texts) {
    const std::string page = ShellQuote(Page(program).string());
    const CommandResult shown = Run("MANWIDTH=80 MANPAGER=cat man -l " + page);
    EXPECT_EQ(0, shown.status) << shown.errors;
    for (const std::string& text : texts) {
      EXPECT_NE(std::string::npos, shown.output.find(text)) << text << "\n" << shown.output;
    }
    const CommandResult checked = Run("MANWIDTH=80 MANPAGER=cat man --warnings -l " + page);
    EXPECT_EQ("", checked.errors);
    if (Available("groff")) {
      const CommandResult strict = Run("groff -ww -man -z " + page);
      EXPECT_EQ(0, strict.status);
      EXPECT_EQ("", strict.errors);
    }
  }

  static TempDirectory* prefix_;
  static CommandResult* install_;
};

TempDirectory* InstallTest::prefix_ = nullptr;
CommandResult* InstallTest::install_ = nullptr;

// The programs this build installs: vardel-import where its date library is,
// vardel-run where toml++ is.
std::vector<std::string> Programs() {
  std::vector<std::string> programs{"vardel", "vardel-compare"};
#ifdef VARDEL_IMPORT_BINARY
  programs.push_back("vardel-import");
#endif
#ifdef VARDEL_RUN_BINARY
  programs.push_back("vardel-run");
#endif
  return programs;
}

TEST_F(InstallTest, PutsTheProgramsInBinAndTheirPagesInManSection1) {
  const fs::perms executable =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const std::string& program : Programs()) {
    EXPECT_TRUE(fs::is_regular_file(Page(program))) << program;
    EXPECT_EQ(executable, fs::status(Binary(program)).permissions() & executable) << program;
  }
}

// The guide beside the documentation, with the figures its pages show.
TEST_F(InstallTest, PutsTheGuideWithItsFiguresInTheDocumentationFolder) {
  const fs::path doc = prefix_->path() / "share/doc/vardel";
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(VARDEL_SOURCE_DIR) / "docs/guide")) {
    const fs::path installed = doc / "guide" / entry.path().filename();
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(installed)) << installed;
    const std::string page = ReadFile(installed);
    const std::regex figure(R"re(\]\((\.\./[^)]+\.png)\))re");
    for (auto at = std::sregex_iterator(page.begin(), page.end(), figure);
         at != std::sregex_iterator(); ++at) {
      EXPECT_TRUE(fs::exists(doc / "guide" / (*at)[1].str())) << installed << ": " << (*at)[1];
    }
  }
}

// The example event, beside the documentation, for a first run from there.
TEST_F(InstallTest, PutsTheExamplesInTheDocumentationFolder) {
  const fs::path examples = prefix_->path() / "share/doc/vardel/examples";
  for (const char* name : {"README.md", "station-a.dat", "station-b.dat", "recorded-run.answers"}) {
    EXPECT_EQ(ReadFile(fs::path(VARDEL_SOURCE_DIR) / "examples" / name), ReadFile(examples / name))
        << name;
  }
}

// The package's long description as dpkg shows it: lines of text, not a
// list of them joined with ';' before each continuation line.
TEST_F(InstallTest, PackageDescriptionIsPlainText) {
  const std::string config = ReadFile(fs::path(VARDEL_BINARY).parent_path() / "CPackConfig.cmake");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(config, match,
                                std::regex(R"re(set\(CPACK_PACKAGE_DESCRIPTION "([^"]*)"\))re")))
      << config;
  EXPECT_TRUE(match[1].str().starts_with("Calibrates a kinematic wave model")) << match[1];
  EXPECT_EQ(std::string::npos, match[1].str().find("\n;")) << match[1];
}

// The example scripts as installed, away from any build: the coverage study
// takes the vardel-run on PATH, and a folder that is not there is a message.
TEST_F(InstallTest, InstalledExampleScriptsRunFromTheDocumentationFolder) {
#ifdef VARDEL_RUN_BINARY
  const fs::path examples = prefix_->path() / "share/doc/vardel/examples";
  const std::string path = "PATH=" + ShellQuote((prefix_->path() / "bin").string()) + ":\"$PATH\" ";
  const CommandResult study =
      Run(path + "python3 " + ShellQuote((examples / "coverage-study.py").string()) +
          " --seeds 1 --members 20 --jobs 1");
  EXPECT_EQ(0, study.status) << study.errors;
  EXPECT_NE(std::string::npos, study.output.find("| K |")) << study.output;
#endif
  const CommandResult loggers =
      Run("python3 " +
          ShellQuote(
              (prefix_->path() / "share/doc/vardel/examples" / "make-logger-records.py").string()) +
          " " + ShellQuote((prefix_->path() / "no-such-folder").string()));
  EXPECT_EQ(2, loggers.status);
  EXPECT_NE(std::string::npos, loggers.errors.find("no-such-folder: no such folder"))
      << loggers.errors;
  EXPECT_EQ(std::string::npos, loggers.errors.find("Traceback")) << loggers.errors;
}

TEST_F(InstallTest, InstalledBinaryAnswersVersionAndHelp) {
  const CommandResult version = Run(ShellQuote(Binary().string()) + " --version </dev/null");
  EXPECT_EQ(0, version.status) << version.errors;
  EXPECT_EQ("vardel " + ProjectVersion() + "\n", version.output);
  const CommandResult help = Run(ShellQuote(Binary().string()) + " --help </dev/null");
  EXPECT_EQ(0, help.status) << help.errors;
  EXPECT_TRUE(help.output.starts_with("Usage: vardel\n")) << help.output;
  for (const std::string& program : Programs()) {
    const CommandResult shown = Run(ShellQuote(Binary(program).string()) + " --version </dev/null");
    EXPECT_EQ(0, shown.status) << shown.errors;
    EXPECT_EQ(program + " " + ProjectVersion() + "\n", shown.output);
  }
}

// Every option that a program's --help names is described in its page.
TEST_F(InstallTest, EveryOptionOfTheHelpIsInThePage) {
  for (const std::string& program : Programs()) {
    SCOPED_TRACE(program);
    const CommandResult help = Run(ShellQuote(Binary(program).string()) + " --help </dev/null");
    ASSERT_EQ(0, help.status) << help.errors;
    const std::string page =
        std::regex_replace(ReadFile(fs::path(VARDEL_SOURCE_DIR) / "docs" / (program + ".1")),
                           std::regex(R"(\\-)"), "-");
    const std::regex option(R"((^|[\s,\[])(--[a-z][a-z-]*))");
    for (auto at = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         at != std::sregex_iterator(); ++at) {
      const std::string name = (*at)[2];
      EXPECT_TRUE(std::regex_search(page, std::regex(name + "($|[^a-z-])")))
          << name << " is not in " << program << ".1";
    }
  }
}

// Each page leads to the other three and to the guide.
TEST_F(InstallTest, SeeAlsoNamesTheSiblingsAndTheGuide) {
  const std::vector<std::string> programs{"vardel", "vardel-run", "vardel-compare",
                                          "vardel-import"};
  for (const std::string& program : programs) {
    const std::string page =
        std::regex_replace(ReadFile(fs::path(VARDEL_SOURCE_DIR) / "docs" / (program + ".1")),
                           std::regex(R"(\\-)"), "-");
    const std::size_t seeAlso = page.find(".SH SEE ALSO");
    ASSERT_NE(std::string::npos, seeAlso) << program;
    const std::string section = page.substr(seeAlso);
    for (const std::string& other : programs) {
      if (other == program) continue;
      EXPECT_NE(std::string::npos, section.find(".BR " + other + " (1)"))
          << program << ".1 does not name " << other;
    }
    EXPECT_NE(std::string::npos, section.find("docs/guide/README.md")) << program;
  }
}

TEST_F(InstallTest, ManualPagesReadWithoutWarnings) {
  if (!Available("man")) GTEST_SKIP() << "man is not installed";
  ExpectPageReads("vardel", {"VARDEL(1)", "vardel [--help] [--version]", "Plain-stream mode",
                             "VARDEL_PRINTER", "EXIT STATUS", "255", "128 + signal",
                             "set -sg escape-time 10", "Vardel " + ProjectVersion()});
  ExpectPageReads("vardel-compare",
                  {"VARDEL-COMPARE(1)", "vardel-compare [--help] [--version]", "STATISTICS",
                   "NO_COLOR", "EXIT STATUS", "rsvg-convert -f pdf", "Vardel " + ProjectVersion()});
#ifdef VARDEL_IMPORT_BINARY
  ExpectPageReads("vardel-import",
                  {"VARDEL-IMPORT(1)", "vardel-import --check STATION-FILE...", "TOA5",
                   "--utc-offset", "EXIT STATUS", "EXAMPLES", "Vardel " + ProjectVersion()});
#endif
#ifdef VARDEL_RUN_BINARY
  ExpectPageReads("vardel-run",
                  {"VARDEL-RUN(1)", "vardel-run [--help] [--version]", "THE EVENT FILE", "SWEEPS",
                   "EXIT STATUS", "128 + signal", "Vardel " + ProjectVersion()});
#endif
}

}  // namespace
}  // namespace vardel::testing
