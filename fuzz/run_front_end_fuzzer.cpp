// vardel-run's whole front end, run as main runs it, on an event file of the
// input's bytes and a random command line, in a sandbox directory set up
// afresh for every run: the example's two records, an output that exists, a
// link to it, a dangling link and an empty folder, so that the refusal of
// existing outputs, --force, the plain run, the sweep, the profile and the
// studies are all within reach.
//
// The input is the event file's bytes up to the first byte 0, then the
// arguments, each ended by a byte 0 (none: "event.toml"); every "/" of an
// argument is taken as "_". The run is on one thread (--jobs=1 first) or two; an
// event whose names leave the sandbox, or whose work is more than a few
// members and rows, is not run; a season's file runs the sandbox's three
// surges (surge-*.toml) at most.
//
// Checked after every run: status 2 for a usage error or an event file the
// reader refuses, else 0 or 1; a failure says why and leaves every file as
// it was; an output that exists (a file, a link, a dangling link) is refused
// without --force; a success writes exactly the outputs the event names (and the
// summary; through a link to a file, that file; the output folder made when
// missing), each read back: a hydrograph's lines are its
// points of two numbers, a profile's table has a row for each distance, place and station, a
// sweep's a row for each member, the summary is JSON and holds the results
// table's numbers; nothing else is new
// or changed, so no temporary is left; standard output and error are
// visible text.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
#include "json_check.h"
#include "run/band_files.h"
#include "run/command_line.h"
#include "run/event_reader.h"
#include "run/run_program.h"
#include "run/season_reader.h"

#ifndef VARDEL_EXAMPLES
#error "VARDEL_EXAMPLES names the folder of the example records"
#endif

namespace vardel::fuzz {
namespace {

constexpr std::int64_t kMostMembers = 24;
constexpr std::size_t kMostRows = 40;
constexpr std::size_t kMostHydrographs = 6;

// A name the event or the command line gives stays within the sandbox.
bool StaysInside(const std::string& name) {
  if (name.empty()) return true;
  const fs::path path(name);
  if (path.is_absolute()) return false;
  for (const fs::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::vector<std::string> NamesOf(const run::Event& event) {
  std::vector<std::string> names = {event.recordA, event.recordB, event.correctedA,
                                    event.correctedB, event.results};
  for (const run::HydrographEntry& entry : event.hydrographs) {
    names.push_back(entry.file);
    names.push_back(entry.dimensionless);
    names.push_back(entry.csv);
  }
  for (const run::ExportEntry& entry : event.exports) names.push_back(entry.file);
  if (event.sweep) names.push_back(event.sweep->table);
  if (event.profile) {
    names.push_back(event.profile->table);
    names.push_back(event.profile->svg);
  }
  if (event.uncertainty) names.push_back(event.uncertainty->bandFiles);
  if (event.sensitivity) names.push_back(event.sensitivity->svg);
  return names;
}

// Small enough to run within the fuzzer's pace.
bool IsSmall(const run::Event& event) {
  if (event.hydrographs.size() > kMostHydrographs) return false;
  if (event.sweep && event.sweep->members > kMostMembers) return false;
  std::size_t rows = 0;
  if (event.profile) {
    rows = event.profile->request.distances.size() + event.profile->request.places.size();
    if (rows > kMostRows) return false;
  }
  if (event.uncertainty) {
    const std::int64_t members = event.uncertainty->members;
    if (members > kMostMembers || members * static_cast<std::int64_t>(rows + 1) > 400) {
      return false;
    }
  }
  return !event.sensitivity || event.sensitivity->base <= 4;
}

std::string Normal(const fs::path& path) { return path.lexically_normal().string(); }

// What a run that succeeds writes, by name from the sandbox, with what each
// must hold: the points of a hydrograph, the rows of a table (0: not
// counted), or -1 for a JSON text.
std::map<std::string, long> ExpectedOutputs(const run::Event& event,
                                            const run::RunOptions& options) {
  std::map<std::string, long> outputs;
  const fs::path folder(options.outputDirectory);
  const auto add = [&](const std::string& name, long holds) {
    if (!name.empty()) outputs[Normal(folder / name)] = holds;
  };
  if (event.sweep) {
    add(event.sweep->table, static_cast<long>(event.sweep->members));
    return outputs;
  }
  add(event.correctedA, 0);
  add(event.correctedB, 0);
  add(event.results, 0);
  for (const run::HydrographEntry& entry : event.hydrographs) {
    add(entry.file, entry.points);
    add(entry.dimensionless, entry.points);
    add(entry.csv, 0);
  }
  for (const run::ExportEntry& entry : event.exports) add(entry.file, 0);
  if (event.profile) {
    const ProfileRequest& request = event.profile->request;
    // A recorded event's profile has the two stations' rows as well.
    const std::size_t stations = event.mode == run::EventMode::kRecorded ? 2 : 0;
    add(event.profile->table,
        static_cast<long>(request.distances.size() + request.places.size() + stations));
    add(event.profile->svg, 0);
  }
  for (const run::BandFile& band : run::BandFilesOf(event)) add(band.name, 0);
  if (event.sensitivity) add(event.sensitivity->svg, 0);
  if (options.summary) outputs[Normal(*options.summary)] = -1;
  return outputs;
}

// An output named by a link to a file replaces that file, and the link
// stays; a dangling link is replaced by the output.
std::map<std::string, long> ThroughLinks(const std::map<std::string, long>& outputs,
                                         const std::map<std::string, std::string>& files) {
  std::map<std::string, long> written;
  for (const auto& [name, holds] : outputs) {
    const auto file = files.find(name);
    if (file == files.end() || !file->second.starts_with("-> ")) {
      written[name] = holds;
      continue;
    }
    const std::string end = Normal(fs::path(name).parent_path() / file->second.substr(3));
    const auto target = files.find(end);
    const bool regular =
        target != files.end() && !target->second.starts_with("-> ") && target->second != "/";
    written[regular ? end : name] = holds;
  }
  return written;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

void CheckHydrographFile(const std::string& text, long points, std::string_view input) {
  const std::vector<std::string> lines = Lines(text);
  Check(static_cast<long>(lines.size()) == points, "a hydrograph has its points", input);
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string time, height, more;
    fields >> time >> height;
    Check(IsNumber(time) && IsNumber(height) && !(fields >> more),
          "a hydrograph's line is two numbers", input);
  }
}

// A table's header and a row for each member, distance or place.
void CheckTable(const std::string& text, long rows, std::string_view input) {
  const std::vector<std::string> lines = Lines(text);
  Check(static_cast<long>(lines.size()) == rows + 1, "a table has a header and its rows", input);
  const auto columns = std::count(lines[0].begin(), lines[0].end(), '\t');
  for (const std::string& line : lines) {
    Check(std::count(line.begin(), line.end(), '\t') == columns, "a row has every column", input);
  }
}

void CheckOutput(const std::string& name, const std::string& text, const run::Event& event,
                 long holds, std::string_view input) {
  Check(!text.starts_with("-> ") && text != "/", "an output is a file", input);
  if (holds < 0) {
    Check(IsJson(text), "the summary is JSON", input);
  } else if (holds > 0 && event.sweep) {
    CheckTable(text, holds, input);
  } else if (holds > 0 && event.profile && name.ends_with(event.profile->table) &&
             !event.profile->table.empty()) {
    CheckTable(text, holds, input);
  } else if (holds > 0) {
    CheckHydrographFile(text, holds, input);
  }
}

// The value of the summary's top-level quantity `name`, if it has one.
std::optional<double> SummaryValue(const std::string& json, const std::string& name) {
  const std::string key = "\n  \"" + name + "\": {\"value\": ";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(json.c_str() + at + key.size(), nullptr);
}

// A recorded event's results table on standard output (U, h1, h2, x, H, L,
// t, k, C as the results screen rounds them) gives the summary's numbers.
void CheckSummaryAgainstTable(const std::string& json, const std::string& output,
                              std::string_view input) {
  const std::size_t rule = output.find("\n-----");
  if (rule == std::string::npos) return;
  const std::size_t start = output.find('\n', rule + 1);
  if (start == std::string::npos) return;
  std::istringstream row(output.substr(start + 1, output.find('\n', start + 1) - start - 1));
  std::vector<std::string> cells;
  for (std::string cell; row >> cell;) cells.push_back(cell);
  if (cells.size() != 9) return;
  const char* names[] = {"x", "H", "L", "t", "K", "C"};
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string& cell = cells[3 + i];
    if (!IsNumber(cell)) continue;  // a number too wide for its field
    const std::size_t point = cell.find('.');
    const double half =
        0.5 * std::pow(10.0, -static_cast<double>(
                                 point == std::string::npos ? 0 : cell.size() - point - 1));
    const std::optional<double> value = SummaryValue(json, names[i]);
    Check(value && std::abs(*value - std::strtod(cell.c_str(), nullptr)) <= half * 1.0001,
          "the summary's numbers are the results table's", input);
  }
}

// A folder that did not exist, made for an output within it.
bool IsMadeFolder(const std::string& name, const std::string& contents,
                  const std::map<std::string, long>& expected) {
  if (contents != "/") return false;
  return std::any_of(expected.begin(), expected.end(),
                     [&name](const auto& output) { return output.first.starts_with(name + "/"); });
}

// A season of the sandbox's surges, a few members a study.
bool IsSmallSeason(const run::SeasonPlan& season) {
  if (season.events.size() > 3 || !StaysInside(season.table) || !StaysInside(season.svg)) {
    return false;
  }
  for (const std::string& event : season.events) {
    if (!Normal(event).starts_with(Sandbox().string() + "/")) return false;
  }
  if (!season.HasUncertainty()) return true;
  try {
    return season.UncertaintyFor(run::EventMode::kRecorded, {}).members <= kMostMembers;
  } catch (const run::EventError&) {
    return false;
  }
}

// A season writes its table and its figure, or nothing; an output that
// exists is refused without --force.
void CheckSeasonRun(const run::SeasonPlan& season, const run::RunOptions& options, int status,
                    const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after, std::string_view input) {
  if (status != 0) {
    Check(after == before, "a season that fails leaves every file as it was", input);
    return;
  }
  const fs::path folder(options.outputDirectory);
  std::map<std::string, long> named = {{Normal(folder / season.table), 0}};
  if (!season.svg.empty()) named[Normal(folder / season.svg)] = 0;
  for (const auto& [name, holds] : named) {
    Check(options.force || !before.contains(name), "an output that exists is refused", input);
  }
  const std::map<std::string, long> expected = ThroughLinks(named, before);
  for (const auto& [name, contents] : after) {
    const auto found = before.find(name);
    if (found != before.end() && found->second == contents) continue;
    if (IsMadeFolder(name, contents, expected)) continue;
    Check(expected.contains(name), "a season writes its table and figure alone", input);
  }
  for (const auto& [name, holds] : expected) {
    Check(after.contains(name), "a season that succeeded wrote its table", input);
  }
}

// Three recorded surges of the example's records, for a season to run.
void WriteSurges() {
  const char* peaks[][2] = {{"3.12", "1.93"}, {"3.0", "1.9"}, {"3.3", "2.0"}};
  for (int i = 0; i < 3; ++i) {
    WriteFile(Sandbox() / ("surge-" + std::to_string(i + 1) + ".toml"),
              std::string("slope = 0.2\n[stations]\ndistance = 450\nmean_velocity = 6.7\n"
                          "attempt_k = 0.5\n[stations.a]\npeak_height = ") +
                  peaks[i][0] + "\nrecord = \"station-a.dat\"\n[stations.b]\npeak_height = " +
                  peaks[i][1] + "\n");
  }
}

void ResetSandbox(std::string_view bytes) {
  ClearSandbox();
  const fs::path examples(VARDEL_EXAMPLES);
  for (const char* record : {"station-a.dat", "station-b.dat"}) {
    fs::copy_file(examples / record, Sandbox() / record);
  }
  WriteFile(Sandbox() / "event.toml", bytes);
  WriteFile(Sandbox() / "old.dat", "an output of an earlier run\n");
  fs::create_symlink("old.dat", Sandbox() / "link.dat");
  fs::create_symlink("nowhere.dat", Sandbox() / "dangling.dat");
  fs::create_directory(Sandbox() / "out");
  WriteSurges();
}

void RunOnce(std::string_view input) {
  Sandbox("vardel-run-fuzz");
  const auto [bytes, arguments] = Split(input);
  std::vector<std::string> words = {"vardel-run", "--jobs=1"};
  if (arguments.empty()) words.emplace_back("event.toml");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Argv(words);
  const run::RunCommandLine parsed =
      run::ParseRunCommandLine(static_cast<int>(words.size()), argv.data());
  const auto* options = std::get_if<run::RunOptions>(&parsed);
  ResetSandbox(bytes);

  // The reader's own answer on the event file the command line names.
  std::optional<run::Event> event;
  std::optional<run::SeasonPlan> season;
  bool refused = false;
  if (options != nullptr) {
    if (options->jobs < 1 || options->jobs > 2 || !StaysInside(options->event) ||
        !StaysInside(options->outputDirectory) || !StaysInside(options->summary.value_or(""))) {
      return;
    }
    const fs::path eventFile = Sandbox() / options->event;
    const std::string text = ReadFile(eventFile);
    if (text.find("season") != std::string::npos) {
      try {
        season = run::ReadSeason(text, eventFile.string());
      } catch (const run::EventError&) {
        refused = true;
      }
      if (season && !IsSmallSeason(*season)) return;
    }
    std::error_code unreadable;
    if (season || refused) {
      // read as a season's file
    } else if (fs::is_regular_file(eventFile, unreadable)) {
      try {
        event = run::ReadEvent(ReadFile(eventFile), options->event);
      } catch (const run::EventError&) {
        refused = true;
      }
    } else {
      refused = true;
    }
    if (event) {
      for (const std::string& name : NamesOf(*event)) {
        if (!StaysInside(name)) return;
      }
      if (!IsSmall(*event)) return;
    }
  }
  const std::map<std::string, std::string> before = SandboxFiles();

  const fs::path started = fs::current_path();
  fs::current_path(Sandbox());
  Capture output(STDOUT_FILENO, ".out");
  Capture errors(STDERR_FILENO, ".err");
  const int status = run::RunProgram(static_cast<int>(words.size()), argv.data());
  const std::string errorText = errors.Finish();
  const std::string outputText = output.Finish();
  fs::current_path(started);

  Check(status == 0 || status == 1 || status == 2, "the run ends with status 0, 1 or 2", input);
  if (std::holds_alternative<cli::UsageError>(parsed)) {
    Check(status == 2, "a usage error ends with status 2", input);
  }
  std::error_code unknown;
  if (options != nullptr && refused && fs::exists(Sandbox() / options->event, unknown)) {
    Check(status == 2, "an event file the reader refuses ends with status 2", input);
  }
  if (event) Check(status != 2 || !errorText.empty(), "a status 2 says why", input);
  Check(status == 0 || errorText.starts_with("vardel-run: "), "a failure says why", input);
  Check(IsVisibleText(outputText), "standard output is visible text", input);
  Check(IsVisibleText(errorText), "standard error is visible text", input);

  const std::map<std::string, std::string> after = SandboxFiles();
  if (season) {
    CheckSeasonRun(*season, *options, status, before, after, input);
    return;
  }
  if (status == 0 && options != nullptr && event && !options->force) {
    // Without --force an output that exists, even as a dangling link, is refused.
    for (const auto& [name, holds] : ExpectedOutputs(*event, *options)) {
      Check(!before.contains(name), "an output that exists is refused without --force", input);
    }
  }
  if (status != 0 || options == nullptr || !event) {
    Check(after == before, "a run that fails leaves every file as it was", input);
    return;
  }
  const std::map<std::string, long> expected =
      ThroughLinks(ExpectedOutputs(*event, *options), before);
  for (const auto& [name, contents] : after) {
    const auto found = before.find(name);
    if (found != before.end() && found->second == contents) continue;
    if (IsMadeFolder(name, contents, expected)) continue;
    const auto named = expected.find(name);
    Check(named != expected.end(), "nothing is written but the outputs the event names", input);
    CheckOutput(name, contents, *event, named->second, input);
    if (named->second < 0 && event->mode == run::EventMode::kRecorded && !options->quiet) {
      CheckSummaryAgainstTable(contents, outputText, input);
    }
  }
  for (const auto& [name, holds] : expected) {
    Check(after.contains(name), "a run that succeeded wrote every output", input);
  }
  for (const auto& [name, contents] : before) {
    Check(after.contains(name), "no file of the sandbox goes", input);
  }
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
