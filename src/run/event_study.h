#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/event_export.h"
#include "engine/event_hydrograph.h"
#include "engine/event_model.h"
#include "engine/event_profile.h"
#include "records/recorded_series.h"
#include "run/event.h"
#include "run/identifiability.h"
#include "run/objective_choice.h"

namespace vardel::run {

/// The records of a recorded event, read once.
struct EventRecords {
  RecordedSeries stationA;
  RecordedSeries stationB;  // when the event corrects it
};

/// One event run once: the model it ends with and every text it writes.
struct PlainRun {
  ModelState model;            // after the calibration, or the own parameters' model
  LogLogFit fit;               // recorded events
  CalibrationOutcome outcome;  // recorded events
  RecordedSeries shiftedA;     // recorded events: the record, times of the last pass
  // One per [[hydrograph]], in order, with its points as numbers when it
  // asks for a table.
  std::vector<EventHydrograph> hydrographs;
  std::vector<ExportedHydrograph> exports;  // one per [[export]], in order
  TextDataLines correctedA;                 // recorded events
  TextDataLines correctedB;                 // when the event corrects station B
  std::string resultsScreen;                // the results table as the results screen shows it
  std::string resultsPrinted;               // the bytes the printer gets for the results
  std::optional<EventProfile> profile;      // with a [profile]
  std::string profileTable;                 // its rows, tab-separated
  std::string profileSvg;                   // its figure, when the event asks for one
  std::optional<Identifiability> identifiability;  // with an [identifiability]
  std::vector<ObjectiveRow> objectives;            // with [stations] objectives
  std::vector<std::string> warnings;               // the event's, then what the calibration shows
  float modelTravelTime = 0;  // recorded events: s of the model's peak from A to B
  float attempt = 0;          // recorded events: the attempt K that settled
};

/// Runs the event through the engine: the calibration (or the own model),
/// the results, the corrected records and the hydrographs, in the
/// dialogue's order, then the profile, its rows on up to `jobs` threads
/// (the same bytes whatever their number). Throws RunFailure when the model
/// cannot complete it or the calibration does not settle.
PlainRun RunPlain(const Event& event, const EventRecords& records, int jobs = 1);

}  // namespace vardel::run
