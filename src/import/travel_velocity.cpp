#include "import/travel_velocity.h"

#include "import/figure_text.h"
#include "import/import_error.h"
#include "import/surge_alignment.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

void CheckClocks(const LoggerRecord& a, const LoggerRecord& b) {
  if (a.timeKind == b.timeKind) return;
  throw ImportError(VisibleText(a.file) + " and " + VisibleText(b.file) +
                    ": one gives clock times, the other seconds: the times of their peaks "
                    "cannot be compared");
}

TravelVelocity Velocity(double seconds, double distance, std::string source, const LoggerRecord& a,
                        const LoggerRecord& b) {
  if (seconds <= 0) {
    throw ImportError(VisibleText(b.file) + ": " + source + ": station B's surge comes " +
                      FigureText("%.3f s", -seconds) + " before station A's (" +
                      VisibleText(a.file) +
                      "): B must be the station downstream, on the same clock");
  }
  return {seconds, distance / seconds, std::move(source)};
}

}  // namespace

TravelVelocity VelocityFromPeaks(const LoggerRecord& a, const StationEvent& atA,
                                 const LoggerRecord& b, const StationEvent& atB, double distance) {
  CheckClocks(a, b);
  const double seconds = LoggerRecord::SecondsBetween(atA.peakTime(), atB.peakTime());
  return Velocity(seconds, distance,
                  FigureText("%g m", distance) + " over the " + FigureText("%.3f s", seconds) +
                      " from the peak at station A (" + a.TimeText(atA.peakTime()) +
                      ") to the peak at station B (" + b.TimeText(atB.peakTime()) + ")",
                  a, b);
}

TravelVelocity VelocityFromAlignment(const LoggerRecord& a, const StationEvent& atA,
                                     const LoggerRecord& b, const StationEvent& atB,
                                     double distance) {
  CheckClocks(a, b);
  const SurgeStretch stretchA{a.time, atA.found.height, atA.found.surges[atA.surge].begin,
                              atA.limb.end + 1};
  const SurgeStretch stretchB{b.time, atB.found.height, atB.found.surges[atB.surge].begin,
                              atB.limb.end + 1};
  const double seconds = AlignmentLag(stretchA, stretchB);
  return Velocity(seconds, distance,
                  FigureText("%g m", distance) + " over the lag of " +
                      FigureText("%.3f s", seconds) +
                      " that best aligns the two surges (cross-correlation)",
                  a, b);
}

}  // namespace vardel::import
