// vardel-run and the dialogue over the same inputs: the same files, byte for
// byte, and the same numbers in the results table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/piped_run.h"
#include "support/recorded_data.h"
#include "support/temp_directory.h"
#include "support/vardel_run.h"

namespace vardel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VARDEL_SOURCE_DIR) / "examples";

// A hydrograph of a case: at station A ("1"), station B ("2") or a distance.
struct Hydrograph {
  std::string place;  // "1", "2", or a distance as typed
  std::string points;
  bool dimensionless = false;
};

// An event given both ways: the dialogue's answers and the event file are
// made from the same values, typed the same.
struct Case {
  const char* name;
  bool recorded = true;
  // Recorded: D, S, h1, h2, attempt K, U. Own parameters: S, K, C, H.
  std::vector<std::string> values;
  std::vector<Hydrograph> hydrographs;
  bool printer = false;   // the printed results (recorded)
  bool stationB = false;  // the station-B correction (recorded)
};

std::string FileName(std::size_t i, bool dimensionless) {
  return "hydrograph-" + std::to_string(i + 1) + (dimensionless ? "-nd" : "") + ".dat";
}

std::vector<std::string> RecordedAnswers(const Case& c) {
  std::vector<std::string> answers = {"", "", "1"};
  answers.insert(answers.end(), c.values.begin(), c.values.end());
  answers.insert(answers.end(), {"", "station-a.dat", "corrected-a.dat", c.printer ? "y" : "n"});
  answers.push_back(c.hydrographs.empty() ? "n" : "y");
  for (std::size_t i = 0; i < c.hydrographs.size(); ++i) {
    const Hydrograph& h = c.hydrographs[i];
    if (h.place == "1" || h.place == "2") {
      answers.push_back(h.place);
    } else {
      answers.insert(answers.end(), {"3", h.place});
    }
    answers.insert(answers.end(), {h.points, FileName(i, false)});
    if (h.dimensionless) {
      answers.insert(answers.end(), {"y", FileName(i, true)});
    } else {
      answers.push_back("n");
    }
    answers.push_back(i + 1 < c.hydrographs.size() ? "y" : "n");
  }
  if (!c.hydrographs.empty()) {
    if (c.stationB) {
      answers.insert(answers.end(), {"y", "station-b.dat", "corrected-b.dat"});
    } else {
      answers.push_back("n");
    }
  }
  answers.push_back("q");
  return answers;
}

std::vector<std::string> OwnAnswers(const Case& c) {
  std::vector<std::string> answers = {"", "", "2"};
  answers.insert(answers.end(), c.values.begin(), c.values.end());
  answers.push_back(c.hydrographs.empty() ? "n" : "y");
  for (std::size_t i = 0; i < c.hydrographs.size(); ++i) {
    const Hydrograph& h = c.hydrographs[i];
    answers.insert(answers.end(), {h.points, h.place, FileName(i, false)});
    if (h.dimensionless) {
      answers.insert(answers.end(), {"y", FileName(i, true)});
    } else {
      answers.push_back("n");
    }
    answers.push_back(i + 1 < c.hydrographs.size() ? "y" : "n");
  }
  if (c.hydrographs.empty()) answers.push_back("n");
  return answers;
}

std::string EventFile(const Case& c) {
  const std::vector<std::string>& v = c.values;
  std::string text;
  if (c.recorded) {
    text = "slope = " + v[1] + "\nresults = \"printer.out\"\n[stations]\ndistance = " + v[0] +
           "\nmean_velocity = " + v[5] + "\nattempt_k = " + v[4] +
           "\n[stations.a]\npeak_height = " + v[2] +
           "\nrecord = \"station-a.dat\"\ncorrected = \"corrected-a.dat\"\n[stations.b]\n" +
           "peak_height = " + v[3] + "\n";
    if (!c.printer)
      text.erase(text.find("results"), std::string("results = \"printer.out\"\n").size());
    if (c.stationB) text += "record = \"station-b.dat\"\ncorrected = \"corrected-b.dat\"\n";
  } else {
    text = "slope = " + v[0] + "\n[model]\nk = " + v[1] + "\nc = " + v[2] + "\nh = " + v[3] + "\n";
  }
  for (std::size_t i = 0; i < c.hydrographs.size(); ++i) {
    const Hydrograph& h = c.hydrographs[i];
    text += "[[hydrograph]]\n";
    text += h.place == "1"   ? "at = \"a\"\n"
            : h.place == "2" ? "at = \"b\"\n"
                             : "distance = " + h.place + "\n";
    text += "points = " + h.points + "\nfile = \"" + FileName(i, false) + "\"\n";
    if (h.dimensionless) text += "dimensionless = \"" + FileName(i, true) + "\"\n";
  }
  return text;
}

// Every file of a directory but the given inputs, by name.
std::map<std::string, std::string> Outputs(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name == "station-a.dat" || name == "station-b.dat" || name == "event.toml") continue;
    files[name] = ReadFile(entry.path());
  }
  return files;
}

// The lines of `text` between the intercept's and the table's row.
std::vector<std::string> ResultLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = text.find("Intercept is:");
  if (at == std::string::npos) return lines;
  for (int i = 0; i < 11; ++i) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

class IdentityTest : public ::testing::Test {
 protected:
  // Both ways, each in a directory of its own with the example's records.
  void RunBothWays(const Case& c) {
    SCOPED_TRACE(c.name);
    for (const TempDirectory* directory : {&dialogue_, &run_}) {
      for (const char* record : {"station-a.dat", "station-b.dat"}) {
        fs::copy_file(kExamples / record, directory->path() / record,
                      fs::copy_options::overwrite_existing);
      }
    }
    const std::vector<std::string> answers = c.recorded ? RecordedAnswers(c) : OwnAnswers(c);
    const PipedResult asked =
        RunPiped(Lines(answers), dialogue_.path(), {{"VARDEL_PRINTER", "printer.out"}});
    ASSERT_EQ(0, asked.status) << asked.errors << asked.output;
    ASSERT_NE(std::string::npos, asked.output.find("ALL DONE.")) << asked.output;
    run_.Write("event.toml", EventFile(c));
    const PipedResult ran = RunVardelRun({"--screen-table", "event.toml"}, run_.path());
    ASSERT_EQ(0, ran.status) << ran.errors << EventFile(c);

    const std::map<std::string, std::string> expected = Outputs(dialogue_.path());
    std::size_t files = c.recorded + c.printer + c.stationB;
    for (const Hydrograph& h : c.hydrographs) files += 1 + h.dimensionless;
    EXPECT_EQ(files, expected.size());
    EXPECT_EQ(expected, Outputs(run_.path()));
    EXPECT_EQ(ResultLines(asked.output), ResultLines(ran.output)) << ran.output;
    for (const auto& [name, bytes] : expected) fs::remove(dialogue_.path() / name);
    for (const auto& [name, bytes] : Outputs(run_.path())) fs::remove(run_.path() / name);
  }

  TempDirectory dialogue_;
  TempDirectory run_;
};

TEST_F(IdentityTest, TheExamplesWriteTheDialoguesFiles) {
  for (const TempDirectory* directory : {&dialogue_, &run_}) {
    for (const char* record : {"station-a.dat", "station-b.dat"}) {
      fs::copy_file(kExamples / record, directory->path() / record);
    }
  }
  const PipedResult asked =
      RunPiped(ReadFile(kExamples / "recorded-run.answers"), dialogue_.path());
  ASSERT_EQ(0, asked.status) << asked.errors;
  const PipedResult ran =
      RunVardelRun({"--screen-table", (kExamples / "recorded-run.toml").string()}, run_.path());
  ASSERT_EQ(0, ran.status) << ran.errors;
  // The records are read from the event file's directory.
  const std::map<std::string, std::string> written = Outputs(dialogue_.path());
  for (const char* name :
       {"corrected-a.dat", "corrected-b.dat", "hydrograph-a.dat", "hydrograph-b.dat"}) {
    EXPECT_EQ(written.at(name), ReadFile(run_.path() / name)) << name;
  }
  EXPECT_EQ(ResultLines(asked.output), ResultLines(ran.output));

  // The own-parameter example: the model that made the records.
  const Case own{
      "own example", false, {"0.2", "0.6", "9", "18"}, {{"700", "120"}, {"1150", "120", true}}};
  const fs::path asking = dialogue_.path() / "own";
  const fs::path running = run_.path() / "own";
  fs::create_directories(asking);
  fs::create_directories(running);
  const PipedResult ownAsked = RunPiped(Lines(OwnAnswers(own)), asking);
  ASSERT_EQ(0, ownAsked.status) << ownAsked.errors;
  const PipedResult ownRan = RunVardelRun({(kExamples / "own-run.toml").string()}, running);
  ASSERT_EQ(0, ownRan.status) << ownRan.errors;
  EXPECT_EQ(ReadFile(asking / FileName(0, false)), ReadFile(running / "hydrograph-700.dat"));
  EXPECT_EQ(ReadFile(asking / FileName(1, false)), ReadFile(running / "hydrograph-1150.dat"));
  EXPECT_EQ(ReadFile(asking / FileName(1, true)),
            ReadFile(running / "hydrograph-1150-dimensionless.dat"));
  EXPECT_EQ(120u * 20, ReadFile(running / "hydrograph-700.dat").size());
}

// Cases chosen for their edges, each run both ways.
TEST_F(IdentityTest, EdgeCasesWriteTheDialoguesFiles) {
  const Case cases[] = {
      // The settled K of the example as the attempt: one pass.
      {"a calibration of one pass",
       true,
       {"450", "0.2", "3.12", "1.93", "0.5818886", "6.7"},
       {{"100", "150", true}},
       true,
       true},
      {"a long calibration (14 passes)",
       true,
       {"450", "0.2", "3.12", "1.93", "20", "6.7"},
       {{"200", "1"}},
       false,
       true},
      // Far down the channel the times pass 99999.999: fields of "%".
      {"a distance whose times do not fit their field",
       true,
       {"450", "0.2", "3.12", "1.93", "0.5", "6.7"},
       {{"250000", "150", true}, {"91.31", "1"}},
       true,
       false},
      {"own parameters with a tiny C and one point",
       false,
       {"0.1", "0.5", "0.001", "2"},
       {{"20", "1", true}, {"20.01", "150", true}, {"40", "2"}}},
  };
  for (const Case& c : cases) RunBothWays(c);
}

// A calibration that never settles: the dialogue says so and goes on to its
// restart question; vardel-run says so, with exit status 1 and no file.
TEST_F(IdentityTest, NeverSettlingCalibrationBothWays) {
  const std::string record = RecordText(PowerLawRecord(0.6f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  dialogue_.Write("station-a.dat", record);
  run_.Write("station-a.dat", record);
  const Case c{"never settling", true, {"1000", "0.1", "3", "2", "0.5", "5"}, {}};
  const PipedResult asked = RunPiped(Lines(RecordedAnswers(c)), dialogue_.path());
  EXPECT_EQ(0, asked.status);
  const std::size_t said = asked.output.find("K did not settle: after ");
  ASSERT_NE(std::string::npos, said) << asked.output;
  const std::string passes =
      asked.output.substr(said + 24, asked.output.find(' ', said + 24) - said - 24);
  EXPECT_NE(std::string::npos, asked.output.find("Press Space bar to RUN program again"));

  run_.Write("event.toml", EventFile(c));
  const PipedResult ran = RunVardelRun({"event.toml"}, run_.path());
  EXPECT_EQ(1, ran.status);
  EXPECT_TRUE(
      ran.errors.starts_with("vardel-run: event.toml: the calibration did not settle: "
                             "after " +
                             passes + " passes the estimate of K came back"))
      << ran.errors;
  EXPECT_EQ("", ran.output);
  EXPECT_FALSE(run_.Exists("corrected-a.dat"));
}

}  // namespace
}  // namespace vardel::testing
