#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/event.h"
#include "run/event_studies.h"
#include "run/event_study.h"

namespace vardel::run {

/// The bytes of the event file. Throws EventError when it cannot be read
/// or is larger than an event file can be.
std::string ReadEventText(const std::string& path);

/// The files of an event as they are opened: the records from the event
/// file's directory, the outputs from the output directory.
struct EventPaths {
  std::string recordA, recordB;  // empty: none
  std::string correctedA, correctedB, results, sweepTable, profileTable, profileSvg;
  std::vector<std::string> hydrographs, dimensionless;   // by [[hydrograph]]; empty: none
  std::vector<std::string> hydrographCsv;                // by [[hydrograph]]; empty: none
  std::vector<std::string> exports;                      // by [[export]]
  std::vector<std::string> bandFiles;                    // as BandFilesOf lists them
  std::string sensitivityFigure;                         // empty: none
  std::string identifiabilityTable, identifiabilitySvg;  // empty: none
};

EventPaths PathsOf(const Event& event, const std::string& eventPath,
                   const std::string& outputDirectory);

/// What an output of the run holds.
enum class OutputKind {
  kCorrectedA,
  kHydrograph,
  kDimensionless,
  kHydrographCsv,
  kCorrectedB,
  kExport,
  kResults,
  kSweepTable,
  kProfileTable,
  kProfileSvg,
  kBandFile,
  kSensitivityFigure,
  kIdentifiabilityTable,
  kIdentifiabilitySvg,
  kSummary
};

struct PlannedOutput {
  OutputKind kind;
  std::size_t hydrograph = 0;  // which [[hydrograph]], for its two kinds; which [[export]]
  std::size_t band = 0;        // which of BandFilesOf, for a band file
  std::string target;          // the name it is opened and shown with
};

/// Every output the run writes, in the order they are listed on standard
/// output: the dialogue's files, then the profile's, the band files and the
/// sensitivity's figure; a sweep writes its table alone.
std::vector<PlannedOutput> PlanOutputs(const Event& event, const EventPaths& paths,
                                       const std::optional<std::string>& summary);

/// The text of a planned output of a single run (all but the summary), with
/// its uncertainty and sensitivity studies when the event has them.
std::string Contents(const PlannedOutput& output, const Event& event, const PlainRun& study,
                     const EventStudies* studies);

/// What an output holds, in a few words, for the listing of a run.
std::string Description(const PlannedOutput& output, const Event& event, const PlainRun* study,
                        std::int64_t members);

}  // namespace vardel::run
