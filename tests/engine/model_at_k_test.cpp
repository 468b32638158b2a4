// The model at a given K is the calibration's own derivation at that K: at
// the settled K it is the calibrated model, bit for bit; with another C
// only the velocity and the times change.
#include "engine/model_at_k.h"

#include <gtest/gtest.h>

#include "engine/event_model.h"
#include "support/recorded_data.h"

namespace vardel {
namespace {

const RecordedInputs kInputs{0.1f, 1000, 5, 0.5f, 3, 2};

TEST(ModelAtKTest, AtTheSettledKItIsTheCalibratedModel) {
  const std::vector<float> times = {10, 16, 26, 41, 66, 105, 168, 268, 429, 687};
  const CalibratedEvent event =
      CalibrateEvent(kInputs, testing::SeriesOf(testing::PowerLawRecord(0.6f, times)));
  ASSERT_TRUE(event.outcome.settled);
  const ModelState m = ModelAtK(kInputs, event.model.K.value());
  for (const auto field : {&ModelState::H, &ModelState::x, &ModelState::L, &ModelState::C,
                           &ModelState::uH, &ModelState::t, &ModelState::xi1, &ModelState::tau1}) {
    EXPECT_EQ((event.model.*field).value(), (m.*field).value());
  }
}

TEST(ModelAtKTest, AnotherCKeepsTheShapeAndScalesTheTimes) {
  const ModelState own = ModelAtK(kInputs, 0.6f);
  const ModelState same = ModelAtKAndC(kInputs, 0.6f, own.C.value());
  EXPECT_EQ(own.t.value(), same.t.value());
  EXPECT_EQ(own.uH.value(), same.uH.value());
  const ModelState doubled = ModelAtKAndC(kInputs, 0.6f, 2 * own.C.value());
  EXPECT_EQ(own.H.value(), doubled.H.value());
  EXPECT_EQ(own.x.value(), doubled.x.value());
  EXPECT_FLOAT_EQ(2 * own.uH.value(), doubled.uH.value());
  EXPECT_FLOAT_EQ(own.t.value() / 2, doubled.t.value());
}

}  // namespace
}  // namespace vardel
