#include "run/run_program.h"

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/file_identity.h"
#include "cli/output_name.h"
#include "cli/output_set.h"
#include "cli/program_answer.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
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
#include "run/profile_figure.h"
#include "run/record_file.h"
#include "run/run_failure.h"
#include "run/season_figure.h"
#include "run/season_reader.h"
#include "run/season_report.h"
#include "run/season_run.h"
#include "run/sensitivity_report.h"
#include "run/summary_json.h"
#include "run/sweep_runner.h"
#include "run/sweep_table.h"
#include "run/uncertainty_report.h"
#include "textio/visible_text.h"
#include "textio/write_all.h"

namespace vardel::run {
namespace {

constexpr int kSuccess = 0;
constexpr int kRunFailed = 1;
constexpr int kUsageError = 2;

constexpr std::string_view kProgram = "vardel-run";

void Complain(const std::string& message) { cli::Complain(kProgram, message); }

// Standard output, all of it, or a message and status 1.
bool WriteOutput(std::string_view text) { return cli::WriteStandardOutput(kProgram, text); }

// A mistake of the command line met after it was parsed.
class UsageProblem final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// An output that is an input, or that no file can be, is refused for that
// first; then one message for every output that exists, unless they may be
// replaced.
void RefuseExistingOutputs(const std::vector<PlannedOutput>& outputs,
                           const std::vector<std::string>& inputs, bool force) {
  for (const PlannedOutput& output : outputs) {
    if (const std::optional<std::string> fault = cli::OutputNameFault(output.target)) {
      throw RunFailure(*fault);
    }
    const std::optional<cli::FileIdentity> identity = cli::IdentityOf(output.target);
    for (const std::string& input : inputs) {
      if (identity && identity == cli::IdentityOf(input)) {
        throw RunFailure(VisibleText(output.target) + ": is an input of this run; not overwritten");
      }
    }
  }
  if (force) return;
  std::string existing;
  for (const PlannedOutput& output : outputs) {
    if (!cli::NameExists(output.target)) continue;
    existing += (existing.empty() ? "" : ", ") + VisibleText(output.target);
  }
  if (!existing.empty()) {
    throw RunFailure("outputs exist already (--force replaces them): " + existing);
  }
}

EventRecords ReadRecords(const Event& event, const EventPaths& paths) {
  EventRecords records;
  if (event.mode != EventMode::kRecorded) return records;
  records.stationA = ReadRecordFile(paths.recordA);
  if (!paths.recordB.empty()) records.stationB = ReadRecordFile(paths.recordB);
  return records;
}

std::string Listing(const std::vector<PlannedOutput>& outputs, const Event& event,
                    const EventStudy* study, std::int64_t members) {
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

// The profile's chart, on a terminal or when asked for.
std::string ProfileChartText(const RunContext& run, const EventStudy& study) {
  if (!study.profile || !ShowsCharts(run.options)) return "";
  const plot::ChartOptions chart{plot::LocaleCharset(), plot::TerminalColours(STDOUT_FILENO)};
  return plot::RenderChart(ProfileChart(*study.profile, run.event.profile->request), chart);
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

int RunSingle(const RunContext& run, std::vector<cli::OutputFile*>& files, cli::OutputSet& set) {
  const EventStudy study = RunEventStudy(run.event, run.records, JobsOf(run.options));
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
  return WriteOutput(study.resultsScreen + ProfileChartText(run, study) +
                     (found ? StudiesText(run, *found) : std::string()) +
                     Listing(run.planned, run.event, &study, 0) +
                     VelocityCheckText(run.event, study.exports, study.model))
             ? kSuccess
             : kRunFailed;
}

int RunSweepEvent(const RunContext& run, std::vector<cli::OutputFile*>& files,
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
int RunSeasonFile(const RunOptions& options, const SeasonPlan& plan) {
  const OutputDirectory directory(options.outputDirectory);
  if (options.summary) {
    throw UsageProblem("--summary is for an event: a season writes its table");
  }
  const auto inOutput = [&options](const std::string& name) {
    return name.empty() || name.front() == '/' || options.outputDirectory == "."
               ? name
               : options.outputDirectory + "/" + name;
  };
  const std::string target = inOutput(plan.table);
  const std::string figureTarget = inOutput(plan.svg);
  std::vector<PlannedOutput> planned = {{OutputKind::kSweepTable, 0, 0, target}};
  if (!figureTarget.empty()) planned.push_back({OutputKind::kProfileSvg, 0, 0, figureTarget});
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
  RefuseExistingOutputs(planned, inputs, options.force);
  cli::OutputSet set(options.force ? cli::ExistingFiles::kReplaced : cli::ExistingFiles::kKept);
  for (const std::string& input : inputs) set.ProtectInput(input);
  cli::OutputFile* file = nullptr;
  cli::OutputFile* figure = nullptr;
  try {
    file = &set.Open(target);
    if (!figureTarget.empty()) figure = &set.Open(figureTarget);
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
  const SeasonSummary summary =
      RunSeason(plan, std::move(surges), JobsOf(options), ShowsProgress(options));
  for (const std::string& warning : summary.warnings) Complain("warning: " + warning);
  try {
    file->Write(SeasonTable(summary, plan));
    if (figure != nullptr) figure->Write(plot::FigureSvg(SeasonFigure(summary, plan), kSeasonPage));
    set.Commit();
  } catch (const cli::OutputError& error) {
    throw RunFailure(error.what());
  }
  if (options.quiet) return kSuccess;
  std::string listing = VisibleText(target) + ": the season's table, " +
                        std::to_string(summary.surges.size()) + " surges\n";
  if (figure != nullptr) listing += VisibleText(figureTarget) + ": K against the volume (SVG)\n";
  return WriteOutput(SeasonText(summary, plan) + listing) ? kSuccess : kRunFailed;
}

int Run(const RunOptions& options) {
  const std::string text = ReadEventText(options.event);
  // Only a file that names a season is read as one; an event is read once.
  if (text.find("season") != std::string::npos) {
    if (const std::optional<SeasonPlan> season = ReadSeason(text, options.event)) {
      return RunSeasonFile(options, *season);
    }
  }
  const Event event = ReadEvent(text, options.event);
  const OutputDirectory directory(options.outputDirectory);
  if (event.sweep && options.summary) {
    throw UsageProblem("--summary is for an event without a [sweep]: a sweep writes its table");
  }
  const EventPaths paths = PathsOf(event, options.event, options.outputDirectory);
  const std::vector<PlannedOutput> planned = PlanOutputs(event, paths, options.summary);
  RefuseExistingOutputs(planned, {options.event, paths.recordA, paths.recordB}, options.force);
  const EventRecords records = ReadRecords(event, paths);

  cli::OutputSet set(options.force ? cli::ExistingFiles::kReplaced : cli::ExistingFiles::kKept);
  set.ProtectInput(options.event);
  for (const std::string& input : {paths.recordA, paths.recordB}) {
    if (!input.empty()) set.ProtectInput(input);
  }
  std::vector<cli::OutputFile*> files;
  try {
    for (const PlannedOutput& output : planned) files.push_back(&set.Open(output.target));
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

// The way a shell and GNU parallel expect a program ended by a signal to
// end: by that signal, after what it began has been removed.
[[noreturn]] void EndBySignal(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  const RunCommandLine parsed = ParseRunCommandLine(argc, argv);
  const std::string version = std::string(kProgram) + " " + VARDEL_VERSION;
  if (const std::optional<int> answered =
          cli::AnswerCommandLine(parsed, {kProgram, kRunUsage, version})) {
    return *answered;
  }
  const RunOptions& options = std::get<RunOptions>(parsed);
  InstallSignalHandlers(IgnoredSignals::kStayIgnored);
  try {
    return Run(options);
  } catch (const UsageProblem& problem) {
    return cli::AnswerUsageError({problem.what()}, {kProgram, kRunUsage, ""});
  } catch (const EventError& error) {
    Complain(error.what());
    return kUsageError;
  } catch (const RunFailure& failure) {
    Complain(VisibleText(options.event) + ": " + failure.what());
    return kRunFailed;
  } catch (const BreakRequest&) {
    EndBySignal(SIGINT);
  } catch (const TerminationRequest& request) {
    EndBySignal(request.signal);
  } catch (const std::bad_alloc&) {
    Complain(VisibleText(options.event) + ": out of memory; nothing was written");
    return kRunFailed;
  } catch (const BasicError& error) {
    // Every step of the model is caught where it runs; this is a fault of
    // the program, and its outputs are removed all the same.
    Complain(VisibleText(options.event) +
             ": internal error: " + std::string(ErrorText(error.code)));
    return kRunFailed;
  } catch (const std::exception& fault) {
    Complain(VisibleText(options.event) + ": internal error: " + fault.what());
    return kRunFailed;
  }
}

}  // namespace vardel::run
