// vardel-import's whole front end, run as main runs it, in a sandbox
// directory set up afresh for every run: the fuzzed logger file as one
// station, or two logger files as stations A and B, with the options that
// the input's first two bytes choose (the bed, the UTC offset, the unit, the
// threshold, the cut, the points, the smoothing, the decimals, the event
// file, --force over outputs that exist).
//
// The input is the two choice bytes, then station A's logger file up to the
// first byte 0, then station B's.
//
// Checked after every run: status 2 for a usage error and for nothing else;
// a failure says why and leaves every file as it was; a success writes
// exactly the station files and the event file asked for, nothing else (no
// temporary); each station file is one that vardel's own reader reads whole,
// starting at its peak, in at most the pairs asked, as many as the report
// says; the event file, read back by vardel-run's reader, names the station
// files written and holds their peaks and the distance given.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "front_end_sandbox.h"
#include "fuzz_check.h"
#include "import/command_line.h"
#include "import/import_program.h"
#include "import/vardel_reading.h"
#include "run/event_reader.h"

namespace vardel::fuzz {
namespace {

struct Choices {
  std::vector<std::string> arguments;
  std::size_t points = 100;
  int decimals = 2;
  bool twoStations = false;
  bool event = false;
};

Choices ChoicesOf(unsigned char first, unsigned char second) {
  Choices choices;
  std::vector<std::string>& words = choices.arguments;
  const auto add = [&words](std::initializer_list<const char*> more) {
    words.insert(words.end(), more.begin(), more.end());
  };
  if ((first & 3) == 1) add({"--bed", "0"});
  if ((first & 3) == 2) add({"--bed", "0.05"});
  if ((first & 3) == 3) add({"--bed-window", "0/60"});
  if ((first & 12) == 4) add({"--utc-offset", "+01:00"});
  if ((first & 12) == 8) add({"--utc-offset", "-02:30"});
  // A logger file as the example's TOA5 (its heights in "Stage") or its CSV.
  if ((first & 12) == 12) {
    add({"--delimiter", ";", "--decimal-comma"});
  } else {
    add({"--height-column", "Stage"});
  }
  if ((first & 48) == 16) add({"--unit", "cm"});
  if ((first & 48) == 32) add({"--unit", "mm"});
  if ((first & 48) == 48) add({"--unit", "ft"});
  if (first & 64) add({"--threshold", "0.5"});
  if (first & 128) add({"--cut", "0.25"});
  static constexpr std::size_t kPoints[] = {100, 5, 2, 40};
  choices.points = kPoints[second & 3];
  if ((second & 3) != 0) add({"--points", std::to_string(choices.points).c_str()});
  choices.twoStations = (second & 4) != 0;
  choices.event = choices.twoStations && (second & 8) != 0;
  if (second & 16) add({"--smooth", "10"});
  if (choices.twoStations && (second & 32)) add({"--cross-correlate"});
  if (second & 64) add({"--force"});
  if (second & 128) {
    choices.decimals = 3;
    add({"--decimals", "3"});
  }
  add({"a.log", "-o", "a.dat"});
  if (choices.twoStations) add({"b.log", "--distance", "450", "-O", "b.dat"});
  if (choices.event) add({"--event", "event.toml", "--slope", "0.2", "--attempt-k", "0.5"});
  return choices;
}

void ResetSandbox(std::string_view a, std::string_view b) {
  ClearSandbox();
  WriteFile(Sandbox() / "a.log", a);
  WriteFile(Sandbox() / "b.log", b);
  // An output of an earlier run, replaced only with --force.
  WriteFile(Sandbox() / "a.dat", "  0.000    1.000\r\n");
}

// "NAME: N pairs; ..." in the report: N.
long PairsReported(const std::string& report, const std::string& name) {
  const std::string start = "\n  " + name + ": ";
  const std::size_t at = report.find(start);
  if (at == std::string::npos) return -1;
  return std::strtol(report.c_str() + at + start.size(), nullptr, 10);
}

// The station file as vardel reads it, checked; its peak height.
float CheckStationFile(const std::string& name, const std::string& report, const Choices& choices,
                       std::string_view input) {
  const import::VardelReading reading = import::ReadAsVardel((Sandbox() / name).string());
  Check(reading.error == 0 && !reading.time.empty(), "vardel reads a station file whole", input);
  Check(reading.time.size() <= choices.points, "a station file has at most the pairs asked", input);
  Check(reading.time.front() == 0, "a station file starts at the peak", input);
  for (std::size_t i = 0; i < reading.time.size(); ++i) {
    Check(reading.height[i] > 0 && reading.height[i] <= reading.height.front(),
          "heights lie above the bed and below the peak", input);
    Check(i == 0 || reading.time[i] > reading.time[i - 1], "the pairs' times increase", input);
  }
  Check(PairsReported(report, name) == static_cast<long>(reading.time.size()),
        "the report gives the pairs written", input);
  return reading.height.front();
}

void CheckEventFile(float peakA, float peakB, const Choices& choices, std::string_view input) {
  const run::Event event = run::ReadEvent(ReadFile(Sandbox() / "event.toml"), "event.toml");
  Check(event.mode == run::EventMode::kRecorded, "the event file is of a recorded event", input);
  Check(event.recordA == "a.dat" && event.recordB == "b.dat",
        "the event file names the station files written", input);
  const float step = std::pow(10.0F, static_cast<float>(-choices.decimals));
  Check(std::abs(event.recorded.h1 - peakA) < step / 2 &&
            std::abs(event.recorded.h2 - peakB) < step / 2,
        "the event's peaks are those of the station files", input);
  Check(event.recorded.D == 450.0F && event.recorded.S == 0.2F && event.recorded.K == 0.5F,
        "the event holds the distance, slope and K given", input);
}

void RunOnce(std::string_view input) {
  Sandbox("vardel-import-fuzz");
  if (input.size() < 2) return;
  const Choices choices =
      ChoicesOf(static_cast<unsigned char>(input[0]), static_cast<unsigned char>(input[1]));
  const std::string_view loggers = input.substr(2);
  const std::size_t end = std::min(loggers.find('\0'), loggers.size());
  ResetSandbox(loggers.substr(0, end), end < loggers.size() ? loggers.substr(end + 1) : "");

  std::vector<std::string> words = {"vardel-import"};
  words.insert(words.end(), choices.arguments.begin(), choices.arguments.end());
  std::vector<char*> argv = Argv(words);
  const import::ImportCommandLine parsed =
      import::ParseCommandLine(static_cast<int>(words.size()), argv.data());
  const std::map<std::string, std::string> before = SandboxFiles();

  const fs::path started = fs::current_path();
  fs::current_path(Sandbox());
  Capture output(STDOUT_FILENO, ".out");
  Capture errors(STDERR_FILENO, ".err");
  const int status = import::RunImport(static_cast<int>(words.size()), argv.data());
  const std::string errorText = errors.Finish();
  const std::string report = "\n" + output.Finish();
  fs::current_path(started);

  Check(status == 0 || status == 1 || status == 2, "the run ends with status 0, 1 or 2", input);
  Check((status == 2) == std::holds_alternative<cli::UsageError>(parsed),
        "status 2 for a usage error and for nothing else", input);
  Check(status == 0 || errorText.starts_with("vardel-import: "), "a failure says why", input);
  Check(IsVisibleText(report), "standard output is visible text", input);
  Check(IsVisibleText(errorText), "standard error is visible text", input);

  const std::map<std::string, std::string> after = SandboxFiles();
  if (status != 0) {
    Check(after == before, "a run that fails leaves every file as it was", input);
    return;
  }
  std::map<std::string, std::string> expected = {{"a.dat", ""}};
  if (choices.twoStations) expected["b.dat"] = "";
  if (choices.event) expected["event.toml"] = "";
  for (const auto& [name, contents] : after) {
    const auto found = before.find(name);
    if (found != before.end() && found->second == contents) continue;
    Check(expected.contains(name), "nothing is written but the outputs asked for", input);
  }
  Check(after.size() == before.size() + expected.size() - 1, "every output is written", input);
  const float peakA = CheckStationFile("a.dat", report, choices, input);
  if (!choices.twoStations) return;
  const float peakB = CheckStationFile("b.dat", report, choices, input);
  if (choices.event) CheckEventFile(peakA, peakB, choices, input);
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vardel::fuzz::PlainEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  vardel::fuzz::RunOnce(std::string_view(reinterpret_cast<const char*>(bytes), size));
  return 0;
}
