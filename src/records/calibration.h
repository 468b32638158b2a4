#pragma once

#include <array>

#include "model/arithmetic.h"
#include "model/two_stations.h"
#include "records/log_log_fit.h"

namespace vardel {

class DataLines;
struct ModelState;
struct RecordedSeries;

/// The station-A record of each pass of a calibration: the dialogue reads
/// its file again every pass, a program given the record copies it.
class RecordSource {
 public:
  /// Fills `series` with the record as recorded (times not yet shifted).
  virtual void Fill(RecordedSeries& series) = 0;

 protected:
  ~RecordSource() = default;
};

/// A record already read, copied for every pass.
class RecordCopy final : public RecordSource {
 public:
  explicit RecordCopy(const RecordedSeries& record) : record_(record) {}
  void Fill(RecordedSeries& series) override;

 private:
  const RecordedSeries& record_;
};

/// How a calibration ended.
struct CalibrationOutcome {
  bool settled = false;    // K settled
  bool repeating = false;  // not settled: K came back to a value it had before
  int passes = 0;          // passes run, the last one included
  /// The estimates of K of the last passes, the latest last; `estimates`
  /// of them are set (all passes' when there were fewer).
  std::array<float, 4> lastEstimates{};
  int estimates = 0;
  bool inCycle = false;  // settled: the passes cycled, K taken at their mean
};

/// A calibration that has not settled after this many passes is given up.
inline constexpr int kMaxCalibrationPasses = 10000;

/// Refines K by log-log fits of the station-A record (from `record`, every
/// pass, shifted by that pass's t into `seriesA`) until two estimates lie
/// within the tolerance, re-deriving the two-station parameters after every
/// change of K. A K that repeats, or no settling within `maxPasses`, ends it
/// unsettled, with K, its parameters and the fit of the last pass. Raises the
/// errors of the fit and the derivation. Every derivation takes C by `rule`.
CalibrationOutcome RefineK(ModelState& model, RecordSource& record, RecordedSeries& seriesA,
                           LogLogFit& fit, int maxPasses = kMaxCalibrationPasses,
                           CoefficientRule rule = CoefficientRule::kMeanHeight);

/// The widest spread of the estimates of a cycle taken as settled.
inline constexpr float kCycleSpread = 1e-4f;

/// A calibration whose passes came back to an earlier K (`outcome.repeating`)
/// among kept estimates within kCycleSpread of each other is rounding noise
/// about one K, not a failing iteration: K is taken at their mean, the
/// parameters derived with it and the record shifted and fitted once more,
/// and the outcome settled `inCycle`. False, with nothing changed, for any
/// other outcome.
bool SettleInCycle(ModelState& model, RecordSource& record, RecordedSeries& seriesA, LogLogFit& fit,
                   CalibrationOutcome& outcome, CoefficientRule rule);

/// The corrected data of a settled calibration: each pair of `series` (times
/// shifted) as a line.
void AddCorrectedData(const RecordedSeries& series, DataLines& lines);

}  // namespace vardel
