#include "import/limb_traps.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "import/falling_limb.h"
#include "import/record_steps.h"

namespace vardel::import {
namespace {

std::string Number(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "?";
}

std::optional<PairTrap> LimbRises(const VardelReading& reading, const LineOfPair& lineOfPair) {
  const std::vector<double> limb(reading.height.begin(), reading.height.end());
  const std::optional<LimbRise> rise = FindLimbRise(limb, kLimbRiseShare);
  if (!rise) return std::nullopt;
  const double by = limb[rise->high] - limb[rise->low];
  return PairTrap{rise->high,
                  "the limb rises again by " + Number(static_cast<float>(by)) + " m (" +
                      std::to_string(static_cast<int>(std::lround(100 * by / limb.front()))) +
                      " % of the peak), from " + Number(reading.height[rise->low]) + " m at line " +
                      std::to_string(lineOfPair(rise->low)) +
                      ": another surge in the record? vardel fits it as the falling limb; end "
                      "the file before it"};
}

// A clock put forward an hour inside the limb: the steps of a decimated
// limb vary too much for any other gap to tell.
std::optional<PairTrap> HourJump(const VardelReading& reading, const LineOfPair& lineOfPair) {
  const std::optional<StepGap> gap = FindStepGap(
      reading.time.size(), [&](std::size_t pair) { return double{reading.time[pair]}; },
      GapRules{.hourJumps = true});
  if (!gap || lineOfPair(gap->before + 1) == 0) return std::nullopt;
  return PairTrap{gap->before + 1,
                  StepGapText(*gap, "line " + std::to_string(lineOfPair(gap->before)))};
}

}  // namespace

const std::vector<PairCheck>& LimbChecks() {
  static const std::vector<PairCheck> checks = {LimbRises, HourJump};
  return checks;
}

}  // namespace vardel::import
