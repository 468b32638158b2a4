#include "import/import_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/output_set.h"
#include "cli/program_answer.h"
#include "cli/program_shell.h"
#include "cli/single_value.h"
#include "errors/basic_error.h"
#include "import/command_line.h"
#include "import/event_file.h"
#include "import/figure_text.h"
#include "import/import_error.h"
#include "import/import_report.h"
#include "import/limb_traps.h"
#include "import/logger_reader.h"
#include "import/logger_time.h"
#include "import/proposed_uncertainty.h"
#include "import/station_event.h"
#include "import/station_file.h"
#include "import/travel_velocity.h"
#include "records/station_check.h"
#include "textio/file_identity.h"
#include "textio/file_names.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

namespace fs = std::filesystem;

constexpr cli::ExitStatus kSuccess = cli::ExitStatus::kDone;
constexpr cli::ExitStatus kDataFault = cli::ExitStatus::kFailed;

constexpr std::string_view kProgram = "vardel-import";

void Complain(const std::string& message) { cli::Complain(kProgram, message); }

// Standard output, all of it, or the reason why not.
bool WriteOutput(std::string_view text) { return cli::WriteStandardOutput(kProgram, text); }

// ---- --check

cli::ExitStatus CheckFiles(const std::vector<std::string>& files) {
  cli::ExitStatus status = kSuccess;
  for (const std::string& file : files) {
    std::string text;
    try {
      const StationCheck check = CheckStationFile(file, LimbChecks());
      for (const Trap& trap : check.traps) {
        text += VisibleText(file) + ": " +
                (trap.line > 0 ? "line " + std::to_string(trap.line) + ": " : std::string()) +
                trap.what + "\n";
      }
      if (check.traps.empty()) {
        text += VisibleText(file) + ": clean: " + check.summary + "\n";
      } else {
        status = kDataFault;
      }
    } catch (const UnreadableStationFile& error) {
      Complain(error.what());
      status = kDataFault;
    }
    if (!WriteOutput(text)) return kDataFault;
  }
  return status;
}

// ---- --list-surges

cli::ExitStatus ListSurges(const ImportOptions& options) {
  const StationOptions& station = options.stations.front();
  const LoggerRecord record = ReadLoggerFile(station.file, station.read);
  const StationSurges found = FindStationSurges(record, station);
  return WriteOutput(RecordReport(record) + SurgesReport(record, found) + SurgeTable(record, found))
             ? kSuccess
             : kDataFault;
}

// ---- the import

std::vector<std::string> OutputsOf(const ImportOptions& options) {
  std::vector<std::string> outputs{*options.output};
  if (options.outputB) outputs.push_back(*options.outputB);
  if (options.event) outputs.push_back(*options.event);
  return outputs;
}

// vardel reads a station file only under a name its channels take (and
// vardel-run writes the corrected copy under the same name behind
// "corrected-").
void CheckVardelTakes(const std::string& name) {
  try {
    ExamineName("./" + fs::path(name).filename().string(), NameUse::kOpen);
  } catch (const BasicError&) {
    throw ImportError(VisibleText(name) +
                      ": vardel's reader refuses this name (it takes no control characters, and "
                      "none of \"+,:;<=>[]|\\ in a file's own name): choose another");
  }
}

// Before anything is read: no output replaces an input, none an existing
// file without --force, station B's logger file is not station A's, and
// vardel takes the names.
void CheckOutputs(const ImportOptions& options, cli::OutputSet& outputs) {
  if (options.stations.size() == 2) {
    const std::optional<FileIdentity> a = IdentityOf(options.stations[0].file);
    if (a && a == IdentityOf(options.stations[1].file)) {
      throw ImportError(VisibleText(options.stations[1].file) +
                        ": is station A's logger file too: give station B's own");
    }
  }
  for (const StationOptions& station : options.stations) outputs.ProtectInput(station.file);
  const std::vector<std::string> targets = OutputsOf(options);
  outputs.RefuseUnwritable(targets);
  CheckVardelTakes(*options.output);
  if (options.outputB) CheckVardelTakes(*options.outputB);
  outputs.RefuseExisting(targets);
}

// A name in the event file: inputs relative to the event file's folder.
std::string NameFromEvent(const std::string& file, const std::string& event) {
  const fs::path eventFolder = fs::absolute(fs::path(event)).parent_path().lexically_normal();
  const fs::path target = fs::absolute(fs::path(file)).lexically_normal();
  const fs::path relative = target.lexically_relative(eventFolder);
  return relative.empty() ? target.string() : relative.string();
}

EventStation EventStationOf(const LoggerRecord& record, const StationEvent& event,
                            const std::string& output, const std::string& eventFile,
                            const char* letter) {
  EventStation station;
  station.peakHeight = event.writtenPeak();
  station.peakSource =
      "the peak of " + record.file + " at " +
      (event.front.interpolated ? record.TimeText(event.front.time) + ", the front between two rows"
                                : PeakPlace(record, event));
  station.record = NameFromEvent(output, eventFile);
  station.loggerFile = record.file;
  station.corrected = "corrected-" + fs::path(output).filename().string();
  station.hydrograph = std::string("hydrograph-") + letter + ".dat";
  return station;
}

std::string EventText(const ImportOptions& options, const std::vector<LoggerRecord>& records,
                      const std::vector<StationEvent>& events, const TravelVelocity& velocity) {
  const std::string& eventFile = *options.event;
  EventValues values;
  values.slope = options.slope;
  values.attemptK = options.attemptK;
  values.distance = *options.distance;
  values.meanVelocity = velocity.velocity;
  values.velocitySource = velocity.source;
  values.decimals = options.decimals;
  values.a = EventStationOf(records[0], events[0], *options.output, eventFile, "a");
  values.b = EventStationOf(records[1], events[1], *options.outputB, eventFile, "b");
  values.proposedUncertainty =
      ProposedUncertainty(records[0], events[0], records[1], events[1], velocity);
  if (records[0].timeKind == TimeField::Kind::kClock) {
    values.peakClockA = ClockText(events[0].peakTime(), records[0].shownOffset);
  }
  if (values.a.corrected == values.b.corrected) {
    values.a.corrected = "corrected-a-" + fs::path(*options.output).filename().string();
    values.b.corrected = "corrected-b-" + fs::path(*options.outputB).filename().string();
  }
  for (const std::string* name :
       {&values.a.record, &values.b.record, &values.a.corrected, &values.b.corrected}) {
    if (!FitsEventFile(*name)) {
      throw ImportError(VisibleText(*name) +
                        ": the event file is UTF-8 (TOML), and this name is not");
    }
  }
  // vardel-run reads it back as it reads every value of the event file.
  if (cli::PositiveSingleFaultOf(WrittenVelocity(velocity.velocity)) != cli::SingleFault::kNone) {
    throw ImportError("the mean velocity U = " + FigureText("%.3g", velocity.velocity) + " m/s (" +
                      velocity.source + ") is written " + VelocityFigure(velocity.velocity) +
                      " in the event file, which vardel-run refuses: is --distance in metres?");
  }
  // What vardel-run refuses before its model runs, said here, where the
  // records are: station B's peak must be below station A's, and the reach
  // must fall more than the peak does.
  const auto h1 = static_cast<float>(values.a.peakHeight);
  const auto h2 = static_cast<float>(values.b.peakHeight);
  if (!(h2 < h1)) {
    throw ImportError("station B's peak (" + FigureText("%g", h2) +
                      " m) is not below station A's (" + FigureText("%g", h1) +
                      " m): vardel-run refuses such an event, as the model's peak falls as it "
                      "travels; are the two logger files the right way round?");
  }
  if (values.slope && values.attemptK) {
    const double K = static_cast<float>(*values.attemptK);
    const double drop = static_cast<double>(static_cast<float>(values.distance)) *
                        static_cast<float>(*values.slope);
    if (!(drop > (1.0 - K) / (2.0 * K) * (static_cast<double>(h1) - h2))) {
      throw ImportError("the reach is too short or too flat for the fall of the peak from " +
                        FigureText("%g", h1) + " to " + FigureText("%g", h2) +
                        " m at the attempt K: vardel-run refuses such an event; check --distance "
                        "and --slope");
    }
  }
  return EventFileText(values);
}

// How far the rows' spacing leaves the travel time open.
std::string SamplingShare(const StationEvent& a, const StationEvent& b,
                          const TravelVelocity& velocity) {
  const double intervals = a.found.interval + b.found.interval;
  return "  the rows' intervals (" + FigureText("%g s", a.found.interval) + " and " +
         FigureText("%g s", b.found.interval) + ") are " +
         FigureText("%.2f %%", 100 * intervals / velocity.seconds) + " of the travel time\n";
}

std::string StationText(const StationEvent& event) {
  return StationFileText(event.pairTime, event.pairHeight, event.decimals);
}

cli::ExitStatus Import(const ImportOptions& options) {
  cli::OutputSet outputs(options.force ? cli::ExistingOutputs::kReplaced
                                       : cli::ExistingOutputs::kRefused);
  CheckOutputs(options, outputs);
  const EventSettings settings{options.smoothSeconds, options.points, options.decimals};
  std::vector<LoggerRecord> records;
  std::vector<StationEvent> events;
  std::string report;
  for (std::size_t s = 0; s < options.stations.size(); ++s) {
    const StationOptions& station = options.stations[s];
    records.push_back(ReadLoggerFile(station.file, station.read));
    events.push_back(AnalyseStation(records.back(), station, settings));
    const std::string& output = s == 0 ? *options.output : *options.outputB;
    if (options.stations.size() == 2) report += s == 0 ? "station A: " : "station B: ";
    report += RecordReport(records.back()) + SurgesReport(records.back(), events.back().found) +
              EventReport(records.back(), events.back(), output, options.smoothSeconds);
  }
  outputs.Add(*options.output, StationText(events[0]));
  if (records.size() == 2) {
    TravelVelocity velocity =
        VelocityFromPeaks(records[0], events[0], records[1], events[1], *options.distance);
    report +=
        "mean velocity U = " + velocity.source + ": " + VelocityText(velocity.velocity) + "\n";
    report += SamplingShare(events[0], events[1], velocity);
    if (options.crossCorrelate) {
      velocity =
          VelocityFromAlignment(records[0], events[0], records[1], events[1], *options.distance);
      report += "  or " + velocity.source + ": " + VelocityText(velocity.velocity) + "\n";
    }
    outputs.Add(*options.outputB, StationText(events[1]));
    if (options.event) {
      outputs.Add(*options.event, EventText(options, records, events, velocity));
    }
  }
  outputs.Commit();
  for (const std::string& output : OutputsOf(options))
    report += VisibleText(output) + ": written\n";
  return WriteOutput(report) ? kSuccess : kDataFault;
}

cli::ExitStatus RunMode(const ImportOptions& options) {
  switch (options.mode) {
    case ImportOptions::Mode::kCheck:
      return CheckFiles(options.checked);
    case ImportOptions::Mode::kListSurges:
      return ListSurges(options);
    case ImportOptions::Mode::kImport:
      break;
  }
  return Import(options);
}

}  // namespace

int RunImport(int argc, char** argv) {
  const std::string version = std::string(kProgram) + " " + VARDEL_VERSION;
  return cli::Main(
      ParseCommandLine(argc, argv),
      cli::Program<ImportOptions>{.texts = {kProgram, ImportUsage(), version},
                                  .run = RunMode,
                                  .ownErrors = cli::ErrorsOfType<ImportError, ImportOptions>});
}

}  // namespace vardel::import
