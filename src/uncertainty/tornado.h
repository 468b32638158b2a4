#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "uncertainty/error_model.h"

namespace vardel::uncertainty {

/// The points of the one-at-a-time design: first the nominal inputs, then for
/// each input i its low end (run 1 + 2i) and its high end (run 2 + 2i), the
/// ends of the central interval of `level` of its error, every other input at
/// its nominal value. Raises std::invalid_argument for spans of different
/// lengths or a level outside (0, 1).
std::vector<std::vector<double>> TornadoRuns(std::span<const double> nominal,
                                             std::span<const ErrorModel> errors, double level);

/// One bar of the tornado: the output with the input at its low and at its high end.
struct TornadoBar {
  std::size_t input = 0;
  double low = 0;
  double high = 0;
};

/// The output at the nominal inputs and the bars, widest swing |high - low|
/// first, equal swings in the order of the inputs, and those with an end
/// that is not a number (a run that failed) last.
struct Tornado {
  double nominal = 0;
  std::vector<TornadoBar> bars;
};

/// The tornado of an output from its value at each run of TornadoRuns (an
/// odd count, 3 or more). Raises std::invalid_argument for any other count.
Tornado MakeTornado(std::span<const double> outputs);

}  // namespace vardel::uncertainty
