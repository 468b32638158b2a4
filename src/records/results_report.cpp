#include "records/results_report.h"

#include "model/model_state.h"
#include "records/log_log_fit.h"
#include "textio/number_template.h"

namespace vardel {
namespace {

constexpr NumberTemplate kScreenIntercept = "Intercept is:                ####.###     ";
constexpr NumberTemplate kScreenCorrelation = "Correlation coefficient (r):    #.###   ";
constexpr NumberTemplate kPrinterIntercept = "Intercept is:                 ####.### ";
constexpr NumberTemplate kPrinterCorrelation = "Correlation coefficient (r):     #.#### ";
constexpr NumberTemplate kResultsRow =
    " ##.##    ##.##     ##.##      ###.#  ##.##   ##.## ####.#   #.####  ##.##";

constexpr const char* kHeadingTop[] = {
    "  Mean      Peak      Peak",
    "Velocity   Height    Height    ",
    " in the    at 1st    at 2nd    Dist.  ",
};
constexpr const char* kScreenSymbols =
    " Reach    Station   Station     x       H       L      t        k      C";
// The printer's line has one blank fewer before "k".
constexpr const char* kPrinterSymbols =
    " Reach    Station   Station     x       H       L      t       k      C";
constexpr const char* kUnits = "  (m)       (m)       (m)      (m)     (m)     (m)    (s) ";

constexpr const char* kPrinterQuestion =
    "Enter (Y)es to send screen to printer (LPT1) else press any key.  ";
constexpr const char* kFormFeed = "\f";

std::string ResultsRow(const ModelState& m) {
  return FormatWithTemplate(
      kResultsRow, {m.U.value(), m.h1.value(), m.h2.value(), m.x.value(), m.H.value(), m.L.value(),
                    m.t.value(), m.K.value(), m.C.value()});
}

void AddHeading(std::vector<std::string>& lines, const char* symbols) {
  lines.insert(lines.end(), std::begin(kHeadingTop), std::end(kHeadingTop));
  lines.emplace_back(symbols);
  lines.emplace_back(kUnits);
}

}  // namespace

std::vector<std::string> ResultsScreenLines(const ModelState& model, const LogLogFit& fit) {
  std::vector<std::string> lines{
      FormatWithTemplate(kScreenIntercept, {fit.intercept.value()}),
      FormatWithTemplate(kScreenCorrelation, {fit.r.value()}),
      "",
      "",
  };
  AddHeading(lines, kScreenSymbols);
  lines.emplace_back(74, '-');
  lines.push_back(ResultsRow(model));
  lines.insert(lines.end(), {"", "", kPrinterQuestion});
  return lines;
}

std::vector<std::string> ResultsPrinterLines(const ModelState& model, const LogLogFit& fit) {
  std::vector<std::string> lines{
      FormatWithTemplate(kPrinterIntercept, {fit.intercept.value()}),
      FormatWithTemplate(kPrinterCorrelation, {fit.r.value()}),
  };
  AddHeading(lines, kPrinterSymbols);
  lines.emplace_back(72, '-');
  lines.push_back(ResultsRow(model));
  lines.emplace_back(kFormFeed);
  return lines;
}

}  // namespace vardel
