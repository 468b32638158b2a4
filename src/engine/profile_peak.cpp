#include "engine/profile_peak.h"

#include <string_view>

#include "engine/event_hydrograph.h"
#include "engine/failure_cause.h"
#include "model/model_step.h"
#include "model/peak_height.h"

namespace vardel {
namespace {

// Each quantity is one extended expression over stored singles, rounded once
// when it is stored, as the model's own formulas are.

// u = C hp^K S^0.5. The model writes its velocity law once, as the velocity
// at depth H; at the peak it is that law with hp in place of H.
Single PeakVelocity(const ModelState& targeted) {
  ModelState law = targeted;
  law.H = targeted.hp;
  ComputeVelocityAtDepthH(law);
  return law.uH;
}

// q = u hp (m²/s), and Q = width q (m³/s).
Single Product(Single left, Single right) {
  const ModelStep thisStep;
  Single product;
  product = left * right;
  return product;
}

// a density u² in kPa: (kg/m³)(m/s)² is Pa. With a = 1/2 the dynamic
// pressure; hazard practice takes a coefficient a fitted to measured impacts.
Single Pressure(Single coefficient, Single density, Single u) {
  const ModelStep thisStep;
  Single pressure;
  pressure = (coefficient * density * u * u) / 1000;
  return pressure;
}

Single Difference(Single later, Single earlier) {
  const ModelStep thisStep;
  Single difference;
  difference = later - earlier;
  return difference;
}

// The time at which the falling limb at the target passes `height`: the
// generator's point of that height, which is the peak point of a
// hydrograph whose peak were `height`.
Single LimbTime(const ModelState& targeted, Single height) {
  ModelState limb = targeted;
  limb.hp = height;
  return Single(PeakPointTime(limb));
}

// The formula of each step after the peak, for the notes.
constexpr std::string_view kVelocity = "the peak velocity u = C hp^K S^0.5";
constexpr std::string_view kUnitDischarge = "the unit peak discharge q = u hp";
constexpr std::string_view kDischarge = "the peak discharge Q = width q";
constexpr std::string_view kLeadTime = "the lead time (the peak's time minus station A's)";
constexpr std::string_view kDuration = "the time above threshold_height (from the falling limb)";
constexpr std::string_view kPressure = "the impact pressure a density u^2";
constexpr std::string_view kDynamicPressure = "the dynamic pressure density u^2 / 2";
constexpr std::string_view kIntensity = "the intensity hp u^2";

void ComputeQuantities(const ModelState& m, const ProfileQuantities& wanted, ProfilePeak& peak,
                       std::string_view& step) {
  step = kVelocity;
  const Single u = PeakVelocity(m);
  step = kUnitDischarge;
  const Single q = Product(u, m.hp);
  peak.velocity = u.value();
  peak.unitDischarge = q.value();
  step = kIntensity;
  peak.heightVelocitySquared = Product(q, u).value();
  if (wanted.width) {
    step = kDischarge;
    peak.discharge = Product(Single(*wanted.width), q).value();
  }
  const Single peakTime = Single(peak.peakTime);
  if (wanted.stationATime) {
    step = kLeadTime;
    peak.leadTime = Difference(peakTime, Single(*wanted.stationATime)).value();
  }
  if (wanted.thresholdHeight && *wanted.thresholdHeight < peak.hp) {
    step = kDuration;
    peak.durationAbove = Difference(LimbTime(m, Single(*wanted.thresholdHeight)), peakTime).value();
  }
  if (wanted.density) {
    step = kDynamicPressure;
    peak.dynamicPressure = Pressure(Single(0.5f), Single(*wanted.density), u).value();
    if (wanted.pressureCoefficient) {
      step = kPressure;
      peak.pressure =
          Pressure(Single(*wanted.pressureCoefficient), Single(*wanted.density), u).value();
    }
  }
}

}  // namespace

ProfilePeak ProfilePeakAt(const ModelState& model, const HydrographPlace& place,
                          const ProfileQuantities& wanted) {
  ProfilePeak peak;
  peak.note = NoWaveAt(model, place);
  if (!peak.note.empty()) return peak;
  ModelState m = model;
  m.n = 1;  // the peak point, as a hydrograph of one point has it
  try {
    TargetPlace(m, place);
    peak.peakTime = PeakPointTime(m);
  } catch (const BasicError& error) {
    peak.note = ProfilePeakFailure(error, m);
    return peak;
  }
  peak.xi = m.xi.value();
  peak.hp = m.hp.value();
  std::string_view step;
  try {
    ComputeQuantities(m, wanted, peak, step);
  } catch (const BasicError& error) {
    return {.note = ProfileQuantityFailure(error, m, step)};
  }
  peak.computed = true;
  return peak;
}

}  // namespace vardel
