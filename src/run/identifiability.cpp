#include "run/identifiability.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/model_at_k.h"
#include "engine/model_failure.h"
#include "errors/basic_error.h"
#include "errors/interruption.h"
#include "records/calibration.h"
#include "uncertainty/bounded_minimum.h"
#include "uncertainty/objectives.h"

namespace vardel::run {
namespace {

// The records a table compares with.
struct Records {
  const RecordedSeries& stationA;
  const RecordedSeries* stationB;
};

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// The bisection of a fixed point ends when its bracket is this narrow, far
// below the calibration's tolerance of 0.00001.
constexpr double kFixedPointTolerance = 1e-8;
// The half step of the map's slope by central differences: wide enough that
// the singles' rounding of next K (some 1e-7) stays a thousandth of it.
constexpr double kSlopeStep = 1e-4;

// The log-log map: the estimate of K that a calibration pass with `K` gives.
std::optional<double> NextK(const RecordedInputs& inputs, const RecordedSeries& recordA, double K) {
  try {
    const ModelState m = ModelAtK(inputs, static_cast<float>(K));
    RecordedSeries shifted;
    RecordCopy(recordA).Fill(shifted);
    for (int k = 1; k <= shifted.count; ++k) shifted.time[k] = shifted.time[k] + m.t;
    LogLogFit fit;
    return static_cast<double>(FitLogLog(shifted, fit).value());
  } catch (const ModelFailure&) {
    return std::nullopt;
  } catch (const BasicError&) {
    return std::nullopt;
  }
}

// A stepped K as the decimal it is meant to be (0.455, not 0.45499999999999996),
// so that its single is the one that decimal reads as.
double WithoutSteppingNoise(double K) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", K);
  return std::strtod(text, nullptr);
}

IdentifiabilityRow RowAt(const Event& event, const Records& records, double K) {
  IdentifiabilityRow row;
  row.K = static_cast<float>(K);
  try {
    row.model = ModelAtK(event.recorded, static_cast<float>(K));
    const StationHeights a = HeightsAtStation(row.model, records.stationA, Station::kA);
    row.a = ScoresOf(a);
    row.peakWeightedA = uncertainty::PeakWeightedRmse(a.observed, a.simulated);
    if (records.stationB != nullptr) {
      row.b = ScoresOf(HeightsAtStation(row.model, *records.stationB, Station::kB));
    }
    row.derived = true;
  } catch (const ModelFailure& failure) {
    row.error = failure.what();
    return row;
  }
  row.nextK = NextK(event.recorded, records.stationA, K);
  if (!row.nextK) row.error = "the log-log fit of station A's record failed at this K";
  return row;
}

std::vector<FixedPoint> FixedPointsOf(const Event& event, const Records& records,
                                      const std::vector<IdentifiabilityRow>& rows) {
  const auto residual = [&](double K) {
    const std::optional<double> next = NextK(event.recorded, records.stationA, K);
    return next ? *next - K : kUndefined;
  };
  const auto slopeAt = [&](double K) {
    const std::optional<double> above = NextK(event.recorded, records.stationA, K + kSlopeStep);
    const std::optional<double> below = NextK(event.recorded, records.stationA, K - kSlopeStep);
    return above && below ? (*above - *below) / (2 * kSlopeStep) : kUndefined;
  };
  std::vector<FixedPoint> points;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].nextK) continue;
    const double atK = *rows[i].nextK - rows[i].K;
    if (atK == 0) {
      points.push_back({rows[i].K, slopeAt(rows[i].K)});
      continue;
    }
    if (i + 1 == rows.size() || !rows[i + 1].nextK) continue;
    const double atNext = *rows[i + 1].nextK - rows[i + 1].K;
    if (atNext == 0 || (atK < 0) == (atNext < 0)) continue;
    // The sign changes between the two rows: bisected.
    double low = rows[i].K;
    double high = rows[i + 1].K;
    while (high - low > kFixedPointTolerance) {
      BreakCheck();
      const double middle = (low + high) / 2;
      const double atMiddle = residual(middle);
      if (std::isnan(atMiddle)) break;
      ((atMiddle < 0) == (atK < 0) ? low : high) = middle;
    }
    const double K = (low + high) / 2;
    points.push_back({K, slopeAt(K)});
  }
  return points;
}

ObjectiveMinimum MinimumOf(std::string what, const std::function<double(double)>& misfit,
                           const IdentifiabilityPlan& plan) {
  const uncertainty::Minimum least = uncertainty::BoundedMinimum(misfit, plan.from, plan.to);
  if (!std::isfinite(least.value)) return {std::move(what), std::nullopt};
  return {std::move(what), least.at};
}

std::vector<ObjectiveMinimum> MinimaOf(const Event& event, const IdentifiabilityPlan& plan,
                                       const Records& records) {
  const auto at = [&](Station station, uncertainty::Misfit kind) {
    return [&event, &records, station, kind](double K) {
      BreakCheck();
      try {
        const ModelState m = ModelAtK(event.recorded, static_cast<float>(K));
        const StationHeights h = HeightsAtStation(
            m, station == Station::kA ? records.stationA : *records.stationB, station);
        return uncertainty::MisfitOf(kind, h.observed, h.simulated);
      } catch (const ModelFailure&) {
        return std::numeric_limits<double>::infinity();
      }
    };
  };
  using uncertainty::Misfit;
  std::vector<ObjectiveMinimum> minima = {
      MinimumOf("RMSE at station A", at(Station::kA, Misfit::kRmse), plan),
      MinimumOf("NSE at station A", at(Station::kA, Misfit::kOneMinusNse), plan),
      MinimumOf("KGE at station A", at(Station::kA, Misfit::kOneMinusKge), plan),
      MinimumOf("peak-weighted RMSE at station A", at(Station::kA, Misfit::kPeakWeightedRmse),
                plan)};
  if (records.stationB != nullptr) {
    minima.push_back(MinimumOf("RMSE at station B", at(Station::kB, Misfit::kRmse), plan));
    minima.push_back(MinimumOf("NSE at station B", at(Station::kB, Misfit::kOneMinusNse), plan));
    minima.push_back(MinimumOf("KGE at station B", at(Station::kB, Misfit::kOneMinusKge), plan));
  }
  return minima;
}

}  // namespace

Identifiability StudyIdentifiability(const Event& event, const IdentifiabilityPlan& plan,
                                     const RecordedSeries& recordA, const RecordedSeries* recordB) {
  const Records records{recordA, recordB};
  Identifiability study;
  for (std::int64_t i = 0; i <= plan.steps; ++i) {
    BreakCheck();
    const double K = i == plan.steps ? plan.to
                                     : plan.from + (plan.to - plan.from) * static_cast<double>(i) /
                                                       static_cast<double>(plan.steps);
    study.rows.push_back(RowAt(event, records, WithoutSteppingNoise(K)));
  }
  study.fixedPoints = FixedPointsOf(event, records, study.rows);
  study.minima = MinimaOf(event, plan, records);
  return study;
}

}  // namespace vardel::run
