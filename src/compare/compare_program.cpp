#include "compare/compare_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/file_identity.h"
#include "cli/output_name.h"
#include "cli/output_set.h"
#include "cli/program_answer.h"
#include "compare/command_line.h"
#include "compare/hydrograph_figure.h"
#include "compare/series_reader.h"
#include "compare/statistics_table.h"
#include "plot/chart.h"
#include "plot/figure_svg.h"
#include "plot/locale_charset.h"
#include "plot/terminal_colours.h"

namespace vardel::compare {
namespace {

constexpr int kSuccess = 0;
constexpr int kDataFault = 1;
constexpr int kUsageError = 2;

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

void Complain(const std::string& message) { cli::Complain(kProgram, message); }

// Standard output, all of it, or the reason why not: a failed write is an
// error of the run, not a silent loss.
bool WriteOutput(std::string_view text) { return cli::WriteStandardOutput(kProgram, text); }

struct Inputs {
  std::vector<Series> curves;
  std::optional<Series> recorded;
  std::optional<Series> bandLow, bandHigh;

  FigureData Data() const {
    FigureData data;
    for (const Series& curve : curves) data.curves.push_back(&curve);
    if (recorded) data.recorded = &*recorded;
    if (bandLow && bandHigh) {
      data.bandLow = &*bandLow;
      data.bandHigh = &*bandHigh;
    }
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

FigureChoices ChoicesOf(const CompareOptions& options) {
  return {options.title,       options.labels,    options.timeRange,
          options.logarithmic, options.residuals, options.stats};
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

// Whether `path` leads to the file that standard output writes (as
// /dev/stdout does): a figure there follows the text, since replacing or
// reopening that file would lose what was written before it.
bool IsStandardOutput(const std::string& path) {
  struct stat info {};
  const std::optional<cli::FileIdentity> target = cli::IdentityOf(path);
  return target && fstat(STDOUT_FILENO, &info) == 0 &&
         *target == cli::FileIdentity{info.st_dev, info.st_ino};
}

int Compare(const CompareOptions& options) {
  cli::OutputSet outputs;
  for (const std::string& name : options.theoretical) outputs.ProtectInput(name);
  for (const auto& name : {options.recorded, options.bandLow, options.bandHigh}) {
    if (name) outputs.ProtectInput(*name);
  }
  if (options.svg) {
    if (const std::optional<std::string> fault = cli::OutputNameFault(*options.svg)) {
      throw cli::OutputError(*fault);
    }
  }
  const Inputs inputs = ReadInputs(options);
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
    std::string svg = plot::FigureSvg(figure, PageOf(options));
    if (IsStandardOutput(*options.svg)) {
      text += svg;
    } else {
      outputs.Add(*options.svg, svg);
    }
  }
  if (!WriteOutput(text)) return kDataFault;
  outputs.Commit();
  return kSuccess;
}

}  // namespace

int RunCompare(int argc, char** argv) {
  const CompareCommandLine parsed = ParseCommandLine(argc, argv);
  const std::string version = std::string(kProgram) + " " + VARDEL_VERSION;
  if (const std::optional<int> answered =
          cli::AnswerCommandLine(parsed, {kProgram, kCompareUsage, version})) {
    return *answered;
  }
  try {
    return Compare(std::get<CompareOptions>(parsed));
  } catch (const SizeTooSmall& error) {
    Complain(error.what());
    return kUsageError;
  } catch (const InputError& error) {
    Complain(error.what());
    return kDataFault;
  } catch (const cli::OutputError& error) {
    Complain(error.what());
    return kDataFault;
  }
}

}  // namespace vardel::compare
