#include "engine/failure_cause.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "errors/error_codes.h"
#include "model/model_state.h"
#include "records/recorded_series.h"
#include "textio/shortest_decimal.h"

namespace vardel {
namespace {

// The model's steps by the function that raises, and the formula each works.
struct StepFormula {
  std::string_view function;
  std::string_view formula;
  bool derivation;  // a step of the two-station derivation
};

constexpr std::array<StepFormula, 20> kFormulas = {{
    {"ComputeInitialHeight", "H", true},
    {"ComputeFirstStationDistance", "x", true},
    {"ComputeLengthScale", "L = H / S", true},
    {"ComputeFirstStationDimensionlessDistance", "xi1 = x / L", true},
    {"ComputeFirstStationPeakTime", "tau1", true},
    {"ComputeFlowCoefficient", "C = U / (((h1 + h2) / 2)^K S^0.5)", true},
    {"ComputeVelocityAtDepthH", "uH = C H^K S^0.5", true},
    {"SecondStationPeakTime", "tau2", true},
    {"ComputeVelocityFromTravelTime", "uH = L (tau2 - tau1) U / D", true},
    {"ComputeFlowCoefficientFromVelocity", "C = uH / (H^K S^0.5)", true},
    {"ComputeFirstStationTime", "t = tau1 L / uH", true},
    {"ComputePeakAtDistance", "the peak relation (xi = x / L, then hp)", false},
    {"TargetSecondStation", "xi = D / L + xi1", false},
    {"HeightStep", "the height step hp / ((n + 2) H)", false},
    {"ComputePoint", "a point's height eta and time tau", false},
    {"ToDimensional", "a point's time tau L / uH or height eta H", false},
    {"ShiftTimes", "the shifted times (time + t)", false},
    {"SumLogarithms", "the logarithms and sums of the log-log fit", false},
    {"FitLogLog", "the log-log fit (slope, intercept, r and K = -1 / slope)", false},
    {"CorrectStationBTimes", "the corrected times (time + t + D / U)", false},
}};

const StepFormula* StepOf(const BasicError& error) {
  for (const StepFormula& step : kFormulas) {
    if (step.function == error.function) return &step;
  }
  return nullptr;
}

std::string Number(float value) { return ShortestDecimal(value); }
std::string Number(const Single& value) { return ShortestDecimal(value.value()); }

// What went wrong, from the error number and the step that raised it.
std::string_view Problem(const BasicError& error) {
  const std::string_view function = error.function;
  switch (error.code) {
    case kDivisionByZero:
      return "division by zero";
    case kOverflow:
      return "a result beyond the range of a single (or 0 / 0)";
    case kIllegalFunctionCall:
      if (function == "ComputeInitialHeight" || function == "ComputePeakAtDistance") {
        return "square root of a negative number";
      }
      if (function == "SumLogarithms") return "logarithm of a number that is not above 0";
      return "a power of a negative number (or of 0 to a negative power)";
    default:
      return ErrorText(error.code);
  }
}

ModelFault FaultOf(FailedStep step, const BasicError& error, std::string detail) {
  const StepFormula* formula = StepOf(error);
  ModelFault fault;
  fault.point.step = step;
  fault.point.formula = formula ? formula->formula : "the model";
  fault.point.cause = Problem(error);
  fault.detail = std::move(detail);
  return fault;
}

std::string StationInputs(const ModelState& m) {
  return "D = " + Number(m.D) + " m, S = " + Number(m.S) + ", h1 = " + Number(m.h1) +
         " m, h2 = " + Number(m.h2) + " m, K = " + Number(m.K) + ", U = " + Number(m.U) + " m/s";
}

// Why the root of H has no real value, in the peak heights' terms when they
// are the cause.
std::string NegativeRadicandReason(const ModelState& m) {
  const float K = m.K.value();
  const float h1 = m.h1.value();
  const float h2 = m.h2.value();
  if (K > 0 && K < 1 && h2 > h1) {
    return "with 0 < K < 1 the peak_height of station B (" + Number(h2) +
           " m) must be below that of station A (" + Number(h1) + " m)";
  }
  if (K > 0 && K < 1) {
    return "D S (" + Number(static_cast<float>(m.D.value() * m.S.value())) +
           " m) is below (1 - K) / (2K) (h1 - h2): the reach is too short or too flat for the "
           "peak to fall from h1 to h2 with this K (" +
           StationInputs(m) + ")";
  }
  return "(D S + (K - 1) / (2K) (h1 - h2)) / ((K + 1) / (2K) (1 / h2 - 1 / h1)) is negative (" +
         StationInputs(m) + ")";
}

std::string DerivationReason(const BasicError& error, const ModelState& m) {
  const std::string_view function = error.function;
  if (function == "ComputeInitialHeight" && error.code == kDivisionByZero && m.h1 == m.h2) {
    return "the peak_height of station A and of station B are both " + Number(m.h1) +
           " m; they must differ";
  }
  if (function == "ComputeInitialHeight" && error.code == kIllegalFunctionCall) {
    return NegativeRadicandReason(m);
  }
  return "with " + StationInputs(m);
}

// The first pair that has no logarithm, and why.
std::string LogarithmReason(const ModelState& m, const RecordedSeries& shifted) {
  for (int k = 1; k <= shifted.count; ++k) {
    if (!(shifted.height[k].value() > 0)) {
      return "pair " + std::to_string(k) + " of the station-A record has the height " +
             Number(shifted.height[k]) + " m; every height must be above 0";
    }
    if (!(shifted.time[k].value() > 0)) {
      return "pair " + std::to_string(k) + " of the station-A record is at " +
             Number(shifted.time[k]) + " s after the shift by t = " + Number(m.t) +
             " s; every shifted time must be above 0";
    }
  }
  return "a shifted time or a height is not above 0";
}

bool AllEqual(const CheckedArray<Single, RecordedSeries::kCapacity + 1>& values, int count) {
  for (int k = 2; k <= count; ++k) {
    if (!(values[k].value() == values[1].value())) return false;
  }
  return true;
}

std::string FitReason(const BasicError& error, const ModelState& m, const RecordedSeries& shifted) {
  if (error.code == kIllegalFunctionCall && std::string_view(error.function) == "SumLogarithms") {
    return LogarithmReason(m, shifted);
  }
  if (shifted.count == 0) return "the station-A record holds no pairs";
  if (AllEqual(shifted.time, shifted.count)) {
    return "the shifted times of the station-A record are all equal (" +
           std::to_string(shifted.count) + " pairs): no line can be fitted";
  }
  if (AllEqual(shifted.height, shifted.count)) {
    return "the heights of the station-A record are all equal: no line can be fitted";
  }
  return "with K = " + Number(m.K) + " and t = " + Number(m.t) + " s";
}

std::string PeakReason(const BasicError& error, const ModelState& m) {
  const float K = m.K.value();
  if (std::string_view(error.function) == "ComputePeakAtDistance") {
    if (K == 1) {
      return "with K = 1, b = (1 - K) / (2K) is 0 and the peak relation has no root at a "
             "distance (the stations' own hydrographs need none)";
    }
    if (error.code == kIllegalFunctionCall) {
      return "with K = " + Number(K) + " above 1 the peak relation has no real root where |xi| < " +
             Number(static_cast<float>(std::sqrt(1.0 - 1.0 / (double(K) * K)))) +
             "; here xi = " + Number(m.xi) + " (x = " + Number(m.x) + " m, L = " + Number(m.L) +
             " m)";
    }
    return "with x = " + Number(m.x) + " m, L = " + Number(m.L) + " m, K = " + Number(K) +
           ", H = " + Number(m.H) + " m";
  }
  if (m.hp.value() == 0) return "the peak height hp is 0";
  return "with hp = " + Number(m.hp) + " m, xi = " + Number(m.xi) + ", K = " + Number(K) +
         ", H = " + Number(m.H) + " m, L = " + Number(m.L) + " m, uH = " + Number(m.uH) +
         " m/s, n = " + std::to_string(m.n);
}

}  // namespace

bool RaisedByDerivation(const BasicError& error) {
  const StepFormula* step = StepOf(error);
  return step != nullptr && step->derivation;
}

ModelFault DerivationFailure(const BasicError& error, const ModelState& model, int pass) {
  ModelFault fault = FaultOf(pass > 0 ? FailedStep::kNewEstimate : FailedStep::kDerivation, error,
                             DerivationReason(error, model));
  fault.pass = pass;
  return fault;
}

ModelFault CalibrationFailure(const BasicError& error, const ModelState& model,
                              const RecordedSeries& shifted, int pass) {
  ModelFault fault = FaultOf(FailedStep::kCalibration, error, FitReason(error, model, shifted));
  fault.pass = pass;
  return fault;
}

ModelFault OwnParametersFailure(const BasicError& error, const ModelState& model) {
  return FaultOf(FailedStep::kOwnParameters, error,
                 "with S = " + Number(model.S) + ", K = " + Number(model.K) +
                     ", C = " + Number(model.C) + ", H = " + Number(model.H) + " m");
}

ModelFault HydrographFailure(const BasicError& error, const ModelState& model,
                             std::string_view place) {
  ModelFault fault = FaultOf(FailedStep::kHydrograph, error, PeakReason(error, model));
  fault.point.place = place;
  return fault;
}

std::string ProfilePeakFailure(const BasicError& error, const ModelState& targeted) {
  const ModelFault fault = FaultOf(FailedStep::kHydrograph, error, PeakReason(error, targeted));
  return "no peak: " + std::string(fault.point.cause) + " in " + std::string(fault.point.formula) +
         "; " + fault.detail;
}

std::string ProfileQuantityFailure(const BasicError& error, const ModelState& targeted,
                                   std::string_view quantity) {
  return "no values: " + std::string(Problem(error)) + " in " + std::string(quantity) +
         "; with hp = " + Number(targeted.hp) + " m, K = " + Number(targeted.K) +
         ", C = " + Number(targeted.C) + ", S = " + Number(targeted.S);
}

std::string ReachFailure(const BasicError& error, const ModelState& model, std::string_view what) {
  return std::string(what) + " failed: " + std::string(Problem(error)) +
         "; with H = " + Number(model.H) + " m, K = " + Number(model.K) +
         ", C = " + Number(model.C) + ", S = " + Number(model.S);
}

ModelFault StationBFailure(const BasicError& error, const ModelState& model,
                           const RecordedSeries& seriesB) {
  return FaultOf(FailedStep::kStationB, error,
                 "with t = " + Number(model.t) + " s, D / U = " + Number(model.D) + " m / " +
                     Number(model.U) + " m/s, " + std::to_string(seriesB.count) + " pairs");
}

}  // namespace vardel
