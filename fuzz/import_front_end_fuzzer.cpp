// vardel-import's whole front end, run as main runs it, in a sandbox
// directory set up afresh for every run: the fuzzed logger file as one
// station, or two logger files as stations A and B, with the options that
// the input's first two bytes choose (the bed, the UTC offset, the unit, the
// threshold, the cut, the points, the smoothing, the decimals, the event
// file, --force over outputs that exist).
//
// The input is three choice bytes (the third: station files named with DEL
// or a control character and a quotation mark, a --list-surges run first),
// then station A's logger file up to the first byte 0, then station B's.
//
// Checked after every run: status 2 for a usage error and for nothing else;
// a failure says why and leaves every file as it was; a success writes
// exactly the station files and the event file asked for, nothing else (no
// temporary); each station file is one that vardel's own reader reads whole,
// starting at its peak, in at most the pairs asked, as many as the report
// says, with the listing's highest peak; the event file, read back by
// vardel-run's reader, names the station files written and holds their
// peaks, the distance given and the report's velocity.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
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
  std::vector<std::string> logger;  // the options of the logger files and the event
  std::vector<std::string> arguments;
  std::string outputA = "a.dat";
  std::string outputB = "b.dat";
  bool listSurges = false;
  bool smoothed = false;
  std::size_t points = 100;
  int decimals = 2;
  bool twoStations = false;
  bool event = false;
};

Choices ChoicesOf(unsigned char first, unsigned char second, unsigned char third) {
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
  choices.smoothed = (second & 16) != 0;
  if (choices.smoothed) add({"--smooth", "10"});
  if (choices.twoStations && (second & 32)) add({"--cross-correlate"});
  if (second & 64) add({"--force"});
  if (second & 128) {
    choices.decimals = 3;
    add({"--decimals", "3"});
  }
  choices.logger = words;
  // Names that the event file's strings must escape.
  if (third & 1) choices.outputA = "a\x7f.dat";
  if (third & 2) choices.outputB = "b\x1f\"\\.dat";
  choices.listSurges = (third & 4) != 0;
  add({"a.log", "-o", choices.outputA.c_str()});
  if (choices.twoStations) add({"b.log", "--distance", "450", "-O", choices.outputB.c_str()});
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
  // vardel takes names of its own rules: a copy under a plain name.
  const fs::path copy = Sandbox().parent_path() / (Sandbox().filename().string() + ".dat");
  fs::copy_file(Sandbox() / name, copy, fs::copy_options::overwrite_existing);
  const import::VardelReading reading = import::ReadAsVardel(copy.string());
  fs::remove(copy);
  Check(reading.error == 0 && !reading.time.empty(), "vardel reads a station file whole", input);
  Check(reading.time.size() <= choices.points, "a station file has at most the pairs asked", input);
  Check(reading.time.front() == 0, "a station file starts at the peak", input);
  for (std::size_t i = 0; i < reading.time.size(); ++i) {
    Check(reading.height[i] > 0 && reading.height[i] <= reading.height.front(),
          "heights lie above the bed and below the peak", input);
    Check(i == 0 || reading.time[i] > reading.time[i - 1], "the pairs' times increase", input);
  }
  // The report shows a name with control characters as it can.
  const bool plain = std::all_of(name.begin(), name.end(), [](char ch) {
    return static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f;
  });
  Check(!plain || PairsReported(report, name) == static_cast<long>(reading.time.size()),
        "the report gives the pairs written", input);
  return reading.height.front();
}

// The velocity the report ends with: "...: 6.716 m/s", the alignment's when
// there are two.
std::optional<double> ReportedVelocity(const std::string& report) {
  std::size_t at = report.find("\nmean velocity U = ");
  if (at == std::string::npos) return std::nullopt;
  // The alignment's line may follow a note on the rows' intervals.
  if (const std::size_t alignment = report.find("\n  or ", at); alignment != std::string::npos) {
    at = alignment;
  }
  const std::size_t end = report.find('\n', at + 1);
  const std::string line = report.substr(at + 1, end - at - 1);
  const std::size_t colon = line.rfind(": ");
  if (colon == std::string::npos || !line.ends_with(" m/s")) return std::nullopt;
  return std::strtod(line.c_str() + colon + 2, nullptr);
}

void CheckEventFile(float peakA, float peakB, const Choices& choices, const std::string& report,
                    std::string_view input) {
  const run::Event event = run::ReadEvent(ReadFile(Sandbox() / "event.toml"), "event.toml");
  Check(event.mode == run::EventMode::kRecorded, "the event file is of a recorded event", input);
  Check(event.recordA == choices.outputA && event.recordB == choices.outputB,
        "the event file names the station files written", input);
  const float step = std::pow(10.0F, static_cast<float>(-choices.decimals));
  Check(std::abs(event.recorded.h1 - peakA) < step / 2 &&
            std::abs(event.recorded.h2 - peakB) < step / 2,
        "the event's peaks are those of the station files", input);
  Check(event.recorded.D == 450.0F && event.recorded.S == 0.2F && event.recorded.K == 0.5F,
        "the event holds the distance, slope and K given", input);
  const std::optional<double> velocity = ReportedVelocity(report);
  Check(velocity && std::abs(event.recorded.U - *velocity) <= 0.0005 + 1e-6 * *velocity,
        "the event's velocity is the report's", input);
}

struct Run {
  int status = 0;
  std::string output;  // after a line end, so that every line starts after one
  std::string errors;
};

Run RunImport(std::vector<std::string> arguments) {
  std::vector<std::string> words = {"vardel-import"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Argv(words);
  const fs::path started = fs::current_path();
  fs::current_path(Sandbox());
  Capture output(STDOUT_FILENO, ".out");
  Capture errors(STDERR_FILENO, ".err");
  Run run;
  run.status = import::RunImport(static_cast<int>(words.size()), argv.data());
  run.errors = errors.Finish();
  run.output = "\n" + output.Finish();
  fs::current_path(started);
  return run;
}

// The highest peak of --list-surges' table: its column "peak (m)".
std::optional<double> HighestListedPeak(const std::string& table) {
  std::optional<double> highest;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    std::string number, time, peak;
    if (!(cells >> number >> time >> peak) || number == "surge" || !IsNumber(number)) continue;
    const double value = std::strtod(peak.c_str(), nullptr);
    if (!highest || value > *highest) highest = value;
  }
  return highest;
}

void RunOnce(std::string_view input) {
  Sandbox("vardel-import-fuzz");
  if (input.size() < 3) return;
  const auto byte = [input](std::size_t at) { return static_cast<unsigned char>(input[at]); };
  const Choices choices = ChoicesOf(byte(0), byte(1), byte(2));
  const std::string_view loggers = input.substr(3);
  const std::size_t end = std::min(loggers.find('\0'), loggers.size());
  ResetSandbox(loggers.substr(0, end), end < loggers.size() ? loggers.substr(end + 1) : "");

  std::optional<double> listedPeak;
  if (choices.listSurges) {
    std::vector<std::string> list = choices.logger;
    list.insert(list.end(), {"--list-surges", "a.log"});
    const Run listing = RunImport(list);
    Check(listing.status != 0 || listing.errors.empty(), "a listing that succeeds says nothing",
          input);
    if (listing.status == 0) listedPeak = HighestListedPeak(listing.output);
  }

  std::vector<std::string> words = {"vardel-import"};
  words.insert(words.end(), choices.arguments.begin(), choices.arguments.end());
  std::vector<char*> argv = Argv(words);
  const import::ImportCommandLine parsed =
      import::ParseCommandLine(static_cast<int>(words.size()), argv.data());
  const std::map<std::string, std::string> before = SandboxFiles();
  const Run run = RunImport(choices.arguments);
  const std::string& report = run.output;

  Check(run.status == 0 || run.status == 1 || run.status == 2, "the run ends with status 0, 1 or 2",
        input);
  Check((run.status == 2) == std::holds_alternative<cli::UsageError>(parsed),
        "status 2 for a usage error and for nothing else", input);
  Check(run.status == 0 || run.errors.starts_with("vardel-import: "), "a failure says why", input);
  Check(IsVisibleText(report), "standard output is visible text", input);
  Check(IsVisibleText(run.errors), "standard error is visible text", input);

  const std::map<std::string, std::string> after = SandboxFiles();
  if (run.status != 0) {
    Check(after == before, "a run that fails leaves every file as it was", input);
    return;
  }
  std::set<std::string> expected = {choices.outputA};
  if (choices.twoStations) expected.insert(choices.outputB);
  if (choices.event) expected.insert("event.toml");
  for (const auto& [name, contents] : after) {
    const auto found = before.find(name);
    if (found != before.end() && found->second == contents) continue;
    Check(expected.contains(name), "nothing is written but the outputs asked for", input);
  }
  for (const std::string& name : expected) {
    Check(after.contains(name), "every output is written", input);
  }
  const float peakA = CheckStationFile(choices.outputA, report, choices, input);
  if (listedPeak && !choices.smoothed) {
    // The highest surge is the event, and its peak row the station file's first.
    const double step = std::pow(10.0, -choices.decimals);
    Check(std::abs(*listedPeak - peakA) <= 0.0005 + step / 2 + 1e-6,
          "the listing's highest peak is the station file's", input);
  }
  if (!choices.twoStations) return;
  const float peakB = CheckStationFile(choices.outputB, report, choices, input);
  if (choices.event) CheckEventFile(peakA, peakB, choices, report, input);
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
