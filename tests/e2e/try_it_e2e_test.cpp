// The README's worked example, run as a newcomer runs it: its commands from
// the root of a built tree, and the example files they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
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

bool HoldsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
  return !block.empty() &&
         std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

// A copy of what the commands use of a built tree: examples/ and the
// programs in build/default/.
class TryItTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tree() / "build/default");
    fs::copy(kSource / "examples", tree() / "examples", fs::copy_options::recursive);
    fs::create_directories(scratch());
    for (const fs::path& program :
         {fs::path(VARDEL_BINARY), CompareBinary(), fs::path(kRunBinary)}) {
      if (fs::exists(program))
        fs::create_symlink(program, tree() / "build/default" / program.filename());
    }
  }

  static fs::path CompareBinary() {
    return fs::path(VARDEL_BINARY).parent_path() / "vardel-compare";
  }
  fs::path tree() const { return directory_.path() / "tree"; }
  // The temporary directory of the commands' mktemp.
  fs::path scratch() const { return directory_.path() / "tmp"; }

  // The one directory the commands made there.
  fs::path WorkDirectory() const {
    std::vector<fs::path> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch()))
      made.push_back(entry);
    EXPECT_EQ(1u, made.size());
    return made.empty() ? scratch() : made.front();
  }

  PipedResult RunCommands() const {
    std::string script;
    for (const std::string& line : ReadmeBlock("try-it")) script += line + "\n";
    directory_.Write("try-it.sh", script);
    // The README shows the chart in a UTF-8 locale.
    return RunPiped("", tree(), {{"TMPDIR", scratch().string()}, {"LC_ALL", "C.UTF-8"}},
                    {"bash", "-e", (directory_.path() / "try-it.sh").string()});
  }

 private:
  TempDirectory directory_;
};

TEST_F(TryItTest, ReadmeCommandsCalibrateAndWriteEveryFile) {
  EXPECT_TRUE(fs::exists(CompareBinary()))
      << "vardel-compare is not built next to vardel: " << CompareBinary();
  PipedResult run = RunCommands();
  EXPECT_EQ(0, run.status) << run.errors;

  // The calibration settled and the answers lasted to the end screen; the
  // README shows the results as they are.
  const std::vector<std::string> transcript = LinesOf(run.output);
  EXPECT_TRUE(HoldsInOrder(transcript, ReadmeBlock("try-it-results"))) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("K did not settle")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("ALL DONE.")) << run.output;
  // And vardel-compare's chart and table of station B as they are.
  EXPECT_TRUE(HoldsInOrder(transcript, ReadmeBlock("try-it-station-b"))) << run.output;
  // And the profile's chart and its named rows.
  EXPECT_TRUE(HoldsInOrder(transcript, ReadmeBlock("try-it-profile"))) << run.output;
  EXPECT_TRUE(HoldsInOrder(transcript, ReadmeBlock("try-it-profile-rows"))) << run.output;

  // Every pair of both records is in its corrected file, 20 bytes a line.
  const fs::path work = WorkDirectory();
  const struct {
    const char* name;
    std::size_t size;
  } written[] = {{"corrected-a.dat", 40 * 20},
                 {"corrected-b.dat", 34 * 20},
                 {"hydrograph-a.dat", 120 * 20},
                 {"hydrograph-b.dat", 120 * 20}};
  for (const auto& file : written) {
    EXPECT_EQ(file.size, ReadFile(work / file.name).size()) << file.name;
  }
  for (const char* figure : {"station-a.svg", "station-b.svg"}) {
    EXPECT_NE("", ReadFile(work / figure)) << figure << " is missing or empty";
  }
  // vardel-run wrote the same files from the event file, and said so.
  for (const auto& file : written) {
    EXPECT_EQ(ReadFile(work / file.name), ReadFile(work / "run" / file.name)) << file.name;
    EXPECT_NE(std::string::npos, run.output.find(std::string("run/") + file.name + ": "))
        << run.output;
  }

  for (const char* name : {"profile.tsv", "profile.svg"}) {
    EXPECT_NE("", ReadFile(work / "run" / name)) << name << " is missing or empty";
  }

  // Nothing was written into the tree.
  for (const fs::directory_entry& entry : fs::directory_iterator(tree())) {
    EXPECT_TRUE(entry.path().filename() == "examples" || entry.path().filename() == "build")
        << entry.path();
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(tree() / "examples")) {
    EXPECT_TRUE(fs::exists(kSource / "examples" / entry.path().filename())) << entry.path();
  }
}

TEST_F(TryItTest, ScriptWritesTheExampleFilesAgain) {
  PipedResult run =
      RunPiped("", tree(), {},
               {"python3", (kSource / "examples/make-example.py").string(), scratch().string()});
  ASSERT_EQ(0, run.status) << run.errors;
  for (const char* name : {"station-a.dat", "station-b.dat", "recorded-run.answers"}) {
    EXPECT_EQ(ReadFile(kSource / "examples" / name), ReadFile(scratch() / name)) << name;
  }
}

}  // namespace
}  // namespace vardel::testing
