#include "compare/compare_program.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "compare/chart.h"
#include "compare/command_line.h"
#include "compare/figure.h"
#include "compare/pending_file.h"
#include "compare/series_reader.h"
#include "compare/statistics_table.h"
#include "compare/terminal_colours.h"

namespace vardel::compare {
namespace {

constexpr int kSuccess = 0;
constexpr int kDataFault = 1;
constexpr int kUsageError = 2;

void Complain(const std::string& message) {
  std::fprintf(stderr, "vardel-compare: %s\n", message.c_str());
}

// Standard output, all of it, or the reason why not: a failed write is an
// error of the run, not a silent loss.
bool WriteOutput(std::string_view text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    Complain(std::string("write error: ") + std::strerror(errno));
    return false;
  }
  if (std::fflush(stdout) != 0) {
    Complain(std::string("write error: ") + std::strerror(errno));
    return false;
  }
  return true;
}

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");  // the character set only: numbers stay as C writes them
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

struct Inputs {
  std::vector<Series> curves;
  std::optional<Series> recorded;
  std::vector<const Series*> curvePointers() const {
    std::vector<const Series*> pointers;
    for (const Series& curve : curves) pointers.push_back(&curve);
    return pointers;
  }
};

Inputs ReadInputs(const CompareOptions& options) {
  Inputs inputs;
  for (const std::string& name : options.theoretical) {
    inputs.curves.push_back(ReadSeriesFile(name, SeriesKind::kTheoretical));
  }
  if (options.recorded) inputs.recorded = ReadSeriesFile(*options.recorded, SeriesKind::kRecorded);
  return inputs;
}

std::vector<CurveResult> ResultsOf(const Inputs& inputs) {
  std::vector<CurveResult> results;
  for (const Series& curve : inputs.curves) {
    CurveResult result{&curve, SummariseCurve(curve), std::nullopt};
    if (inputs.recorded) result.fit = CompareWithRecord(curve, *inputs.recorded);
    results.push_back(result);
  }
  return results;
}

std::string OutputText(const CompareOptions& options, const Inputs& inputs,
                       const std::vector<CurveResult>& results) {
  if (options.tsv) return StatisticsTsv(results);
  const bool utf8 = !options.ascii && LocaleIsUtf8();
  std::string text;
  if (options.chart) {
    ChartOptions chart{utf8, TerminalColours(STDOUT_FILENO), options.title};
    text +=
        RenderChart(inputs.curvePointers(), inputs.recorded ? &*inputs.recorded : nullptr, chart);
  }
  return text + StatisticsTable(results, utf8);
}

int Compare(const CompareOptions& options) {
  const Inputs inputs = ReadInputs(options);
  const std::vector<CurveResult> results = ResultsOf(inputs);
  std::unique_ptr<PendingFile> figure;
  if (options.svg) {
    const Series* recorded = inputs.recorded ? &*inputs.recorded : nullptr;
    figure = std::make_unique<PendingFile>(
        *options.svg, FigureSvg(HydrographFigure(inputs.curvePointers(), recorded, options.title)));
  }
  if (!WriteOutput(OutputText(options, inputs, results))) return kDataFault;
  if (figure) figure->Commit();
  return kSuccess;
}

}  // namespace

int RunCompare(int argc, char** argv) {
  const CompareCommandLine parsed = ParseCommandLine(argc, argv);
  if (const auto* error = std::get_if<cli::UsageError>(&parsed)) {
    std::fputs(cli::UsageErrorText("vardel-compare", error->message).c_str(), stderr);
    return kUsageError;
  }
  if (const auto* special = std::get_if<cli::Special>(&parsed)) {
    const std::string text = *special == cli::Special::kHelp
                                 ? std::string(kCompareUsage)
                                 : std::string("vardel-compare ") + VARDEL_VERSION + "\n";
    return WriteOutput(text) ? kSuccess : kDataFault;
  }
  try {
    return Compare(std::get<CompareOptions>(parsed));
  } catch (const InputError& error) {
    Complain(error.what());
    return kDataFault;
  }
}

}  // namespace vardel::compare
