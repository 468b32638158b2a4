#include "engine/event_hydrograph.h"

#include <algorithm>

#include "engine/failure_cause.h"
#include "engine/model_failure.h"
#include "model/hydrograph_generator.h"
#include "model/hydrograph_point.h"
#include "model/hydrograph_table.h"
#include "model/peak_height.h"
#include "textio/shortest_decimal.h"

namespace vardel {
namespace {

// The dimensional lines, wanted or not, each noted as the peak's line until
// the next one comes: the last is the peak point's.
class PeakLine final : public DataLines {
 public:
  PeakLine(DataLines* text, EventHydrograph* points) : text_(text), points_(points) {}
  void Add(float time, float height) override {
    time_ = time;
    if (text_ != nullptr) text_->Add(time, height);
    if (points_ != nullptr) {
      points_->time.push_back(time);
      points_->height.push_back(height);
    }
  }
  float time() const { return time_; }

 private:
  DataLines* text_;
  EventHydrograph* points_;
  float time_ = 0;
};

}  // namespace

void TargetPlace(ModelState& m, const HydrographPlace& place) {
  switch (place.kind) {
    case HydrographPlace::Kind::kStationA:
      return TargetFirstStation(m);
    case HydrographPlace::Kind::kStationB:
      return TargetSecondStation(m);
    case HydrographPlace::Kind::kDistance:
      m.x = place.distance;
      return ComputePeakAtDistance(m);
    case HydrographPlace::Kind::kBelowStationA:
      m.x = m.x + Ext(static_cast<double>(place.distance));
      return ComputePeakAtDistance(m);
  }
}

// The generator's point of a hydrograph of one point, its peak point: the
// peak point of n points is the same, its height step taken n - n = 0 times.
float PeakPointTime(const ModelState& targeted) {
  ModelState m = targeted;
  m.n = 1;
  CheckedArray<Single, 3> row;
  Single first;
  first = Ext(1);
  ComputePoint(m, HeightStep(m), first, row);
  return ToDimensional(m, row[HydrographTable::kTauColumn], row[HydrographTable::kEtaColumn])
      .time.value();
}

std::string NoWaveAt(const ModelState& model, const HydrographPlace& place) {
  double x = 0;
  switch (place.kind) {
    case HydrographPlace::Kind::kStationA:
    case HydrographPlace::Kind::kStationB:
      return "";
    case HydrographPlace::Kind::kDistance:
      x = place.distance;
      break;
    case HydrographPlace::Kind::kBelowStationA:
      x = static_cast<double>(model.x.value()) + place.distance;
      break;
  }
  const double length = model.L.value();
  const std::string at = "x = " + ShortestDecimal(static_cast<float>(x)) + " m";
  if (x <= 0) {
    return "upstream of the point of inception: " + at +
           " is at or above it, and no flow "
           "reaches it";
  }
  if (x >= length) return "";
  const auto wedge = static_cast<float>(model.H.value() * x / length);
  return "inside the initial mass: " + at +
         " is within L = " + ShortestDecimal(static_cast<float>(length)) +
         " m of the inception, where the flow is the wedge itself, highest at t = 0 (H x / L = " +
         ShortestDecimal(wedge) + " m), and no wave's peak passes";
}

std::string PlaceName(const HydrographPlace& place) {
  switch (place.kind) {
    case HydrographPlace::Kind::kStationA:
      return "station A";
    case HydrographPlace::Kind::kStationB:
      return "station B";
    case HydrographPlace::Kind::kDistance:
      break;
    case HydrographPlace::Kind::kBelowStationA:
      return ShortestDecimal(place.distance) + " m below station A";
  }
  return ShortestDecimal(place.distance) + " m";
}

EventHydrograph HydrographAt(const ModelState& model, const HydrographPlace& place,
                             std::int16_t points, HydrographTexts texts) {
  if (const std::string none = NoWaveAt(model, place); !none.empty()) {
    throw ModelFailure(ModelFault{{FailedStep::kHydrograph, PlaceName(place), "", ""}, 0, none});
  }
  ModelState m = model;
  m.n = points;
  EventHydrograph hydrograph;
  PeakLine peak(texts.dimensional ? &hydrograph.dimensional : nullptr,
                texts.points ? &hydrograph : nullptr);
  if (texts.points) {
    hydrograph.time.reserve(static_cast<std::size_t>(std::max<std::int16_t>(points, 0)));
    hydrograph.height.reserve(hydrograph.time.capacity());
  }
  try {
    TargetPlace(m, place);
    HydrographTable table;
    ComputeHydrograph(m, HeightStep(m), table,
                      {texts.dimensionless ? &hydrograph.dimensionless : nullptr, &peak});
  } catch (const BasicError& error) {
    throw ModelFailure(HydrographFailure(error, m, PlaceName(place)));
  }
  hydrograph.xi = m.xi.value();
  hydrograph.hp = m.hp.value();
  hydrograph.peakTime = peak.time();
  return hydrograph;
}

EventHydrograph PointsAt(const ModelState& model, const HydrographPlace& place,
                         std::int16_t points) {
  ModelState m = model;
  m.n = points;
  EventHydrograph out;
  out.time.reserve(static_cast<std::size_t>(std::max<std::int16_t>(points, 0)));
  out.height.reserve(out.time.capacity());
  try {
    TargetPlace(m, place);
    const Single step = HeightStep(m);
    CheckedArray<Single, 3> row;
    Single i;
    Single limit;
    limit = Ext(m.n);
    for (i = Ext(1); Ext(i) <= Ext(limit); i = i + 1) {
      ComputePoint(m, step, i, row);
      const DimensionalPoint point =
          ToDimensional(m, row[HydrographTable::kTauColumn], row[HydrographTable::kEtaColumn]);
      out.time.push_back(point.time.value());
      out.height.push_back(point.height.value());
    }
  } catch (const BasicError& error) {
    throw ModelFailure(HydrographFailure(error, m, PlaceName(place)));
  }
  out.xi = m.xi.value();
  out.hp = m.hp.value();
  out.peakTime = out.time.empty() ? PeakPointTime(m) : out.time.back();
  return out;
}

}  // namespace vardel
