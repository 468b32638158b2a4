#include "run/export_check.h"

#include <cmath>

#include "engine/event_hydrograph.h"
#include "run/export_formats.h"

namespace vardel::run {

VelocityCheck CheckVelocity(const ExportEntry& entry, const ExportedHydrograph& hydrograph,
                            const ModelState& model) {
  VelocityCheck check;
  check.peakDischarge = entry.width * hydrograph.peakUnitDischarge;
  check.modelVelocity = hydrograph.peakUnitDischarge / hydrograph.peakHeight;
  check.empiricalVelocity = 2.1 * std::pow(check.peakDischarge, 0.33) *
                            std::pow(static_cast<double>(model.S.value()), 0.33);
  check.ratio = check.modelVelocity / check.empiricalVelocity;
  return check;
}

std::string VelocityCheckText(const Event& event, const std::vector<ExportedHydrograph>& exports,
                              const ModelState& model) {
  std::string text;
  for (std::size_t i = 0; i < event.exports.size(); ++i) {
    const ExportEntry& entry = event.exports[i];
    const VelocityCheck check = CheckVelocity(entry, exports[i], model);
    const std::string line = "the velocity at " + PlaceName(entry.place) + ": the model's " +
                             FixedText(check.modelVelocity, 3) + " m/s at the peak discharge of " +
                             FixedText(check.peakDischarge, 4) + " m3/s is " +
                             FixedText(check.ratio, 2) + " times the " +
                             FixedText(check.empiricalVelocity, 3) + " m/s of " +
                             kVelocityRelation + "\n";
    if (text.find(line) == std::string::npos) text += line;
  }
  return text;
}

}  // namespace vardel::run
