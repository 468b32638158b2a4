// The README and the guide's pages, tried as a newcomer tries them: every
// command from the root of a built tree, each output as the page shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/readme_block.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VARDEL_SOURCE_DIR;

// The pages whose commands are tried, relative to the source tree.
std::vector<std::string> Pages() {
  std::vector<std::string> pages{"README.md"};
  const fs::path guide = kSource / "docs/guide";
  if (fs::is_directory(guide)) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(guide)) {
      if (entry.path().extension() == ".md") {
        found.push_back(fs::relative(entry.path(), kSource).string());
      }
    }
    std::sort(found.begin(), found.end());
    pages.insert(pages.end(), found.begin(), found.end());
  }
  return pages;
}

fs::path BuiltProgram(const std::string& name) {
  return fs::path(VARDEL_BINARY).parent_path() / name;
}

// A copy of what the commands use of a built tree: examples/, docs/ and the
// programs in build/default/.
class TryItTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    fs::create_directories(tree() / "build/default");
    for (const char* folder : {"examples", "docs"}) {
      fs::copy(kSource / folder, tree() / folder, fs::copy_options::recursive);
    }
    fs::create_directories(scratch());
    for (const char* program : {"vardel", "vardel-compare", "vardel-run", "vardel-import"}) {
      if (fs::exists(BuiltProgram(program))) {
        fs::create_symlink(BuiltProgram(program), tree() / "build/default" / program);
      }
    }
  }

  fs::path tree() const { return directory_.path() / "tree"; }
  // The temporary directory of the commands' mktemp.
  fs::path scratch() const { return directory_.path() / "tmp"; }

  PipedResult Run(const std::vector<std::string>& commands) const {
    std::string script;
    for (const std::string& line : commands) script += line + "\n";
    directory_.Write("try-it.sh", script);
    // The pages show the charts in a UTF-8 locale. A page's studies take
    // seconds, and many more in a sanitized build.
    return RunPiped("", tree(), {{"TMPDIR", scratch().string()}, {"LC_ALL", "C.UTF-8"}},
                    {"bash", "-e", (directory_.path() / "try-it.sh").string()},
                    std::chrono::seconds(120));
  }

  // Every file of the tree's copy is one of the source's: the commands wrote
  // nothing into the tree.
  void ExpectTreeUntouched() const {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree())) {
      const fs::path relative = fs::relative(entry.path(), tree());
      if (*relative.begin() == "build") continue;
      EXPECT_TRUE(fs::exists(kSource / relative)) << relative;
    }
  }

 private:
  TempDirectory directory_;
};

TEST_P(TryItTest, EveryCommandRunsAndPrintsWhatThePageShows) {
  const TryItPage page = ReadTryItPage(kSource / GetParam());
  for (const std::string& untried : page.untried) {
    ADD_FAILURE() << GetParam() << ": a command that no test tries: " << untried;
  }
  if (page.commands.empty()) GTEST_SKIP() << GetParam() << " has no commands";
  // A page that needs a program this machine lacks is left for one that has it.
  const auto uses = [&](const std::string& program) {
    return std::any_of(page.commands.begin(), page.commands.end(), [&](const std::string& line) {
      return line.find(program) != std::string::npos;
    });
  };
  if (uses("vardel-import") && !fs::exists(BuiltProgram("vardel-import"))) {
    GTEST_SKIP() << "vardel-import is not built";
  }
  if (uses("rsvg-convert") &&
      RunPiped("", tree(), {}, {"sh", "-c", "command -v rsvg-convert"}).status != 0) {
    GTEST_SKIP() << "rsvg-convert is not installed (Debian's librsvg2-bin)";
  }
  const PipedResult run = Run(page.commands);
  EXPECT_EQ(0, run.status) << run.output << run.errors;

  // Each output the page shows, in the order it shows them.
  const std::vector<std::string> printed = LinesOf(run.output);
  std::size_t from = 0;
  for (const TryItPage::Output& output : page.outputs) {
    const std::optional<std::size_t> after = FindShown(printed, output.lines, from);
    EXPECT_TRUE(after.has_value())
        << GetParam() << ": " << output.name << " is not printed (after line " << from << "):\n"
        << run.output;
    if (after) from = *after;
  }
  ExpectTreeUntouched();
}

// The parts of files that a page shows are those files' own lines.
TEST_P(TryItTest, EveryExcerptIsTheFilesOwn) {
  for (const TryItPage::Output& excerpt : ReadTryItPage(kSource / GetParam()).excerpts) {
    EXPECT_TRUE(FindShown(LinesOf(ReadFile(kSource / excerpt.name)), excerpt.lines))
        << GetParam() << " shows lines that " << excerpt.name << " does not hold";
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, TryItTest, ::testing::ValuesIn(Pages()),
                         [](const ::testing::TestParamInfo<std::string>& page) {
                           std::string name = page.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// A "..." in a shown output stands for lines a page leaves out, and only
// there: the lines between stay next to each other, in order.
TEST(FindShownTest, LeftOutLinesAreMarkedWithAnEllipsis) {
  const std::vector<std::string> printed{"a", "b", "c", "d", "e"};
  const struct {
    std::vector<std::string> shown;
    std::optional<std::size_t> after;
  } cases[] = {
      {{"b", "c"}, 3},
      {{"b", "d"}, std::nullopt},
      {{"b", "...", "d"}, 4},
      {{"d", "...", "b"}, std::nullopt},
      {{"...", "e"}, 5},
      {{"a", "..."}, 1},
      {{"c", "b"}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.after, FindShown(printed, c.shown)) << ::testing::PrintToString(c.shown);
  }
  EXPECT_EQ(std::nullopt, FindShown(printed, {"b"}, 2));
}

TEST(TryItScriptTest, ScriptWritesTheExampleFilesAgain) {
  TempDirectory scratch;
  PipedResult run = RunPiped(
      "", scratch.path(), {},
      {"python3", (kSource / "examples/make-example.py").string(), scratch.path().string()});
  ASSERT_EQ(0, run.status) << run.errors;
  for (const char* name : {"station-a.dat", "station-b.dat", "recorded-run.answers"}) {
    EXPECT_EQ(ReadFile(kSource / "examples" / name), ReadFile(scratch.path() / name)) << name;
  }
}

}  // namespace
}  // namespace vardel::testing
