// A place below station A stays where it is on the ground: the hydrograph
// there is the one at the calibrated x plus its distance.
#include <gtest/gtest.h>

#include "engine/event_hydrograph.h"
#include "engine/event_model.h"
#include "support/recorded_data.h"

namespace vardel {
namespace {

TEST(EventPlacesTest, BelowStationAIsTheCalibratedXPlusItsDistance) {
  const std::vector<float> times = {10, 16, 26, 41, 66, 105, 168, 268, 429, 687};
  const CalibratedEvent event = CalibrateEvent(
      {0.1f, 1000, 5, 0.5f, 3, 2}, testing::SeriesOf(testing::PowerLawRecord(0.6f, times)));
  const float x = event.model.x.value();
  for (const float below : {1000.0f, -200.0f, 0.0f}) {
    const float distance = static_cast<float>(static_cast<long double>(x) + below);
    const EventHydrograph there = HydrographAt(
        event.model, {HydrographPlace::Kind::kBelowStationA, below}, 30, {true, false});
    const EventHydrograph same =
        HydrographAt(event.model, {HydrographPlace::Kind::kDistance, distance}, 30, {true, false});
    EXPECT_EQ(same.dimensional.text(), there.dimensional.text()) << below;
    EXPECT_EQ(same.peakTime, there.peakTime) << below;
  }
  EXPECT_EQ("1000 m below station A", PlaceName({HydrographPlace::Kind::kBelowStationA, 1000}));
}

}  // namespace
}  // namespace vardel
