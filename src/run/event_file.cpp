#include "run/event_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/event_hydrograph.h"
#include "run/band_files.h"
#include "run/event_reader.h"
#include "run/export_formats.h"
#include "run/identifiability_report.h"
#include "run/profile_interval_figure.h"
#include "run/profile_intervals.h"
#include "run/sensitivity_report.h"
#include "textio/file_reading.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

// No event file is near this; a device that never ends is not read forever.
constexpr std::size_t kMostEventBytes = 16 * 1024 * 1024;

[[noreturn]] void Unreadable(const std::string& path, const std::string& why) {
  throw EventError(VisibleText(path) + ": cannot be read: " + why);
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// `name` from `directory` ("" or "." for the current one); an absolute name
// as it is.
std::string Joined(const std::string& directory, const std::string& name) {
  if (name.empty() || name.front() == '/' || directory.empty() || directory == ".") return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string PointsText(const HydrographEntry& entry) {
  return std::to_string(entry.points) + (entry.points == 1 ? " point" : " points");
}

// "the profile along the channel, 86 rows (2 without a peak)".
std::string ProfileDescription(const EventProfile& profile) {
  const std::size_t rows = profile.rows.size();
  const auto without = static_cast<std::size_t>(
      std::count_if(profile.rows.begin(), profile.rows.end(),
                    [](const ProfileRow& row) { return !row.peak.computed; }));
  std::string text =
      "the profile along the channel, " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
  if (without > 0) text += " (" + std::to_string(without) + " without a peak)";
  return text;
}

// "the hydrograph at 1000 m below station A for a runout model (hecras-u),
// 62 steps of 5 s: 8337.5 m3, 99.6 % of the event's 8370.2 m3".
std::string ExportDescription(const ExportEntry& entry, const ExportedHydrograph& h) {
  const std::size_t steps = h.unitDischarge.size();
  const double volume = entry.width * h.Volume();
  const double event = entry.width * h.eventVolume;
  return "the hydrograph at " + PlaceName(entry.place) + " (" +
         std::string(ExportFormatName(entry.format)) + "), " + std::to_string(steps) +
         (steps == 1 ? " step of " : " steps of ") + FixedText(entry.step, 6) +
         " s: " + FixedText(volume, 6) + " m3, " + FixedText(100 * volume / event, 4) +
         " % of the event's " + FixedText(event, 6) + " m3";
}

// The 95 % interval of K of the event's uncertainty study, when it has one
// at that level.
std::optional<uncertainty::Interval> KBand(const Event& event, const EventStudies* studies) {
  if (studies == nullptr || studies->uncertainty.model.empty()) return std::nullopt;
  const std::vector<double>& levels = event.uncertainty->levels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] == 0.95) return studies->uncertainty.model[0].intervals[i];
  }
  return std::nullopt;
}

}  // namespace

std::string ReadEventText(const std::string& path) {
  WholeFile file = ReadWholeFile(path, kMostEventBytes, Interruptions::kChecked);
  switch (file.outcome) {
    case WholeFile::Outcome::kRead:
      break;
    case WholeFile::Outcome::kFailed:
      Unreadable(path, std::strerror(file.error));
    case WholeFile::Outcome::kDirectory:
      Unreadable(path, std::strerror(EISDIR));
    case WholeFile::Outcome::kTooLarge:
      Unreadable(path, "larger than 16 MiB");
  }
  return std::move(file.bytes);
}

EventPaths PathsOf(const Event& event, const std::string& eventPath,
                   const std::string& outputDirectory) {
  const std::string eventDirectory = DirectoryOf(eventPath);
  EventPaths paths;
  paths.recordA = Joined(eventDirectory, event.recordA);
  paths.recordB = Joined(eventDirectory, event.recordB);
  paths.correctedA = Joined(outputDirectory, event.correctedA);
  paths.correctedB = Joined(outputDirectory, event.correctedB);
  paths.results = Joined(outputDirectory, event.results);
  if (event.sweep) paths.sweepTable = Joined(outputDirectory, event.sweep->table);
  if (event.profile) {
    paths.profileTable = Joined(outputDirectory, event.profile->table);
    paths.profileSvg = Joined(outputDirectory, event.profile->svg);
  }
  for (const HydrographEntry& entry : event.hydrographs) {
    paths.hydrographs.push_back(Joined(outputDirectory, entry.file));
    paths.dimensionless.push_back(Joined(outputDirectory, entry.dimensionless));
    paths.hydrographCsv.push_back(Joined(outputDirectory, entry.csv));
  }
  for (const ExportEntry& entry : event.exports) {
    paths.exports.push_back(Joined(outputDirectory, entry.file));
  }
  for (const BandFile& file : BandFilesOf(event)) {
    paths.bandFiles.push_back(Joined(outputDirectory, file.name));
  }
  if (event.sensitivity) paths.sensitivityFigure = Joined(outputDirectory, event.sensitivity->svg);
  if (event.identifiability) {
    paths.identifiabilityTable = Joined(outputDirectory, event.identifiability->table);
    paths.identifiabilitySvg = Joined(outputDirectory, event.identifiability->svg);
  }
  return paths;
}

std::vector<PlannedOutput> PlanOutputs(const Event& event, const EventPaths& paths,
                                       const std::optional<std::string>& summary) {
  std::vector<PlannedOutput> outputs;
  if (event.sweep) return {{OutputKind::kSweepTable, 0, 0, paths.sweepTable}};
  auto add = [&outputs](OutputKind kind, std::size_t index, const std::string& target) {
    if (!target.empty()) outputs.push_back({kind, index, 0, target});
  };
  // The dialogue's order: the calibration's file, the printed results, the
  // hydrographs, the station-B correction.
  add(OutputKind::kCorrectedA, 0, paths.correctedA);
  add(OutputKind::kResults, 0, paths.results);
  for (std::size_t i = 0; i < event.hydrographs.size(); ++i) {
    add(OutputKind::kHydrograph, i, paths.hydrographs[i]);
    add(OutputKind::kDimensionless, i, paths.dimensionless[i]);
    add(OutputKind::kHydrographCsv, i, paths.hydrographCsv[i]);
  }
  add(OutputKind::kCorrectedB, 0, paths.correctedB);
  for (std::size_t i = 0; i < event.exports.size(); ++i) {
    add(OutputKind::kExport, i, paths.exports[i]);
  }
  add(OutputKind::kProfileTable, 0, paths.profileTable);
  add(OutputKind::kProfileSvg, 0, paths.profileSvg);
  for (std::size_t i = 0; i < paths.bandFiles.size(); ++i) {
    outputs.push_back({OutputKind::kBandFile, 0, i, paths.bandFiles[i]});
  }
  add(OutputKind::kSensitivityFigure, 0, paths.sensitivityFigure);
  add(OutputKind::kIdentifiabilityTable, 0, paths.identifiabilityTable);
  add(OutputKind::kIdentifiabilitySvg, 0, paths.identifiabilitySvg);
  if (summary) add(OutputKind::kSummary, 0, *summary);
  return outputs;
}

std::string Contents(const PlannedOutput& output, const Event& event, const PlainRun& study,
                     const EventStudies* studies) {
  switch (output.kind) {
    case OutputKind::kCorrectedA:
      return study.correctedA.text();
    case OutputKind::kHydrograph:
      return study.hydrographs[output.hydrograph].dimensional.text();
    case OutputKind::kDimensionless:
      return study.hydrographs[output.hydrograph].dimensionless.text();
    case OutputKind::kHydrographCsv:
      return HydrographCsv(study.hydrographs[output.hydrograph], study.model, event.timeOrigin);
    case OutputKind::kCorrectedB:
      return study.correctedB.text();
    case OutputKind::kResults:
      return study.resultsPrinted;
    case OutputKind::kExport:
      return ExportText(event.exports[output.hydrograph], study.exports[output.hydrograph],
                        study.model, event.timeOrigin);
    case OutputKind::kProfileTable:
      if (studies == nullptr || studies->uncertainty.profile.empty()) return study.profileTable;
      return ProfileTableWithIntervals(study.profileTable, event, studies->uncertainty,
                                       study.profile->leadTimes);
    case OutputKind::kProfileSvg:
      if (studies == nullptr || studies->uncertainty.profile.empty()) return study.profileSvg;
      return ProfileSvgWithIntervals(*study.profile, event, studies->uncertainty);
    case OutputKind::kBandFile: {
      const BandFile file = BandFilesOf(event)[output.band];
      if (event.uncertainty->bandCsv) {
        if (file.peak) return PeakFileCsv(studies->uncertainty, file);
        return BandFileCsv(studies->uncertainty.bands[file.band], file.probability);
      }
      if (file.peak) return PeakFileText(studies->uncertainty, file);
      return BandFileText(studies->uncertainty.bands[file.band], file.probability);
    }
    case OutputKind::kSensitivityFigure:
      return plot::BarChartSvg(SensitivityChart(*studies->sensitivity, *event.sensitivity));
    case OutputKind::kIdentifiabilityTable:
      return IdentifiabilityTable(*study.identifiability);
    case OutputKind::kIdentifiabilitySvg:
      return plot::FigureSvg(IdentifiabilityFigure(*study.identifiability, study.model.K.value(),
                                                   KBand(event, studies)),
                             kIdentifiabilityPage);
    case OutputKind::kSweepTable:
    case OutputKind::kSummary:
      break;
  }
  return {};
}

std::string Description(const PlannedOutput& output, const Event& event, const PlainRun* study,
                        std::int64_t members) {
  const auto lines = [](const TextDataLines& text) {
    return std::to_string(text.count()) + (text.count() == 1 ? " line" : " lines");
  };
  switch (output.kind) {
    case OutputKind::kCorrectedA:
      return "the station-A record, times from the inception (" + lines(study->correctedA) + ")";
    case OutputKind::kCorrectedB:
      return "the station-B record, times from the inception (" + lines(study->correctedB) + ")";
    case OutputKind::kHydrograph:
    case OutputKind::kDimensionless:
    case OutputKind::kHydrographCsv: {
      const HydrographEntry& entry = event.hydrographs[output.hydrograph];
      const char* what = output.kind == OutputKind::kHydrograph ? "the hydrograph"
                         : output.kind == OutputKind::kDimensionless
                             ? "the dimensionless hydrograph"
                             : "the hydrograph's table";
      return std::string(what) + " at " + PlaceName(entry.place) + ", " + PointsText(entry);
    }
    case OutputKind::kResults:
      return "the printed copy of the results";
    case OutputKind::kExport:
      return ExportDescription(event.exports[output.hydrograph], study->exports[output.hydrograph]);
    case OutputKind::kSweepTable:
      return "the sweep's table, " + std::to_string(members) +
             (members == 1 ? " member" : " members");
    case OutputKind::kProfileTable:
      return ProfileDescription(*study->profile);
    case OutputKind::kProfileSvg:
      return "the profile's figure (SVG)";
    case OutputKind::kBandFile:
      return BandFileDescription(event, BandFilesOf(event)[output.band]);
    case OutputKind::kSensitivityFigure:
      return "the Sobol indices' bar charts (SVG)";
    case OutputKind::kIdentifiabilityTable:
      return "the misfits of " + std::to_string(study->identifiability->rows.size()) +
             " values of K";
    case OutputKind::kIdentifiabilitySvg:
      return "the misfits against K (SVG)";
    case OutputKind::kSummary:
      return "the summary (JSON)";
  }
  return {};
}

}  // namespace vardel::run
