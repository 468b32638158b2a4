#include "engine/event_export.h"

#include <cmath>
#include <string>

#include "engine/event_hydrograph.h"
#include "engine/model_failure.h"
#include "errors/basic_error.h"
#include "errors/interruption.h"
#include "textio/shortest_decimal.h"

namespace vardel {
namespace {

// The model at a place in double precision: the stored singles as they are,
// the closed forms of the kinematic wave from them.
class PlaceWave final {
 public:
  PlaceWave(const ModelState& m)
      : K_(m.K.value()),
        H_(m.H.value()),
        xi_(m.xi.value()),
        peakEta_(static_cast<double>(m.hp.value()) / m.H.value()),
        secondsPerTau_(static_cast<double>(m.L.value()) / m.uH.value()),
        volumeScale_(static_cast<double>(m.H.value()) * m.H.value() / m.S.value()),
        dischargeScale_(static_cast<double>(m.uH.value()) * m.H.value()) {}

  double peakEta() const { return peakEta_; }
  double H() const { return H_; }
  double K() const { return K_; }

  // Seconds from the inception at which the height falls to eta.
  double TimeOf(double eta) const {
    return (xi_ - eta) / ((K_ + 1) * std::pow(eta, K_)) * secondsPerTau_;
  }
  // Volume per metre of width that has passed once the height is eta.
  double VolumeAfter(double eta) const { return volumeScale_ * (F(peakEta_) - F(eta)); }
  double EventVolume() const { return volumeScale_ * F(peakEta_); }
  double UnitDischargeAt(double eta) const { return dischargeScale_ * std::pow(eta, K_ + 1); }

  // The height at `seconds` after the front: the root of
  // eta + (K + 1) eta^K tau = xi below `below`, by Newton's steps kept
  // inside their bracket.
  double EtaAt(double seconds, double below) const {
    const double tau = seconds / secondsPerTau_;
    double lo = 0;
    double hi = below;
    double eta = below;
    for (int i = 0; i < 200; ++i) {
      const double power = std::pow(eta, K_);
      const double g = eta + (K_ + 1) * power * tau - xi_;
      if (g > 0) {
        hi = eta;
      } else {
        lo = eta;
      }
      const double slope = 1 + K_ * (K_ + 1) * power / eta * tau;
      double next = eta - g / slope;
      if (!(next > lo && next < hi)) next = (lo + hi) / 2;
      if (std::abs(next - eta) <= 1e-15 * eta || hi - lo <= 1e-16 * hi) return next;
      eta = next;
    }
    return eta;
  }

  // The height at which the volume passed is `share` of the event's.
  double EtaOfShare(double share) const {
    const double target = (1 - share) * F(peakEta_);
    double lo = 0;
    double hi = peakEta_;
    for (int i = 0; i < 200 && hi - lo > 1e-17; ++i) {
      const double mid = (lo + hi) / 2;
      (F(mid) < target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  }

 private:
  double F(double eta) const { return eta * eta / 2 + K_ * eta * (xi_ - eta) / (K_ + 1); }

  double K_, H_, xi_, peakEta_, secondsPerTau_, volumeScale_, dischargeScale_;
};

[[noreturn]] void Refuse(const HydrographPlace& place, const std::string& why) {
  ModelFault fault;
  fault.point.step = FailedStep::kExport;
  fault.point.place = PlaceName(place);
  fault.detail = why;
  throw ModelFailure(std::move(fault));
}

ModelState Targeted(const ModelState& model, const HydrographPlace& place) {
  ModelState m = model;
  try {
    TargetPlace(m, place);
  } catch (const BasicError&) {
    Refuse(place, "the model has no peak there");
  }
  // At or above the front of the initial mass the flow is the mass itself,
  // not a wave that passes: there is no inflow hydrograph to hand on.
  if (!(m.xi.value() > 1)) {
    Refuse(place, "the place is not below the initial mass (x = " + ShortestDecimal(m.x.value()) +
                      " m, L = " + ShortestDecimal(m.L.value()) +
                      " m): an export needs a place where the wave passes, x > L");
  }
  return m;
}

double TailEta(const PlaceWave& wave, const HydrographPlace& place, ExportTail tail) {
  if (tail.kind == ExportTail::Kind::kVolumeShare) return wave.EtaOfShare(tail.value);
  const double eta = tail.value / wave.H();
  if (!(eta < wave.peakEta())) {
    Refuse(place, "until's height " + ShortestDecimal(static_cast<float>(tail.value)) +
                      " m is not below the peak there (" +
                      ShortestDecimal(static_cast<float>(wave.peakEta() * wave.H())) + " m)");
  }
  return eta;
}

}  // namespace

FlowOfDischarge FlowCarrying(const ModelState& model, double unitDischarge) {
  if (!(unitDischarge > 0)) return {};
  const double K = model.K.value();
  const double uH = model.uH.value();
  const double H = model.H.value();
  const double eta = std::pow(unitDischarge / (uH * H), 1 / (K + 1));
  return {eta * H, uH * std::pow(eta, K)};
}

ExportedHydrograph ExportAt(const ModelState& model, const HydrographPlace& place, double step,
                            ExportTail tail) {
  const ModelState m = Targeted(model, place);
  const PlaceWave wave(m);
  ExportedHydrograph out;
  out.step = step;
  out.frontTime = wave.TimeOf(wave.peakEta());
  out.peakHeight = wave.peakEta() * wave.H();
  out.peakUnitDischarge = wave.UnitDischargeAt(wave.peakEta());
  out.eventVolume = wave.EventVolume();
  out.tailEnd = wave.TimeOf(TailEta(wave, place, tail));
  out.firstStart = std::floor(out.frontTime / step) * step;
  const double steps = std::ceil((out.tailEnd - out.firstStart) / step);
  if (!(steps <= static_cast<double>(kMostExportSteps))) {
    Refuse(place, "steps of " + ShortestDecimal(static_cast<float>(step)) +
                      " s to the tail's end at " +
                      ShortestDecimal(static_cast<float>(out.tailEnd)) + " s are more than " +
                      std::to_string(kMostExportSteps) + ": give a longer step or an earlier end");
  }
  const auto count = static_cast<std::size_t>(std::max(1.0, steps));
  out.unitDischarge.reserve(count);
  out.cumulativeVolume.reserve(count);
  double eta = wave.peakEta();
  double passed = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    if (i % 4096 == 0) BreakCheck();  // a million steps take about a second
    const double end = out.firstStart + static_cast<double>(i) * step;
    if (end > out.frontTime) eta = wave.EtaAt(end, eta);
    const double volume = end > out.frontTime ? wave.VolumeAfter(eta) : 0;
    out.unitDischarge.push_back((volume - passed) / step);
    out.cumulativeVolume.push_back(volume);
    passed = volume;
  }
  return out;
}

}  // namespace vardel
