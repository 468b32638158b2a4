#include "run/objective_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/model_at_k.h"
#include "run/event_reader.h"
#include "run/event_study.h"
#include "run/example_event.h"
#include "run/run_failure.h"
#include "support/event_text.h"
#include "uncertainty/fit_criteria.h"

namespace vardel::run {
namespace {

// The example with every objective.
const std::string kEvent =
    testing::With(kTwoRecordEvent, "attempt_k",
                  "attempt_k = 0.5\nobjectives = [\"loglog\", \"rmse_a\", \"nse_a\", "
                  "\"kge_a\", \"peak_weighted_a\"]");

class ObjectiveChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    event_ = ReadEvent(kEvent, "event.toml");
    records_.stationA = ExampleRecord("a");
    records_.stationB = ExampleRecord("b");
  }

  double RmseAt(double K, Station station) const {
    const ModelState m = ModelAtK(event_.recorded, static_cast<float>(K));
    const StationHeights h = HeightsAtStation(
        m, station == Station::kA ? records_.stationA : records_.stationB, station);
    return uncertainty::FitOf(h.observed, h.simulated).rmse;
  }

  Event event_;
  EventRecords records_;
};

TEST_F(ObjectiveChoiceTest, EachObjectiveTakesItsOwnKAndStationBIsScoredAsTheComparerScoresIt) {
  const std::vector<ObjectiveRow> rows =
      CompareObjectives(event_, records_.stationA, &records_.stationB);
  ASSERT_EQ(5u, rows.size());
  for (const ObjectiveRow& row : rows) ASSERT_EQ("", row.error);
  EXPECT_NEAR(0.5819, rows[0].model.K.value(), 5e-5);
  EXPECT_NEAR(0.550, rows[1].model.K.value(), 0.002);
  // 1 - NSE is the RMSE squared over a constant: the same minimum.
  EXPECT_NEAR(rows[1].model.K.value(), rows[2].model.K.value(), 1e-4);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GT(0.58, rows[i].model.K.value()) << i;
    EXPECT_LT(0.53, rows[i].model.K.value()) << i;
  }
  // The calibrated model at station B, as vardel-compare shows it for the
  // example's hydrograph-b.dat: NSE 0.974, the peak's height exact.
  ASSERT_TRUE(rows[0].b && rows[0].b->nse);
  EXPECT_NEAR(0.974, *rows[0].b->nse, 0.001);
  EXPECT_NEAR(0, *rows[0].b->peakHeightError, 1e-4);
  EXPECT_NEAR(2.1, rows[0].b->peakTimeError, 0.1);
  // The derived H and C of a K are the calibration's derivation at that K.
  const ModelState at = ModelAtK(event_.recorded, rows[1].model.K.value());
  EXPECT_EQ(at.H.value(), rows[1].model.H.value());
  EXPECT_EQ(at.C.value(), rows[1].model.C.value());
}

TEST_F(ObjectiveChoiceTest, TheChosenKIsTheLeastRmseAtStationA) {
  const CalibratedEvent chosen =
      ChooseK(event_.recorded, records_.stationA, Objective::kRmseA, event_.kSearch);
  const double K = chosen.model.K.value();
  EXPECT_LE(RmseAt(K, Station::kA), RmseAt(K - 0.002, Station::kA));
  EXPECT_LE(RmseAt(K, Station::kA), RmseAt(K + 0.002, Station::kA));
  EXPECT_TRUE(chosen.outcome.settled);
  // The record as the corrected file holds it: shifted by that K's t.
  EXPECT_EQ(chosen.model.t.value(), chosen.shiftedA.time[1].value());
}

// Station A's peak is at t by construction, on the model's front; the
// rounding of the shifted time must not drop it from the comparison.
TEST_F(ObjectiveChoiceTest, StationAsPeakIsComparedOnTheModelsFront) {
  for (const float K : {0.5819f, 0.55f, 0.6f, 0.7f}) {
    const StationHeights h =
        HeightsAtStation(ModelAtK(event_.recorded, K), records_.stationA, Station::kA);
    EXPECT_EQ(0u, h.outside) << K;
    EXPECT_NEAR(3.12, h.simulated.front(), 1e-3) << K;
  }
}

// Below K = 1 station B's peak must be lower than station A's.
TEST_F(ObjectiveChoiceTest, ARangeWithoutAModelIsAFailureThatNamesIt) {
  RecordedInputs higherAtB = event_.recorded;
  higherAtB.h2 = 3.5f;
  try {
    ChooseK(higherAtB, records_.stationA, Objective::kRmseA, {0.2, 0.9});
    FAIL() << "a model was found";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(
        std::string("no K from 0.2 to 0.9 (k_search) gives a model that the RMSE against station "
                    "A's record can be worked out for"),
        failure.what());
  }
}

}  // namespace
}  // namespace vardel::run
