#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace vardel {

/// The step of a study in which the model failed.
enum class FailedStep : std::uint8_t {
  kDerivation,     // the two-station derivation from the stations' values
  kNewEstimate,    // the derivation again with a calibration pass's estimate of K
  kCalibration,    // the fit of a calibration pass
  kOwnParameters,  // L and uH from the own parameters
  kHydrograph,     // the hydrograph at a place
  kStationB,       // the station-B correction
  kExport,         // an exported hydrograph that the model cannot give (the detail says why)
};

/// Where the model failed and what went wrong there: what like failures
/// share, whatever the pass and the numbers.
struct FailurePoint {
  FailedStep step = FailedStep::kDerivation;
  std::string place;         // of a hydrograph: "station A", "1000 m below station A"
  std::string_view formula;  // the formula that failed ("H"), or "the model"
  std::string_view cause;    // what went wrong in it ("division by zero")

  friend bool operator<(const FailurePoint& a, const FailurePoint& b) {
    return std::tie(a.step, a.place, a.formula, a.cause) <
           std::tie(b.step, b.place, b.formula, b.cause);
  }
};

/// A failure of the model with the inputs it came from.
struct ModelFault {
  FailurePoint point;
  int pass = 0;        // the calibration pass of kNewEstimate and kCalibration
  std::string detail;  // the inputs it came from, in the words of the event file
};

/// The sentence of a failure: the step with its pass, what failed and the
/// inputs it came from ("the calibration failed in pass 3: division by zero
/// in the log-log fit (...); with K = 0.5 and t = 12 s").
std::string FailureText(const ModelFault& fault);

/// A study that the model could not complete: its fault, which those who
/// count failures read, and its sentence (what()).
class ModelFailure final : public std::exception {
 public:
  explicit ModelFailure(ModelFault fault)
      : fault_(std::move(fault)), sentence_(FailureText(fault_)) {}
  const ModelFault& fault() const { return fault_; }
  const char* what() const noexcept override { return sentence_.c_str(); }

 private:
  ModelFault fault_;
  std::string sentence_;
};

}  // namespace vardel
