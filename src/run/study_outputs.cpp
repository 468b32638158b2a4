#include "run/study_outputs.h"

#include <limits>

#include "engine/event_hydrograph.h"
#include "run/place_labels.h"

namespace vardel::run {

std::vector<StudyOutput> StudyOutputs(const Event& event) {
  using Kind = StudyOutput::Kind;
  const bool recorded = event.mode == EventMode::kRecorded;
  std::vector<StudyOutput> outputs;
  if (recorded) outputs.push_back({Kind::kK, 0, "K", "K", ""});
  const std::vector<std::string> labels = PlaceLabels(event.hydrographs);
  for (std::size_t p = 0; p < event.hydrographs.size(); ++p) {
    const HydrographPlace& place = event.hydrographs[p].place;
    const std::string at = " at " + labels[p];
    const std::string shown = " at " + PlaceName(place);
    outputs.push_back({Kind::kPeakHeight, p, "peak_height" + at, "hp" + shown, "m"});
    outputs.push_back({Kind::kPeakTime, p, "peak_time" + at, "time of the peak" + shown, "s"});
    if (recorded && place.kind != HydrographPlace::Kind::kStationA) {
      outputs.push_back({Kind::kLeadTime, p, "lead_time" + at, "lead time" + shown, "s"});
    }
  }
  return outputs;
}

double OutputValue(const MemberResult& result, const StudyOutput& output) {
  if (result.failure) return std::numeric_limits<double>::quiet_NaN();
  switch (output.kind) {
    case StudyOutput::Kind::kK:
      return result.model[0];
    case StudyOutput::Kind::kPeakHeight:
      return result.places[output.place].hp;
    case StudyOutput::Kind::kPeakTime:
      return result.places[output.place].peakTime;
    case StudyOutput::Kind::kLeadTime:
      break;
  }
  return result.places[output.place].leadTime;
}

}  // namespace vardel::run
