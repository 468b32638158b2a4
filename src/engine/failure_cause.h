#pragma once

#include <string>
#include <string_view>

#include "engine/model_failure.h"
#include "errors/basic_error.h"

namespace vardel {

struct ModelState;
struct RecordedSeries;

// The faults of ModelFailure: what failed, where and why, from the error
// the model raised and the values it was working on.

/// The two-station derivation, the first one (`pass` 0) or the one after a
/// new estimate of K in calibration pass `pass`.
ModelFault DerivationFailure(const BasicError& error, const ModelState& model, int pass);

/// Calibration pass `pass`, on the station-A record `shifted` (times shifted
/// by the model's t as far as they got).
ModelFault CalibrationFailure(const BasicError& error, const ModelState& model,
                              const RecordedSeries& shifted, int pass);

/// L and uH from the own parameters.
ModelFault OwnParametersFailure(const BasicError& error, const ModelState& model);

/// The hydrograph at `place` ("station A", "1000 m"): its peak, or its points.
ModelFault HydrographFailure(const BasicError& error, const ModelState& model,
                             std::string_view place);

/// A place of a profile without a peak: its targeting or its peak point.
std::string ProfilePeakFailure(const BasicError& error, const ModelState& targeted);

/// A place of a profile whose peak is known but not one of the quantities
/// asked for, `quantity` naming it with its formula.
std::string ProfileQuantityFailure(const BasicError& error, const ModelState& targeted,
                                   std::string_view quantity);

/// The distance where a profile's peak height or dynamic pressure falls
/// below its threshold (`what` names it).
std::string ReachFailure(const BasicError& error, const ModelState& model, std::string_view what);

/// The station-B correction of `seriesB` (times moved as far as they got).
ModelFault StationBFailure(const BasicError& error, const ModelState& model,
                           const RecordedSeries& seriesB);

/// Whether the function that raised `error` belongs to the two-station
/// derivation (rather than to the fit of a calibration pass).
bool RaisedByDerivation(const BasicError& error);

}  // namespace vardel
