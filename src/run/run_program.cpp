#include "run/run_program.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/output_set.h"
#include "cli/program_answer.h"
#include "cli/program_shell.h"
#include "plot/chart.h"
#include "plot/figure_svg.h"
#include "plot/locale_charset.h"
#include "plot/terminal_colours.h"
#include "run/command_line.h"
#include "run/event_file.h"
#include "run/event_reader.h"
#include "run/event_studies.h"
#include "run/event_study.h"
#include "run/export_check.h"
#include "run/identifiability_report.h"
#include "run/objective_choice.h"
#include "run/profile_figure.h"
#include "run/profile_interval_figure.h"
#include "run/record_file.h"
#include "run/results_table.h"
#include "run/run_failure.h"
#include "run/season_figure.h"
#include "run/season_json.h"
#include "run/season_reader.h"
#include "run/season_report.h"
#include "run/season_run.h"
#include "run/sensitivity_report.h"
#include "run/summary_json.h"
#include "run/sweep_runner.h"
#include "run/sweep_table.h"
#include "run/text_table.h"
#include "run/uncertainty_report.h"
#include "textio/visible_text.h"
#include "textio/write_all.h"

namespace vardel::run {
namespace {

constexpr cli::ExitStatus kSuccess = cli::ExitStatus::kDone;
constexpr cli::ExitStatus kRunFailed = cli::ExitStatus::kFailed;

constexpr std::string_view kProgram = "vardel-run";

// Standard output, all of it, or a message and status 1.
bool WriteOutput(std::string_view text) { return cli::WriteStandardOutput(kProgram, text); }

using cli::UsageProblem;

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int JobsOf(const RunOptions& options) { return options.jobs > 0 ? options.jobs : ProcessorCount(); }

// The output directory, made with the folders above it that are missing
// (as `parallel vardel-run -o out/{/.}` needs); the folders it made are
// removed again when the run leaves them empty.
class OutputDirectory final {
 public:
  explicit OutputDirectory(const std::string& directory) {
    std::string path;
    std::size_t from = 0;
    while (from <= directory.size()) {
      std::size_t slash = directory.find('/', from);
      if (slash == std::string::npos) slash = directory.size();
      path = directory.substr(0, slash);
      from = slash + 1;
      if (path.empty() || path.back() == '/') continue;
      if (mkdir(path.c_str(), 0777) == 0) {
        made_.push_back(path);
      } else if (errno != EEXIST) {
        throw UsageProblem(VisibleText(path) + ": cannot be made: " + std::strerror(errno));
      }
    }
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0) {
      throw UsageProblem(VisibleText(directory) + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) throw UsageProblem(VisibleText(directory) + ": not a directory");
  }
  ~OutputDirectory() {
    for (; !made_.empty(); made_.pop_back()) rmdir(made_.back().c_str());
  }
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;

 private:
  std::vector<std::string> made_;  // from the outermost in
};

// Before anything is read: an output that no file can be, or that is an
// input, is refused for that first; then one message for every output that
// exists, unless they may be replaced.
void CheckTargets(const cli::OutputSet& set, const std::vector<std::string>& targets) {
  try {
    set.CheckTargets(targets);
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
}

EventRecords ReadRecords(const Event& event, const EventPaths& paths) {
  EventRecords records;
  if (event.mode != EventMode::kRecorded) return records;
  RefuseMisreadRecords({paths.recordA, paths.recordB});
  records.stationA = ReadRecordFile(paths.recordA);
  if (!paths.recordB.empty()) records.stationB = ReadRecordFile(paths.recordB);
  return records;
}

std::string Listing(const std::vector<PlannedOutput>& outputs, const Event& event,
                    const PlainRun* study, std::int64_t members) {
  std::string text;
  for (const PlannedOutput& output : outputs) {
    text += VisibleText(output.target) + ": " + Description(output, event, study, members) + "\n";
  }
  return text;
}

struct RunContext {
  const RunOptions& options;
  const Event& event;
  const EventPaths& paths;
  const std::vector<PlannedOutput>& planned;
  const EventRecords& records;
};

bool ShowsProgress(const RunOptions& options) {
  return !options.quiet && isatty(STDERR_FILENO) == 1;
}

bool ShowsCharts(const RunOptions& options) { return options.chart || isatty(STDOUT_FILENO) == 1; }

// The profile's chart, on a terminal or when asked for; in a study with
// the rows' intervals of the peak height.
std::string ProfileChartText(const RunContext& run, const PlainRun& study,
                             const EventStudies* studies) {
  if (!study.profile || !ShowsCharts(run.options)) return "";
  const plot::ChartOptions chart{plot::LocaleCharset(), plot::TerminalColours(STDOUT_FILENO)};
  plot::Figure figure = ProfileChart(*study.profile, run.event.profile->request);
  if (studies != nullptr) {
    AddProfileChartIntervals(figure, *study.profile, run.event, studies->uncertainty);
  }
  return plot::RenderChart(figure, chart);
}

// What the uncertainty and sensitivity studies show after the results.
std::string StudiesText(const RunContext& run, const EventStudies& studies) {
  std::string text = UncertaintyText(run.event, studies.uncertainty);
  if (studies.sensitivity) {
    std::optional<plot::Charset> chart;
    if (ShowsCharts(run.options)) chart = plot::LocaleCharset();
    text += SensitivityText(*studies.sensitivity, *run.event.sensitivity, chart);
  }
  return text + "\n";
}

cli::ExitStatus RunSingle(const RunContext& run, std::vector<cli::OutputFile*>& files,
                          cli::OutputSet& set) {
  const PlainRun study = RunPlain(run.event, run.records, JobsOf(run.options));
  // The event's own warnings were said when it was read.
  for (std::size_t i = run.event.warnings.size(); i < study.warnings.size(); ++i) {
    cli::Complain(kProgram, VisibleText(run.options.event) + ": warning: " + study.warnings[i]);
  }
  std::optional<EventStudies> studies;
  if (run.event.uncertainty) {
    studies = RunEventStudies(run.event, run.records, study, JobsOf(run.options),
                              ShowsProgress(run.options));
  }
  const EventStudies* found = studies ? &*studies : nullptr;
  for (std::size_t i = 0; i < run.planned.size(); ++i) {
    const PlannedOutput& output = run.planned[i];
    if (output.kind == OutputKind::kSummary) {
      files[i]->Write(SummaryJson(run.options.event, run.event, study, found));
    } else {
      files[i]->Write(Contents(output, run.event, study, found));
    }
  }
  set.Commit();
  if (run.options.quiet) return kSuccess;
  std::string objectives;
  if (const std::string note = ObjectiveNote(run.event, study.model); !note.empty()) {
    objectives = Wrapped(note) + "\n";
  }
  if (!study.objectives.empty()) objectives += ObjectivesText(study.objectives) + "\n";
  if (study.identifiability) {
    objectives += IdentifiabilityText(*study.identifiability, *run.event.identifiability,
                                      study.model.K.value()) +
                  "\n";
  }
  const std::string results =
      run.options.screenTable ? study.resultsScreen : ResultsTable(run.event, study);
  return WriteOutput(results + objectives + ProfileChartText(run, study, found) +
                     (found ? StudiesText(run, *found) : std::string()) +
                     Listing(run.planned, run.event, &study, 0) +
                     VelocityCheckText(run.event, study.exports, study.model))
             ? kSuccess
             : kRunFailed;
}

cli::ExitStatus RunSweepEvent(const RunContext& run, std::vector<cli::OutputFile*>& files,
                              cli::OutputSet& set) {
  const SweepContext context(run.event, run.records);
  cli::OutputFile& table = *files.front();
  RunSweep(context, JobsOf(run.options), ShowsProgress(run.options),
           [&table](std::string_view rows) { table.Write(rows); });
  set.Commit();
  if (run.options.quiet) return kSuccess;
  return WriteOutput(Listing(run.planned, run.event, nullptr, context.members())) ? kSuccess
                                                                                  : kRunFailed;
}

// A season: every surge's event run and studied, its table written.
cli::ExitStatus RunSeasonFile(const RunOptions& options, const SeasonPlan& plan) {
  const OutputDirectory directory(options.outputDirectory);
  const auto inOutput = [&options](const std::string& name) {
    return name.empty() || name.front() == '/' || options.outputDirectory == "."
               ? name
               : options.outputDirectory + "/" + name;
  };
  const std::string target = inOutput(plan.table);
  const std::string figureTarget = inOutput(plan.svg);
  std::vector<std::string> targets = {target};
  if (!figureTarget.empty()) targets.push_back(figureTarget);
  if (options.summary) targets.push_back(*options.summary);
  std::vector<SurgeResult> surges = ReadSurges(plan);
  // The surges' records are inputs as much as their event files.
  std::vector<std::string> inputs = plan.events;
  inputs.push_back(options.event);
  for (const SurgeResult& surge : surges) {
    const EventPaths paths = PathsOf(surge.event, surge.file, ".");
    for (const std::string* record : {&paths.recordA, &paths.recordB}) {
      if (!record->empty()) inputs.push_back(*record);
    }
  }
  cli::OutputSet set(options.force ? cli::ExistingOutputs::kReplaced
                                   : cli::ExistingOutputs::kRefused);
  for (const std::string& input : inputs) set.ProtectInput(input);
  CheckTargets(set, targets);
  cli::OutputFile* file = nullptr;
  cli::OutputFile* figure = nullptr;
  cli::OutputFile* json = nullptr;
  try {
    file = &set.Open(target);
    if (!figureTarget.empty()) figure = &set.Open(figureTarget);
    if (options.summary) json = &set.Open(*options.summary);
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
  const SeasonSummary summary =
      RunSeason(plan, std::move(surges), JobsOf(options), ShowsProgress(options));
  for (const std::string& warning : summary.warnings) {
    cli::Complain(kProgram, "warning: " + warning);
  }
  try {
    file->Write(SeasonTable(summary, plan));
    if (figure != nullptr) figure->Write(plot::FigureSvg(SeasonFigure(summary, plan), kSeasonPage));
    if (json != nullptr) json->Write(SeasonJson(options.event, summary, plan));
    set.Commit();
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
  if (options.quiet) return kSuccess;
  std::string listing = VisibleText(target) + ": the season's table, " +
                        std::to_string(summary.surges.size()) + " surges\n";
  if (figure != nullptr) listing += VisibleText(figureTarget) + ": K against the volume (SVG)\n";
  if (json != nullptr) listing += VisibleText(*options.summary) + ": the summary (JSON)\n";
  return WriteOutput(SeasonText(summary, plan) + listing) ? kSuccess : kRunFailed;
}

cli::ExitStatus Run(const RunOptions& options) {
  const std::string text = ReadEventText(options.event);
  // Only a file that names a season is read as one; an event is read once.
  if (text.find("season") != std::string::npos) {
    if (const std::optional<SeasonPlan> season = ReadSeason(text, options.event)) {
      return RunSeasonFile(options, *season);
    }
  }
  const Event event = ReadEvent(text, options.event);
  for (const std::string& warning : event.warnings) {
    cli::Complain(kProgram, VisibleText(options.event) + ": warning: " + warning);
  }
  const OutputDirectory directory(options.outputDirectory);
  if (event.sweep && options.summary) {
    throw UsageProblem("--summary is for an event without a [sweep]: a sweep writes its table");
  }
  const EventPaths paths = PathsOf(event, options.event, options.outputDirectory);
  const std::vector<PlannedOutput> planned = PlanOutputs(event, paths, options.summary);
  cli::OutputSet set(options.force ? cli::ExistingOutputs::kReplaced
                                   : cli::ExistingOutputs::kRefused);
  set.ProtectInput(options.event);
  for (const std::string& input : {paths.recordA, paths.recordB}) {
    if (!input.empty()) set.ProtectInput(input);
  }
  std::vector<std::string> targets;
  targets.reserve(planned.size());
  for (const PlannedOutput& output : planned) targets.push_back(output.target);
  CheckTargets(set, targets);
  const EventRecords records = ReadRecords(event, paths);

  std::vector<cli::OutputFile*> files;
  try {
    for (const std::string& target : targets) files.push_back(&set.Open(target));
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
  const RunContext run{options, event, paths, planned, records};
  try {
    return event.sweep ? RunSweepEvent(run, files, set) : RunSingle(run, files, set);
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
}

std::optional<cli::ProgramFailure> OwnErrors(const RunOptions& options) {
  try {
    throw;
  } catch (const EventError& error) {
    return cli::ProgramFailure{error.what(), cli::ExitStatus::kUsage};
  } catch (const PlaceWithoutWave& refused) {
    return cli::ProgramFailure{VisibleText(options.event) + ": " + refused.what(),
                               cli::ExitStatus::kUsage};
  } catch (const MisreadRecords& refused) {
    // One line for each trap, each as a message of its own.
    std::string lines;
    for (const std::string& line : refused.lines()) {
      lines += (lines.empty() ? "" : "\n" + std::string(kProgram) + ": ") + line;
    }
    return cli::ProgramFailure{lines, cli::ExitStatus::kUsage};
  } catch (const RunFailure& failure) {
    return cli::ProgramFailure{VisibleText(options.event) + ": " + failure.what()};
  } catch (...) {
    return std::nullopt;
  }
}

// The shell's own messages ("out of memory") name the event.
std::string EventContext(const RunOptions& options) { return VisibleText(options.event) + ": "; }

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  const std::string version = std::string(kProgram) + " " + VARDEL_VERSION;
  return cli::Main(ParseRunCommandLine(argc, argv),
                   cli::Program<RunOptions>{.texts = {kProgram, RunUsage(), version},
                                            .signals = cli::Signals::kChecked,
                                            .run = Run,
                                            .ownErrors = OwnErrors,
                                            .context = EventContext});
}

}  // namespace vardel::run
