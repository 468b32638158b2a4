#include "compare/compare_program.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/output_set.h"
#include "cli/program_answer.h"
#include "cli/program_shell.h"
#include "compare/command_line.h"
#include "compare/hydrograph_figure.h"
#include "compare/series_reader.h"
#include "compare/statistics_table.h"
#include "plot/chart.h"
#include "plot/figure_svg.h"
#include "plot/locale_charset.h"
#include "plot/terminal_colours.h"
#include "textio/file_identity.h"
#include "textio/visible_text.h"

namespace vardel::compare {
namespace {

constexpr cli::ExitStatus kSuccess = cli::ExitStatus::kDone;
constexpr cli::ExitStatus kDataFault = cli::ExitStatus::kFailed;

// A print size the figure does not fit in: a mistake of the command line.
class SizeTooSmall final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string SizeText(const plot::Page& page) {
  char text[64];
  std::snprintf(text, sizeof text, "%gx%g", page.widthMm, page.heightMm);
  return text;
}

// The default figure's height with the residuals' panel below the hydrographs.
constexpr double kHeightWithResidualsMm = 80;

constexpr std::string_view kProgram = "vardel-compare";

// Standard output, all of it, or the reason why not: a failed write is an
// error of the run, not a silent loss.
bool WriteOutput(std::string_view text) { return cli::WriteStandardOutput(kProgram, text); }

struct Inputs {
  std::vector<Series> curves;
  std::optional<Series> recorded;
  std::optional<Series> bandLow, bandHigh;
  std::optional<Series> peak;

  FigureData Data() const {
    FigureData data;
    for (const Series& curve : curves) data.curves.push_back(&curve);
    if (recorded) data.recorded = &*recorded;
    if (bandLow && bandHigh) {
      data.bandLow = &*bandLow;
      data.bandHigh = &*bandHigh;
    }
    if (peak) data.peak = &*peak;
    return data;
  }
};

Inputs ReadInputs(const CompareOptions& options) {
  Inputs inputs;
  for (const std::string& name : options.theoretical) {
    inputs.curves.push_back(ReadSeriesFile(name, SeriesKind::kTheoretical));
  }
  if (options.recorded) inputs.recorded = ReadSeriesFile(*options.recorded, SeriesKind::kRecorded);
  if (options.bandLow && options.bandHigh) {
    inputs.bandLow = ReadSeriesFile(*options.bandLow, SeriesKind::kTheoretical);
    inputs.bandHigh = ReadSeriesFile(*options.bandHigh, SeriesKind::kTheoretical);
  }
  if (options.peak) inputs.peak = ReadPeakInterval(*options.peak);
  return inputs;
}

std::vector<CurveResult> ResultsOf(const Inputs& inputs, const CompareOptions& options) {
  std::vector<CurveResult> results;
  for (const Series& curve : inputs.curves) {
    CurveResult result{&curve, LabelOf(options.labels, curve.name), SummariseCurve(curve),
                       std::nullopt};
    if (inputs.recorded) result.fit = CompareWithRecord(curve, *inputs.recorded);
    results.push_back(result);
  }
  return results;
}

std::optional<BandResult> BandOf(const Inputs& inputs, const CompareOptions& options) {
  if (!inputs.bandLow || !inputs.bandHigh || !inputs.recorded) return std::nullopt;
  BandResult band;
  band.lowFile = inputs.bandLow->name;
  band.highFile = inputs.bandHigh->name;
  band.label = BandLabel(options.labels, band.lowFile, band.highFile);
  const BandFit fit = BandAgainstRecord(*inputs.bandLow, *inputs.bandHigh, *inputs.recorded);
  band.pFactor = fit.pFactor;
  band.rFactor = fit.rFactor;
  return band;
}

// A record whose times start at its peak, 0 s, against a curve whose front
// comes later: the record as recorded, where its copy corrected to the
// inception was meant (the fit then compares the wrong stretches of time).
void SayWhenTheRecordLooksUncorrected(const Inputs& inputs) {
  if (!inputs.recorded || inputs.recorded->time.empty()) return;
  const Series& record = *inputs.recorded;
  const double start = *std::min_element(record.time.begin(), record.time.end());
  if (start > 0) return;
  for (const Series& curve : inputs.curves) {
    if (curve.time.empty()) continue;
    const double front = *std::min_element(curve.time.begin(), curve.time.end());
    if (front <= 0) continue;
    char gap[32];
    std::snprintf(gap, sizeof gap, "%.1f", front - start);
    cli::Complain(
        kProgram,
        VisibleText(record.name) + ": the record starts at " + (start == 0 ? "0" : "or before 0") +
            " s, " + gap + " s before the front of " + VisibleText(curve.name) +
            ", whose times count from the inception: compare the corrected record that vardel "
            "or vardel-run wrote from it (the event's 'corrected' file) instead");
  }
}

FigureChoices ChoicesOf(const CompareOptions& options) {
  return {options.title,     options.labels, options.timeRange, options.logarithmic,
          options.residuals, options.stats,  options.clock};
}

// The figure's print size: as asked, or a journal column, deeper with the
// residuals' panel.
plot::Page PageOf(const CompareOptions& options) {
  if (options.size) return {options.size->widthMm, options.size->heightMm};
  plot::Page page;
  if (options.residuals) page.heightMm = kHeightWithResidualsMm;
  return page;
}

std::string OutputText(const CompareOptions& options, const Inputs& inputs,
                       const std::vector<CurveResult>& results,
                       const std::optional<BandResult>& band) {
  if (options.tsv) return StatisticsTsv(results, band);
  const plot::Charset charset = options.ascii ? plot::Charset::kAscii : plot::LocaleCharset();
  std::string text;
  if (options.chart) {
    FigureChoices choices = ChoicesOf(options);
    choices.stats = false;  // the table below says it
    const plot::Figure figure = HydrographFigure(inputs.Data(), choices, results);
    text += plot::RenderChart(figure, {charset, plot::TerminalColours(STDOUT_FILENO)});
  }
  return text + StatisticsTable(results, band, charset);
}

cli::ExitStatus Compare(const CompareOptions& options) {
  cli::OutputSet outputs(options.force ? cli::ExistingOutputs::kReplaced
                                       : cli::ExistingOutputs::kRefused);
  for (const std::string& name : options.theoretical) outputs.ProtectInput(name);
  for (const auto& name : {options.recorded, options.bandLow, options.bandHigh}) {
    if (name) outputs.ProtectInput(*name);
  }
  // A figure on standard output's file follows the text there (OutputSet).
  if (options.svg) outputs.CheckTargets(std::span<const std::string>(&*options.svg, 1));
  const Inputs inputs = ReadInputs(options);
  SayWhenTheRecordLooksUncorrected(inputs);
  const std::vector<CurveResult> results = ResultsOf(inputs, options);
  const std::optional<BandResult> band = BandOf(inputs, options);
  std::string text = OutputText(options, inputs, results, band);
  if (options.svg) {
    const plot::Figure figure = HydrographFigure(inputs.Data(), ChoicesOf(options), results);
    if (options.size) {
      if (const std::optional<plot::Page> smallest = plot::SmallestPage(figure, PageOf(options))) {
        throw SizeTooSmall("--size " + SizeText(PageOf(options)) +
                           ": too small for this figure; the smallest that holds its axes, "
                           "legend and boxes is at least " +
                           SizeText(*smallest) + " mm");
      }
    }
    outputs.Add(*options.svg, plot::FigureSvg(figure, PageOf(options)));
  }
  if (!WriteOutput(text)) return kDataFault;
  outputs.Commit();
  return kSuccess;
}

std::optional<cli::ProgramFailure> OwnErrors(const CompareOptions&) {
  try {
    throw;
  } catch (const SizeTooSmall& error) {
    return cli::ProgramFailure{error.what(), cli::ExitStatus::kUsage};
  } catch (const InputError& error) {
    return cli::ProgramFailure{error.what()};
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

int RunCompare(int argc, char** argv) {
  const std::string version = std::string(kProgram) + " " + VARDEL_VERSION;
  return cli::Main(
      ParseCommandLine(argc, argv),
      cli::Program<CompareOptions>{
          .texts = {kProgram, CompareUsage(), version}, .run = Compare, .ownErrors = OwnErrors});
}

}  // namespace vardel::compare
