// vardel-run(1) as the reference of the event file: every key that the
// reader knows is in the page, and its examples write into a folder of their
// own.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/readme_block.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VARDEL_SOURCE_DIR;

// The page's text with roff's escapes of the minus and of nothing undone.
std::string PageText() {
  std::string page = ReadFile(kSource / "docs/vardel-run.1");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  return std::regex_replace(page, std::regex(R"(\\&|\\f[BIRP])"), " ");
}

// The keys a table knows, as the reader lists them for a key it does not.
std::vector<std::string> KnownKeys(const std::string& message) {
  const std::size_t are = message.find(" are ");
  std::vector<std::string> keys;
  if (are == std::string::npos) return keys;
  std::string list = message.substr(are + 5);
  while (!list.empty() && (list.back() == '\n' || list.back() == '\r')) list.pop_back();
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = list.find(", ", start);
    keys.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return keys;
}

TEST(VardelRunManualTest, EveryKeyOfTheEventFileIsInThePage) {
  const std::string own =
      "slope = 0.2\n[model]\nk = 0.6\nc = 9\nh = 18\n"
      "[[hydrograph]]\ndistance = 700\npoints = 10\nfile = \"h.dat\"\n";
  const std::string recorded =
      "slope = 0.2\n[stations]\ndistance = 450\nmean_velocity = 6.7\nattempt_k = 0.5\n"
      "[stations.a]\npeak_height = 3.12\nrecord = \"a.dat\"\ncorrected = \"ca.dat\"\n"
      "[stations.b]\npeak_height = 1.93\n[[hydrograph]]\nat = \"a\"\npoints = 10\n"
      "file = \"h.dat\"\n";
  const std::string unknown = "zzzzzzzzzzzz = 1\n";
  const std::string exported =
      "distance = 700\nformat = \"csv\"\nfile = \"e.csv\"\nwidth = 10\nstep = 5\n";
  const std::string profile = "table = \"p.tsv\"\nfrom = 100\nto = 200\nstep = 50\n";
  // The event with the unknown key first in the table `header`.
  const auto into = [&](const std::string& event, const std::string& header) {
    return std::string(event).replace(event.find(header), header.size(), header + unknown);
  };
  // An unknown key in each table of an event file.
  const struct {
    const char* table;
    std::string event;
  } cases[] = {
      {"the top level", unknown + own},
      {"[stations]", into(recorded, "[stations]\n")},
      {"[stations.a]", into(recorded, "[stations.a]\n")},
      {"[model]", into(own, "[model]\n")},
      {"[[hydrograph]]", own + unknown},
      {"[profile]", own + "[profile]\n" + unknown + profile},
      {"a place of [profile]",
       own + "[profile]\n" + profile + "places = [ { name = \"x\", zzzzzzzzzzzz = 1 } ]\n"},
      {"[sweep]", own + "[sweep]\ntable = \"s.tsv\"\n" + unknown},
      {"a range of [sweep]",
       own + "[sweep]\ntable = \"s.tsv\"\nslope = { from = 0.1, to = 0.2, zzzzzzzzzzzz = 1 }\n"},
      {"[uncertainty]", own + "[uncertainty]\n" + unknown},
      {"an error of [uncertainty]",
       own + "[uncertainty]\nslope = { sd = 0.01, zzzzzzzzzzzz = 1 }\n"},
      {"the record of [uncertainty]",
       recorded + "[uncertainty]\nrecord = { resample = \"block\", zzzzzzzzzzzz = 1 }\n"},
      {"[identifiability]", recorded + "[identifiability]\n" + unknown},
      {"[sensitivity]", own + "[uncertainty]\nslope = { sd = 0.01 }\n[sensitivity]\n" + unknown},
      {"[[export]]", own + "[[export]]\n" + unknown + exported},
      {"the until of [[export]]",
       own + "[[export]]\n" + exported + "until = { zzzzzzzzzzzz = 1 }\n"},
      {"the top level of a season", unknown + "[season]\n"},
      {"[season]", "[season]\n" + unknown},
  };
  const std::string page = PageText();
  TempDirectory directory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    directory.Write("event.toml", c.event);
    const PipedResult run = RunVardelRun({"event.toml"}, directory.path());
    EXPECT_EQ(2, run.status) << run.errors;
    const std::vector<std::string> keys = KnownKeys(run.errors);
    EXPECT_FALSE(keys.empty()) << run.errors;
    for (const std::string& key : keys) {
      // The key as a word of its own: bold in the text, or in an example.
      const std::regex word("(^|[\\s{,\"(])" +
                            std::regex_replace(key, std::regex(R"(\.)"), R"(\.)") +
                            "($|[\\s,\"=)}])");
      EXPECT_TRUE(std::regex_search(page, word)) << key << " is not in vardel-run(1)";
    }
  }
}

// The page's first example, with the examples of this tree, leaves the tree
// as it was: its outputs go to a new temporary folder.
TEST(VardelRunManualTest, FirstExampleWritesIntoATemporaryFolder) {
  const std::string page = ReadFile(kSource / "docs/vardel-run.1");
  const std::size_t examples = page.find(".SH EXAMPLES");
  ASSERT_NE(std::string::npos, examples);
  const std::size_t start = page.find(".EX\n", examples);
  const std::size_t end = page.find(".EE\n", start);
  ASSERT_NE(std::string::npos, end);
  std::string script =
      std::regex_replace(page.substr(start + 4, end - start - 4), std::regex(R"(\\-)"), "-");
  script = std::regex_replace(script, std::regex("examples=/usr/share/doc/vardel/examples"),
                              "examples=" + (kSource / "examples").string());
  script = "export PATH=\"" + fs::path(kRunBinary).parent_path().string() + ":$PATH\"\n" + script;

  TempDirectory work;
  fs::create_directories(work.path() / "tree" / "tmp");
  work.Write("example.sh", script);
  const PipedResult run =
      RunPiped("", work.path() / "tree", {{"TMPDIR", (work.path() / "tree" / "tmp").string()}},
               {"bash", "-e", (work.path() / "example.sh").string()});
  EXPECT_EQ(0, run.status) << script << run.output << run.errors;
  // Only the temporary folder was made where the commands started.
  std::vector<fs::path> made;
  for (const fs::directory_entry& entry : fs::directory_iterator(work.path() / "tree")) {
    made.push_back(entry.path().filename());
  }
  EXPECT_EQ(std::vector<fs::path>{"tmp"}, made);
}

}  // namespace
}  // namespace vardel::testing
