#include "run/study_member.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/event_reader.h"
#include "run/example_event.h"
#include "run/record_file.h"
#include "run/run_failure.h"
#include "run/uncertainty_summary.h"

namespace vardel::run {
namespace {

// The example event and its record, run once as given.
class StudyMemberTest : public ::testing::Test {
 protected:
  void Load(const std::string& study) {
    event_ = ReadEvent(kExampleEvent + study, "event.toml");
    records_.stationA = ReadRecordFile(
        (std::filesystem::path(VARDEL_SOURCE_DIR) / "examples" / "station-a.dat").string());
    plain_ = RunEventStudy(event_, records_);
  }

  Event event_;
  EventRecords records_;
  EventStudy plain_;
};

// Members drawn with zero errors and the record as read are the plain run,
// bit for bit: the same singles of the model and of every place.
TEST_F(StudyMemberTest, ZeroErrorMemberIsThePlainRun) {
  Load(
      "[uncertainty]\nslope = { sd = 0 }\n\"stations.distance\" = { sd = 0 }\n"
      "\"stations.mean_velocity\" = { sd = \"0 %\" }\n\"stations.a.peak_height\" = { sd = 0 }\n"
      "\"stations.b.peak_height\" = { half_width = 0 }\n");
  const StudyMembers members(event_, records_, plain_);
  const ModelState& m = plain_.model;
  for (std::int64_t i = 0; i < 3; ++i) {
    const MemberResult result = members.Member(i, true);
    ASSERT_EQ("", result.failure);
    const float model[] = {m.K.value(), m.H.value(), m.x.value(),
                           m.L.value(), m.t.value(), m.C.value()};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(model[k], result.model[k]) << kModelResults[k];
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(plain_.hydrographs[p].hp, result.places[p].hp) << p;
      EXPECT_EQ(plain_.hydrographs[p].peakTime, result.places[p].peakTime) << p;
    }
    EXPECT_EQ(0, result.places[0].leadTime);
    const double peakTimes[] = {plain_.hydrographs[0].peakTime, plain_.hydrographs[1].peakTime};
    EXPECT_EQ(peakTimes[1] - peakTimes[0], result.places[1].leadTime);
    ASSERT_EQ(40u, result.hydrographs[1].time.size());
    EXPECT_EQ(plain_.hydrographs[1].peakTime, result.hydrographs[1].time.front());  // the front
    EXPECT_EQ(plain_.hydrographs[1].hp, result.hydrographs[1].height.front());
  }
}

// The record is resampled from a stream of its own: the inputs a member
// draws are the same with and without it (hp at station A is the drawn h1).
TEST_F(StudyMemberTest, ResamplingTheRecordLeavesTheInputsDrawn) {
  Load("[uncertainty]\n\"stations.a.peak_height\" = { sd = \"3 %\" }\n");
  const Event inputsOnly = event_;
  const StudyMembers plainRecord(inputsOnly, records_, plain_);
  Load(
      "[uncertainty]\n\"stations.a.peak_height\" = { sd = \"3 %\" }\n"
      "record = { resample = \"block\", block = 5 }\n");
  const StudyMembers resampled(event_, records_, plain_);
  int moved = 0;
  for (std::int64_t i = 0; i < 20; ++i) {
    const MemberResult a = plainRecord.Member(i, false);
    const MemberResult b = resampled.Member(i, false);
    if (!a.failure.empty() || !b.failure.empty()) continue;
    EXPECT_EQ(a.places[0].hp, b.places[0].hp) << i;
    EXPECT_NE(static_cast<float>(plain_.model.h1.value()), a.places[0].hp) << i;
    moved += a.model[0] != b.model[0];
  }
  EXPECT_GT(moved, 15);  // and the resampled record moves K
}

TEST(FailureReasonTest, LikeFailuresShareTheirWords) {
  struct Case {
    std::string error;
    std::string reason;
  };
  const Case cases[] = {
      {"the calibration failed in pass 3: logarithm of a number that is not above 0 in the "
       "logarithms and sums of the log-log fit; pair 4 of the station-A record has the height 0 m",
       "the calibration failed: logarithm of a number that is not above 0 in the logarithms and "
       "sums of the log-log fit"},
      {"the two-station derivation with the estimate of K of calibration pass 12 failed: square "
       "root of a negative number in H; with K = 1.2",
       "the two-station derivation failed with a new estimate of K: square root of a negative "
       "number in H"},
      {"the two-station derivation failed: square root of a negative number in H; with 0 < K < 1 "
       "the peak_height of station B (3.2 m) must be below that of station A (3.12 m)",
       "the two-station derivation failed: square root of a negative number in H"},
      {"the hydrograph at 1000 m below station A failed: square root of a negative number in the "
       "peak relation (xi = x / L, then hp); with K = 1.1",
       "the hydrograph at 1000 m below station A failed: square root of a negative number in the "
       "peak relation (xi = x / L, then hp)"},
  };
  for (const Case& c : cases) {
    EventEvaluation evaluation;
    evaluation.error = c.error;
    EXPECT_EQ(c.reason, FailureReason(evaluation));
  }
  EventEvaluation unsettled;
  unsettled.modelKnown = true;
  unsettled.outcome.passes = 9;
  unsettled.outcome.repeating = true;
  EXPECT_EQ("the calibration did not settle: its estimates of K came back to an earlier one",
            FailureReason(unsettled));
  unsettled.outcome.repeating = false;
  EXPECT_EQ("the calibration did not settle: its estimates of K still differed after 9 passes",
            FailureReason(unsettled));
  // An own-parameter event has no calibration: its failure is its own.
  EventEvaluation own;
  own.modelKnown = true;
  own.error =
      "the hydrograph at 1000 m failed: square root of a negative number in the peak relation "
      "(xi = x / L, then hp); with K = 1.1";
  EXPECT_EQ(
      "the hydrograph at 1000 m failed: square root of a negative number in the peak relation "
      "(xi = x / L, then hp)",
      FailureReason(own));
}

// The members that failed are counted by reason, the most frequent first,
// and left out of every summary, which says over how many it stands.
TEST(UncertaintySummaryTest, FailedMembersAreCountedAndLeftOut) {
  Event event = ReadEvent(kExampleEvent + "[uncertainty]\nlevels = [0.5]\nslope = { sd = 0.01 }\n",
                          "event.toml");
  std::vector<MemberResult> members;
  for (int i = 0; i < 10; ++i) {
    MemberResult member;
    member.model = {0.5 + 0.01 * i, 18, 700, 90, 60, 9};
    member.places = {{3.1, 60, 0}, {1.3, 230, 170}};
    if (i == 2 || i == 5 || i == 7) member.failure = i == 5 ? "b" : "a";
    members.push_back(member);
  }
  const UncertaintySummary summary = SummariseUncertainty(event, members);
  EXPECT_EQ(10, summary.members);
  EXPECT_EQ(3, summary.failed);
  ASSERT_EQ(2u, summary.failures.size());
  EXPECT_EQ("a", summary.failures[0].reason);
  EXPECT_EQ(2, summary.failures[0].runs);
  EXPECT_EQ(7u, summary.model[0].members);
  EXPECT_DOUBLE_EQ(0.54, summary.model[0].median);  // of 0.50, 0.51, 0.53, 0.54, 0.56, 0.58, 0.59
  EXPECT_EQ(7u, summary.places[1].leadTime.members);
  EXPECT_TRUE(summary.bands.empty());

  for (MemberResult& member : members) member.failure = "a";
  try {
    SummariseUncertainty(event, members);
    ADD_FAILURE() << "no failure";
  } catch (const RunFailure& failure) {
    EXPECT_STREQ("every one of the 10 members of the uncertainty study failed (10: a)",
                 failure.what());
  }
}

}  // namespace
}  // namespace vardel::run
