#include "run/event_study.h"

#include <cmath>
#include <cstdio>

#include "engine/event_station_b.h"
#include "engine/failure_text.h"
#include "engine/model_failure.h"
#include "model/hydrograph_table.h"
#include "plot/figure_svg.h"
#include "records/results_report.h"
#include "run/conditioning.h"
#include "run/declared_errors.h"
#include "run/event_clock.h"
#include "run/objective_choice.h"
#include "run/parallel_work.h"
#include "run/profile_figure.h"
#include "run/profile_table.h"
#include "run/run_failure.h"
#include "run/text_table.h"
#include "textio/ascii.h"
#include "textio/printer.h"

namespace vardel::run {
namespace {

// The model's time from station A to station B may differ from D / U by this
// share before a warning says so.
constexpr double kLargestTravelTimeDifference = 0.01;

// The results screen's lines down to the table's row, one line each.
std::string ScreenText(const ModelState& model, const LogLogFit& fit) {
  const std::vector<std::string> lines = ResultsScreenLines(model, fit);
  std::string text;
  for (std::size_t i = 0; i + kLinesAfterResults < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

// What reaches the printer: the copy's lines as the printer channel renders them.
std::string PrintedText(const ModelState& model, const LogLogFit& fit) {
  PrinterLine printer;
  std::string bytes;
  for (const std::string& line : ResultsPrinterLines(model, fit)) {
    bytes += printer.Render(line, /*lineEnd=*/true);
  }
  return bytes;
}

void Calibrate(const Event& event, const EventRecords& records, PlainRun& study) {
  const Objective objective = ChoosingObjective(event);
  CalibratedEvent calibrated =
      objective == Objective::kLogLog
          ? CalibrateEvent(event.recorded, records.stationA)
          : ChooseK(event.recorded, records.stationA, objective, event.kSearch);
  if (!calibrated.outcome.settled) {
    throw RunFailure(UnsettledCalibrationText(calibrated.outcome, event.warnings));
  }
  study.model = calibrated.model;
  study.attempt = calibrated.attempt;
  if (const auto warning = ConditioningWarning(event, records.stationA, study.model.K.value())) {
    study.warnings.push_back(*warning);
  }
  study.fit = calibrated.fit;
  for (std::string& warning : DeclaredErrorWarnings(event, calibrated.shiftedA, calibrated.fit)) {
    study.warnings.push_back(std::move(warning));
  }
  study.outcome = calibrated.outcome;
  study.shiftedA = calibrated.shiftedA;
  study.resultsScreen = ScreenText(study.model, study.fit);
  if (!event.results.empty()) {
    study.resultsPrinted = PrintedText(study.model, study.fit);
    // Another objective than the calibration's is named on the copy too.
    const std::string note = ObjectiveNote(event, study.model);
    if (!note.empty()) {
      const std::string lines = Wrapped(note);
      PrinterLine printer;
      std::size_t from = 0;
      while (from < lines.size()) {
        const std::size_t end = lines.find('\n', from);
        study.resultsPrinted += printer.Render(lines.substr(from, end - from), /*lineEnd=*/true);
        from = end + 1;
      }
    }
  }
  if (!event.correctedA.empty()) AddCorrectedData(calibrated.shiftedA, study.correctedA);
}

// The model's own time of the peak from station A to station B, the peak
// points' times of its hydrographs there, beside the D / U it was given.
void CompareTravelTimes(const Event& event, PlainRun& study) {
  const float peakA =
      HydrographAt(study.model, {HydrographPlace::Kind::kStationA, 0}, 1, {}).peakTime;
  const float peakB =
      HydrographAt(study.model, {HydrographPlace::Kind::kStationB, 0}, 1, {}).peakTime;
  study.modelTravelTime = peakB - peakA;
  const double given = static_cast<double>(event.recorded.D) / event.recorded.U;
  const double longer = study.modelTravelTime / given - 1;
  if (std::abs(longer) <= kLargestTravelTimeDifference) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "the model's peak takes %.2f s from station A to station B, %.1f %% %s than D / "
                "U = %.2f s: ",
                static_cast<double>(study.modelTravelTime), 100 * std::abs(longer),
                longer > 0 ? "longer" : "shorter", given);
  study.warnings.push_back(
      text + std::string(event.recorded.cFrom == CoefficientRule::kMeanHeight
                             ? "its C is the velocity law's at the mean peak height (c_from = "
                               "\"mean_height\"); c_from = \"travel_time\" takes the C that "
                               "gives D / U"
                             : "c_from = \"travel_time\" gives D / U in exact arithmetic, and "
                               "the model's rounding does not"));
}

// A table of more points than the dialogue's files hold (csv alone) is
// worked out point by point, beyond the generator's table.
void DrawHydrographs(const Event& event, PlainRun& study) {
  for (const HydrographEntry& entry : event.hydrographs) {
    if (const std::string none = NoWaveAt(study.model, entry.place); !none.empty()) {
      throw PlaceWithoutWave("the [[hydrograph]] at " + PlaceName(entry.place) + ": " + none +
                             "; a hydrograph needs a place at or below the wedge's front, x >= L");
    }
    if (entry.points > kMaxPoints) {
      study.hydrographs.push_back(PointsAt(study.model, entry.place, entry.points));
      continue;
    }
    const HydrographTexts texts{!entry.file.empty(), !entry.dimensionless.empty(),
                                !entry.csv.empty()};
    study.hydrographs.push_back(HydrographAt(study.model, entry.place, entry.points, texts));
  }
}

void DrawExports(const Event& event, PlainRun& study) {
  for (const ExportEntry& entry : event.exports) {
    study.exports.push_back(ExportAt(study.model, entry.place, entry.step, entry.until));
  }
}

// A row takes a microsecond or two, a thread's start about as long as fifty
// rows: a thread takes this many rows at a time, so that a short profile runs
// on the calling thread alone and one of a thousand rows on four.
constexpr std::int64_t kRowsAtATime = 256;

// Each of `count` pieces of work in `grain`s, on up to `jobs` threads.
RowLoop OnThreads(int jobs, std::int64_t grain) {
  return [jobs, grain](std::size_t count, const std::function<void(std::size_t)>& piece) {
    RunInParallel(static_cast<std::int64_t>(count), jobs, grain, false,
                  [&piece](std::int64_t i) { piece(static_cast<std::size_t>(i)); });
  };
}

// Places without a peak are rows of the profile, never a failure of the run.
void DrawProfile(const Event& event, int jobs, PlainRun& study) {
  const ProfilePlan& plan = *event.profile;
  study.profile = ComputeProfile(study.model, event.mode == EventMode::kRecorded, plan.request,
                                 OnThreads(jobs, kRowsAtATime));
  // The table's blocks are of a thousand rows: one a thread at a time.
  ProfileTableExtras extras;
  if (event.timeOrigin) extras.inceptionClock = ClockOfModelTime(*event.timeOrigin, study.model, 0);
  extras.slope = study.model.S.value();
  study.profileTable = ProfileTable(*study.profile, plan.request, OnThreads(jobs, 1), extras);
  if (!plan.svg.empty()) {
    study.profileSvg = plot::FigureSvg(ProfileFigure(*study.profile, plan.request), kProfilePage);
  }
}

}  // namespace

PlainRun RunPlain(const Event& event, const EventRecords& records, int jobs) {
  PlainRun study;
  study.warnings = event.warnings;
  try {
    if (event.mode == EventMode::kRecorded) {
      Calibrate(event, records, study);
      CompareTravelTimes(event, study);
    } else {
      study.model = OwnParameterModel(event.own);
    }
    DrawHydrographs(event, study);
    DrawExports(event, study);
    if (!event.correctedB.empty())
      study.correctedB = CorrectedStationB(study.model, records.stationB);
    if (event.profile) DrawProfile(event, jobs, study);
    const RecordedSeries* recordB = event.recordB.empty() ? nullptr : &records.stationB;
    if (event.objectives.size() > 1) {
      study.objectives = CompareObjectives(event, records.stationA, recordB);
    }
    if (event.identifiability) {
      study.identifiability =
          StudyIdentifiability(event, *event.identifiability, records.stationA, recordB);
    }
  } catch (const ModelFailure& failure) {
    throw RunFailure(FailureText(failure.fault()));
  }
  return study;
}

}  // namespace vardel::run
