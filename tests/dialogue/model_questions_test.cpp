/*
 * Types replies to the questions for the model's parameters, then checks the prompt rows and the
 * values stored in a ModelState. Replies are queued before the call and taken in the order of the
 * prompts. The three dialogues differ in what follows the typing: own parameters and a distance
 * lead to derived values, while station data are just stored.
 */
#include "dialogue/model_questions.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/scripted_backend.h"

namespace vardel {
namespace {

using testing::Row;

// The backend comes before the console, which is built on it and has to be destroyed first.
class QuestionsTest : public ::testing::Test {
 protected:
  testing::ScriptedBackend backend;
  Console console{backend};
  ModelState m;
};

TEST_F(QuestionsTest, OwnParametersAreAskedInOrderAndDerived) {
  for (const char* reply : {"0.1", "0.5", "10", "2"}) backend.TypeLine(reply);
  EnterOwnParameters(console, m);
  EXPECT_EQ("Enter the slope of the channel.  0.1", Row(console.screen(), 1));
  EXPECT_EQ("Enter K (exponent of the hydraulic radius).  0.5", Row(console.screen(), 2));
  EXPECT_EQ("Enter the coefficient C.  10", Row(console.screen(), 3));
  EXPECT_EQ("Enter the height, H, of the initial debris mass.  2", Row(console.screen(), 4));
  EXPECT_EQ(0.1f, m.S.value());
  EXPECT_EQ(0.5f, m.K.value());
  EXPECT_EQ(10.0f, m.C.value());
  EXPECT_EQ(2.0f, m.H.value());
  // L was not typed, so the value shows that the derivation ran.
  EXPECT_EQ(20.0f, m.L.value());
}

TEST_F(QuestionsTest, TypedDistanceHasTheSuffixOnlyAfterACalibration) {
  // These three are set by hand so that a peak can be computed without a calibration.
  m.K = 0.5f;
  m.H = 2.0f;
  m.L = 20.0f;
  backend.TypeLine("20");
  EnterTargetDistance(console, m);
  // The peak is computed as part of the question, with no further call.
  EXPECT_EQ(2.0f, m.hp.value());
  m.x = 1975.0f;  // the first station's distance, overwritten
  backend.TypeLine("-20");
  TargetDesignatedDistance(console, m);
  EXPECT_EQ("Enter the distance at which you want the hydrograph.  20", Row(console.screen(), 1));
  // The console is shared, so the second prompt follows on row 2.
  EXPECT_EQ("Enter the distance at which you want the hydrograph.  ? -20",
            Row(console.screen(), 2));
  // A negative distance is accepted and replaces the 1975 set above.
  EXPECT_EQ(-20.0f, m.x.value());
  EXPECT_EQ(6.0f, m.hp.value());
}

TEST_F(QuestionsTest, StationDataAreAskedInOrderWithoutDeriving) {
  for (const char* reply : {"1000", "0.1", "3", "2", "0.5", "5"}) backend.TypeLine(reply);
  EnterStationData(console, m);
  const std::string expected[] = {
      "Enter the Distance between the 2 gaging stations.  1000",
      "Enter the slope of the channel.  0.1",
      "Enter the peak height at the first station.  3",
      "Enter the peak height at the second station.  2",
      "Enter an attempt value for K (exponent of the hydraulic radius).  0.5",
      "Enter the mean velocity in the reach.   5",
  };
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(expected[row - 1], Row(console.screen(), row));
  EXPECT_EQ(1000.0f, m.D.value());
  EXPECT_EQ(0.1f, m.S.value());
  EXPECT_EQ(3.0f, m.h1.value());
  EXPECT_EQ(2.0f, m.h2.value());
  EXPECT_EQ(0.5f, m.K.value());
  EXPECT_EQ(5.0f, m.U.value());
  // H is still zero, so nothing was derived from the six replies.
  EXPECT_EQ(0.0f, m.H.value());
}

}  // namespace
}  // namespace vardel
