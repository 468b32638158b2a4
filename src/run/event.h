#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event_export.h"
#include "engine/event_profile.h"
#include "engine/study_inputs.h"
#include "textio/clock_time.h"
#include "uncertainty/error_model.h"

namespace vardel::run {

/// A recorded event calibrates the model from two stations; an
/// own-parameter event takes the model's parameters as given.
enum class EventMode { kRecorded, kOwnParameters };

/// A [[hydrograph]] table: where, how many points, which files.
struct HydrographEntry {
  HydrographPlace place;
  std::int16_t points = 0;    // 1 to 150; to kMostAnalysisPoints with csv alone
  std::string file;           // the dimensional file; empty: none written
  std::string dimensionless;  // empty: none written
  std::string csv;            // the points for analysis, in increasing time; empty: none
};

/// The file formats of an [[export]]: a table for analysis, and the inflow
/// files of runout models.
enum class ExportFormat { kCsv, kFlo2dInflow, kHecRasFlow, kDebrisFrameCsv, kRavaflow };

/// An [[export]] table: the hydrograph at a place as a runout model's
/// inflow, in uniform steps, over a channel of a width.
struct ExportEntry {
  HydrographPlace place;
  ExportFormat format = ExportFormat::kCsv;
  double width = 0;  // m: the discharge is the width times the unit discharge
  double step = 0;   // s
  ExportTail until;  // where the tail ends
  std::string file;
  // flo2d-inflow: the grid element that takes the inflow, whether it is a
  // channel or a floodplain element, and the sediment concentration by
  // volume (0: none given, the discharge written as it is).
  std::int64_t gridElement = 0;
  bool channelElement = false;
  double cv = 0;
  // hecras-u: the boundary's river, reach and river station.
  std::string river, reach, station;
};

/// The numeric inputs of an event, which a sweep may vary and an uncertainty
/// table may give errors, in the order of the sweep table's columns and of
/// the members' draws.
enum class EventInput {
  kSlope,
  kDistance,
  kMeanVelocity,
  kAttemptK,
  kPeakHeightA,
  kPeakHeightB,
  kModelK,
  kModelC,
  kModelH,
};
inline constexpr int kEventInputCount = 9;

/// The names of the sweep inputs, as the event file and the table write them.
inline constexpr std::array<std::string_view, kEventInputCount> kEventInputNames = {
    "slope",
    "stations.distance",
    "stations.mean_velocity",
    "stations.attempt_k",
    "stations.a.peak_height",
    "stations.b.peak_height",
    "model.k",
    "model.c",
    "model.h",
};

enum class SweepMethod { kGrid, kOneAtATime, kLatinHypercube };

/// One input of a sweep: its values (grid and one at a time), or the range
/// that a Latin hypercube samples.
struct SweepAxis {
  EventInput input = EventInput::kSlope;
  std::vector<float> values;
  double from = 0;  // the range as written (Latin hypercube)
  double to = 0;
};

/// The [sweep] table.
struct SweepPlan {
  SweepMethod method = SweepMethod::kGrid;
  std::vector<SweepAxis> axes;  // in the order of EventInput, each input once
  std::int64_t members = 0;     // the count of members the method makes
  std::uint64_t seed = 1;       // Latin hypercube
  std::string table;            // the output, relative to the output folder
  bool strictSettle = false;    // settle = "strict": passes that cycle fail
};

/// The most members a sweep may have.
inline constexpr std::int64_t kMaxSweepMembers = 1'000'000;

/// The [profile] table: where and what along the channel, and its files.
struct ProfilePlan {
  ProfileRequest request;  // the distances as read or stepped, the places in the file's order
  std::string table;       // the tab-separated rows, relative to the output folder
  std::string svg;         // the figure; empty: none
};

/// The error of one measured input in [uncertainty].
struct InputError {
  EventInput input = EventInput::kSlope;
  uncertainty::ErrorModel error;
};

/// The [uncertainty] table: how many members, drawn from which seed, the
/// levels of the intervals, the error of each measured input, the station-A
/// record's resampling and the band files.
/// What a band holds: the spread of the members' hydrographs (the errors of
/// the inputs and the record), or that spread with the model's own error at
/// station A multiplied in.
enum class BandKind { kParameters, kPredictive };

struct UncertaintyPlan {
  std::int64_t members = 1000;
  std::uint64_t seed = 1;
  std::vector<double> levels{0.5, 0.9, 0.95};  // as written, each in (0, 1), none twice
  std::vector<InputError> errors;              // in the order of EventInput, each input once
  std::size_t recordBlock = 0;  // the moving-block bootstrap's block (pairs); 0: not resampled
  std::string bandFiles;        // the band files' first part; empty: none written
  std::vector<BandKind> bands{BandKind::kParameters};  // as written, each once
  bool bandCsv = false;       // the band files as tables for analysis (.csv), not hydrograph files
  bool strictSettle = false;  // settle = "strict": passes that cycle fail
};

/// The most members an uncertainty study may have.
inline constexpr std::int64_t kMaxUncertaintyMembers = 100'000;

/// The most profile rows all members of an uncertainty study may work out
/// together (the members times the profile's rows).
inline constexpr std::int64_t kMostProfileMemberRows = 5'000'000;

/// The [sensitivity] table: the Saltelli design's base samples and seed, the
/// bootstrap of the indices' confidence intervals, the figure.
struct SensitivityPlan {
  std::int64_t base = 1024;
  std::uint64_t seed = 1;
  std::int64_t resamples = 1000;
  double confidence = 0.95;
  std::string svg;  // the bar charts' figure; empty: none
};

/// The most base samples of a sensitivity study.
inline constexpr std::int64_t kMaxSensitivityBase = 1 << 16;

/// When the event happened: a clock time, and the moment of the model it is
/// the time of (station A's peak, the record's time 0, or the theoretical
/// inception).
struct TimeOrigin {
  enum class At { kPeakA, kInception };
  ClockTime clock;
  At at = At::kPeakA;
};

/// How K of a recorded event is chosen: by the log-log calibration (the
/// dialogue's), or as the minimum over a range of K of a misfit of the
/// model's station-A hydrograph against the record.
enum class Objective { kLogLog, kRmseA, kNseA, kKgeA, kPeakWeightedA };

/// The objectives' names, as [stations] objective writes them, by Objective.
inline constexpr std::array<std::string_view, 5> kObjectiveNames = {"loglog", "rmse_a", "nse_a",
                                                                    "kge_a", "peak_weighted_a"};

/// The range of K that a search of an objective other than the log-log
/// calibration's covers ([stations] k_search).
struct KRange {
  double from = 0.2;
  double to = 1.5;
};

/// The [identifiability] table: K from `from` to `to` in `steps` equal
/// steps, the model derived at each and set against the records.
struct IdentifiabilityPlan {
  double from = 0;
  double to = 0;
  std::int64_t steps = 0;
  std::string table;  // the tab-separated rows, relative to the output folder
  std::string svg;    // the figure; empty: none
};

/// The most steps of an [identifiability] table.
inline constexpr std::int64_t kMostIdentifiabilitySteps = 10'000;

/// An event file, read and checked: every value one the model can take.
struct Event {
  EventMode mode = EventMode::kRecorded;
  RecordedInputs recorded;  // recorded mode
  OwnInputs own;            // own-parameter mode
  // Recorded mode: the records (relative to the event file's folder) and
  // their corrected copies (relative to the output folder; empty: none).
  std::string recordA, correctedA, recordB, correctedB;
  std::vector<HydrographEntry> hydrographs;
  std::vector<ExportEntry> exports;
  // Recorded mode: the objective that chooses K (the first; the calibration's
  // when none is given) and the others it is compared with.
  std::vector<Objective> objectives;
  KRange kSearch;
  std::optional<TimeOrigin> timeOrigin;
  std::string results;  // the printer copy of the results; empty: none
  std::optional<SweepPlan> sweep;
  std::optional<ProfilePlan> profile;
  std::optional<IdentifiabilityPlan> identifiability;  // recorded events
  std::optional<UncertaintyPlan> uncertainty;
  std::optional<SensitivityPlan> sensitivity;  // with an uncertainty, whose errors it takes
  // Inputs the model takes but few flows have, each with its reason: said on
  // standard error and in the summary.
  std::vector<std::string> warnings;
};

}  // namespace vardel::run
