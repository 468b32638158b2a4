#pragma once

#include <cstddef>
#include <vector>

namespace vardel::import {

/// What is done with the spikes found: replaced by the median of their
/// neighbours, kept with a warning, or the file refused.
enum class SpikeAction { kReplace, kKeep, kRefuse };

/// The moving window of the spike test.
struct SpikeSettings {
  SpikeAction action = SpikeAction::kReplace;
  std::size_t halfWindow = 3;  // rows on each side
  double deviations = 5;       // how far from the neighbours' median a spike lies
};

/// A row far from its neighbours: the height recorded and the median of the
/// neighbours, which replaces it.
struct Spike {
  std::size_t row = 0;
  double value = 0;
  double median = 0;
};

/// The spikes of the heights, up or down, by a Hampel test: a row is a spike
/// when it lies more than `deviations` times the spread of its neighbours
/// from their median. The spread is 1.4826 times their median absolute
/// deviation, and at least `noise` (the record's own) and 2.5 mm, so that a
/// quiet stretch of equal readings does not make every step of the last
/// digit a spike. The
/// row itself is left out of its window: on a straight limb the neighbours'
/// median is then the row's own value. A step (a front) is no spike: half
/// the neighbours lie on either side of it. Rows far from their neighbours
/// are spikes only in runs of at most `halfWindow` rows after which the
/// record comes back to where it was before them (within a quarter of their
/// distance from the median): a surge caught in a row or two stays up.
std::vector<Spike> FindSpikes(const std::vector<double>& height, double noise,
                              const SpikeSettings& settings);

}  // namespace vardel::import
