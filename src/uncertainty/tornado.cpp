#include "uncertainty/tornado.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vardel::uncertainty {

std::vector<std::vector<double>> TornadoRuns(std::span<const double> nominal,
                                             std::span<const ErrorModel> errors, double level) {
  if (nominal.size() != errors.size()) {
    throw std::invalid_argument("a tornado's inputs and errors of different counts");
  }
  std::vector<std::vector<double>> runs{{nominal.begin(), nominal.end()}};
  for (std::size_t i = 0; i < nominal.size(); ++i) {
    const Interval ends = InputInterval(errors[i], nominal[i], level);
    for (double end : {ends.low, ends.high}) {
      runs.push_back(runs.front());
      runs.back()[i] = end;
    }
  }
  return runs;
}

Tornado MakeTornado(std::span<const double> outputs) {
  if (outputs.size() < 3 || outputs.size() % 2 == 0) {
    throw std::invalid_argument("a tornado needs the nominal run and two runs per input");
  }
  Tornado tornado{outputs[0], {}};
  for (std::size_t i = 0; 2 + 2 * i < outputs.size(); ++i) {
    tornado.bars.push_back({i, outputs[1 + 2 * i], outputs[2 + 2 * i]});
  }
  // A bar whose end is not a number (a run that failed) goes last.
  auto swing = [](const TornadoBar& bar) {
    const double width = std::fabs(bar.high - bar.low);
    return std::isnan(width) ? -1.0 : width;
  };
  std::stable_sort(
      tornado.bars.begin(), tornado.bars.end(),
      [&swing](const TornadoBar& x, const TornadoBar& y) { return swing(x) > swing(y); });
  return tornado;
}

}  // namespace vardel::uncertainty
