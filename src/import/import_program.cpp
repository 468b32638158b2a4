#include "import/import_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/file_identity.h"
#include "cli/output_set.h"
#include "cli/program_answer.h"
#include "import/command_line.h"
#include "import/event_file.h"
#include "import/figure_text.h"
#include "import/import_error.h"
#include "import/import_report.h"
#include "import/logger_reader.h"
#include "import/station_event.h"
#include "import/station_file.h"
#include "import/travel_velocity.h"
#include "records/station_check.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

namespace fs = std::filesystem;

constexpr int kSuccess = 0;
constexpr int kDataFault = 1;

constexpr std::string_view kProgram = "vardel-import";

void Complain(const std::string& message) { cli::Complain(kProgram, message); }

// Standard output, all of it, or the reason why not.
bool WriteOutput(std::string_view text) { return cli::WriteStandardOutput(kProgram, text); }

// ---- --check

int CheckFiles(const std::vector<std::string>& files) {
  int status = kSuccess;
  for (const std::string& file : files) {
    std::string text;
    try {
      const StationCheck check = CheckStationFile(file);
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

int ListSurges(const ImportOptions& options) {
  const StationOptions& station = options.stations.front();
  const LoggerRecord record = ReadLoggerFile(station.file, station.read);
  const StationSurges found = FindStationSurges(record, station);
  return WriteOutput(RecordReport(record) + SurgesReport(found) + SurgeTable(record, found))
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

// Before anything is read: no output replaces an input, none an existing
// file without --force.
void CheckOutputs(const ImportOptions& options) {
  std::string existing;
  for (const std::string& output : OutputsOf(options)) {
    const std::optional<cli::FileIdentity> identity = cli::IdentityOf(output);
    for (const StationOptions& station : options.stations) {
      if (identity && identity == cli::IdentityOf(station.file)) {
        throw ImportError(VisibleText(output) + ": is an input of this run; not overwritten");
      }
    }
    if (!options.force && cli::NameExists(output)) {
      existing += (existing.empty() ? "" : ", ") + VisibleText(output);
    }
  }
  if (!existing.empty()) {
    throw ImportError(existing + (existing.find(", ") == std::string::npos ? " exists" : " exist") +
                      ": give --force to replace");
  }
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
  station.peakSource = "the peak of " + record.file + " at " + PeakPlace(record, event);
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
  return EventFileText(values);
}

std::string StationText(const StationEvent& event) {
  return StationFileText(event.pairTime, event.pairHeight, event.decimals);
}

int Import(const ImportOptions& options) {
  CheckOutputs(options);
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
    report += RecordReport(records.back()) + SurgesReport(events.back().found) +
              EventReport(records.back(), events.back(), output, options.smoothSeconds);
  }
  cli::OutputSet outputs;
  for (const StationOptions& station : options.stations) outputs.ProtectInput(station.file);
  outputs.Add(*options.output, StationText(events[0]));
  if (records.size() == 2) {
    TravelVelocity velocity =
        VelocityFromPeaks(records[0], events[0], records[1], events[1], *options.distance);
    report +=
        "mean velocity U = " + velocity.source + ": " + VelocityText(velocity.velocity) + "\n";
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

}  // namespace

int RunImport(int argc, char** argv) {
  const ImportCommandLine parsed = ParseCommandLine(argc, argv);
  const std::string version = std::string(kProgram) + " " + VARDEL_VERSION;
  if (const std::optional<int> answered =
          cli::AnswerCommandLine(parsed, {kProgram, kImportUsage, version})) {
    return *answered;
  }
  const ImportOptions& options = std::get<ImportOptions>(parsed);
  try {
    switch (options.mode) {
      case ImportOptions::Mode::kCheck:
        return CheckFiles(options.checked);
      case ImportOptions::Mode::kListSurges:
        return ListSurges(options);
      case ImportOptions::Mode::kImport:
        break;
    }
    return Import(options);
  } catch (const ImportError& error) {
    Complain(error.what());
  } catch (const cli::OutputError& error) {
    Complain(error.what());
  } catch (const std::bad_alloc&) {
    Complain("out of memory");
  }
  return kDataFault;
}

}  // namespace vardel::import
