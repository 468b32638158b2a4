#include "run/event_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/event_text.h"

namespace vardel::run {
namespace {

using testing::MessageOf;
using testing::With;

// A recorded event with every key; the cases below change one line of it.
const std::string kRecorded = R"(slope = 0.2
[stations]
distance = 450
mean_velocity = 6.7
attempt_k = 0.5
[stations.a]
peak_height = 3.12
record = "station-a.dat"
corrected = "corrected-a.dat"
[stations.b]
peak_height = 1.93
record = "station-b.dat"
corrected = "corrected-b.dat"
[[hydrograph]]
at = "a"
points = 120
file = "hydrograph-a.dat"
dimensionless = "hydrograph-a-dimensionless.dat"
[[hydrograph]]
distance = 200
points = 1
)";

const std::string kOwn = R"(slope = 0.1
[model]
k = 0.5
c = 10
h = 2
[[hydrograph]]
distance = 20
points = 150
file = "h.dat"
)";

TEST(EventReaderTest, RecordedEventGivesItsValues) {
  const Event event = ReadEvent(kRecorded, "event.toml");
  ASSERT_EQ(EventMode::kRecorded, event.mode);
  EXPECT_EQ(0.2f, event.recorded.S);
  EXPECT_EQ(450.0f, event.recorded.D);
  EXPECT_EQ(6.7f, event.recorded.U);
  EXPECT_EQ(0.5f, event.recorded.K);
  EXPECT_EQ(3.12f, event.recorded.h1);
  EXPECT_EQ(1.93f, event.recorded.h2);
  EXPECT_EQ("station-a.dat", event.recordA);
  EXPECT_EQ("corrected-b.dat", event.correctedB);
  ASSERT_EQ(2u, event.hydrographs.size());
  EXPECT_EQ(HydrographPlace::Kind::kStationA, event.hydrographs[0].place.kind);
  EXPECT_EQ("hydrograph-a-dimensionless.dat", event.hydrographs[0].dimensionless);
  EXPECT_EQ(HydrographPlace::Kind::kDistance, event.hydrographs[1].place.kind);
  EXPECT_EQ(200.0f, event.hydrographs[1].place.distance);
  EXPECT_EQ(1, event.hydrographs[1].points);
  EXPECT_EQ("", event.hydrographs[1].file);
  EXPECT_FALSE(event.sweep);

  // Any character in a one-line string or a comment.
  const std::string accented = "record = \"caf\xc3\xa9.dat\"  # \xc3\xa9t\xc3\xa9";
  EXPECT_EQ("caf\xc3\xa9.dat",
            ReadEvent(With(kRecorded, "record = \"station-a.dat\"", accented), "e").recordA);

  const Event own = ReadEvent(kOwn, "own.toml");
  ASSERT_EQ(EventMode::kOwnParameters, own.mode);
  EXPECT_EQ(0.1f, own.own.S);
  EXPECT_EQ(10.0f, own.own.C);
  EXPECT_EQ(150, own.hydrographs[0].points);
}

// A number is read as the dialogue reads a typed one: at double precision,
// then rounded once to a single.
TEST(EventReaderTest, NumbersRoundOnceFromTheirDouble) {
  const Event event =
      ReadEvent(With(With(kRecorded, "distance = 450", "distance = 0.30000001192092895"),
                     "peak_height = 1.93", "peak_height = 3.1"),
                "e.toml");
  EXPECT_EQ(static_cast<float>(0.30000001192092895), event.recorded.D);
}

TEST(EventReaderTest, EachMistakeIsNamedWithItsLineAndColumn) {
  const std::string kNoKey =
      "not valid TOML: Error while parsing key: expected bare key starting character or string "
      "delimiter, saw ";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {With(kRecorded, "peak_height = 3.12", "peak_hight = 3.12"),
       "event.toml:7:1: unknown key 'peak_hight' in [stations.a]; did you mean 'peak_height'?"},
      {With(kRecorded, "mean_velocity", "speed = 6.7"),
       "event.toml:4:1: unknown key 'speed' in [stations]; the keys of [stations] are distance, "
       "mean_velocity, attempt_k, c_from, a, b, objective, objectives, k_search"},
      {With(kRecorded, "attempt_k = 0.5", "attempt_k = 0.5\nc_from = \"peak\""),
       "event.toml:6:10: c_from in [stations] must be \"mean_height\" or \"travel_time\", not "
       "\"peak\""},
      {With(kRecorded, "slope", "slop = 0.2"),
       "event.toml:1:1: unknown key 'slop'; did you mean 'slope'?"},
      {With(kRecorded, "slope", "slope = 0.2 0.3"),
       "event.toml:1:13: not valid TOML: Error while parsing key-value pair: expected a comment "
       "or whitespace, saw '0'"},
      {With(kRecorded, "slope", "slope = \"0.2\""),
       "event.toml:1:9: slope must be a number, not a string"},
      {With(kRecorded, "slope", ""),
       "event.toml:1:1: missing key 'slope' (S, the channel's slope (a ratio, not per cent))"},
      {With(kRecorded, "attempt_k", ""),
       "event.toml:2:1: missing key 'attempt_k' in [stations] (the K the calibration starts "
       "from)"},
      {With(kRecorded, "distance = 450", "distance = 0"),
       "event.toml:3:12: distance in [stations] must be above 0, not 0"},
      {With(kRecorded, "distance = 450", "distance = 1e-50"),
       "event.toml:3:12: distance in [stations] must be above 0, not 0"},
      {With(kRecorded, "distance = 450", "distance = 1e39"),
       "event.toml:3:12: distance in [stations] = 1e+39 is beyond the range of a single"},
      {With(kRecorded, "distance = 450", "distance = nan"),
       "event.toml:3:12: distance in [stations] must be a finite number"},
      {With(kRecorded, "points = 120", "points = 151"),
       "event.toml:16:10: points in [[hydrograph]] must be from 1 to 150, not 151 (the dialogue's "
       "files hold 150; csv alone takes up to 32765)"},
      {With(kRecorded, "points = 1\n", "points = 0"),
       "event.toml:21:10: points in [[hydrograph]] must be from 1 to 150, not 0"},
      {With(kRecorded, "points = 120", "points = 120.0"),
       "event.toml:16:10: points in [[hydrograph]] must be a whole number, not a floating-point "
       "number"},
      {With(kRecorded, "at = \"a\"", "at = \"c\""),
       "event.toml:15:6: at in [[hydrograph]] must be \"a\" or \"b\", not \"c\""},
      {With(kRecorded, "at = \"a\"", "at = \"a\"\ndistance = 3"),
       "event.toml:16:12: a [[hydrograph]] takes 'at' or 'distance', not both"},
      {With(kRecorded, "distance = 200", ""),
       "event.toml:19:1: missing key 'at' (\"a\" or \"b\") or 'distance' (m from the theoretical "
       "point of inception) in [[hydrograph]]"},
      {With(kRecorded, "file = \"hydrograph-a.dat\"", ""),
       "event.toml:17:17: dimensionless in [[hydrograph]] needs 'file' too: the dimensionless "
       "file goes with the dimensional one"},
      {With(kRecorded, "record = \"station-b.dat\"", ""),
       "event.toml:12:13: corrected in [stations.b] needs 'record' too: the station-B correction "
       "reads the record and writes its corrected copy"},
      {With(kRecorded, "record = \"station-a.dat\"", "record = \"\""),
       "event.toml:8:10: record in [stations.a] is empty"},
      {With(kRecorded, "[stations.b]", "[stationsb]"),
       "event.toml:10:2: unknown key 'stationsb'; did you mean 'stations'?"},
      {kRecorded + "[model]\nk = 1\nc = 1\nh = 1\n",
       "event.toml:22:1: an event has [stations] (recorded) or [model] (own parameters), not "
       "both"},
      {"slope = 0.2\n",
       "event.toml:1:1: missing [stations] (a recorded event) or [model] (an own-parameter "
       "event)"},
      {With(kOwn, "distance = 20", "at = \"b\""),
       "event.toml:7:6: at = \"b\" needs a recorded event ([stations]); the hydrographs of an "
       "own-parameter event take 'distance'"},
      // A key after a table's header belongs to that table.
      {kOwn + "results = \"r.txt\"\n",
       "event.toml:10:1: unknown key 'results' in [[hydrograph]]; the keys of [[hydrograph]] are "
       "at, distance, below_a, points, file, dimensionless, csv"},
      {"results = \"r.txt\"\n" + kOwn,
       "event.toml:1:11: results needs a recorded event: an own-parameter event has no results "
       "table"},
      {With(kOwn, "k = 0.5", "k = -0.5"), "event.toml:3:5: k in [model] must be above 0, not -0.5"},
      // Characters that the TOML library's whitespace test once had no
      // answer for (undefined behaviour): after a value, and in a
      // multi-line string after a line-ending backslash.
      {With(kOwn, "c = 10", "c = 2.\xef\xbb\xbb"),
       "event.toml:4:7: not valid TOML: Error while parsing floating-point: expected decimal "
       "digit, saw '\xef\xbb\xbb'"},
      {With(kOwn, "c = 10", "c = 10\nname = \"\"\"\\\n  \xcd\x93\"\"\""),
       "event.toml:5:1: unknown key 'name' in [model]; the keys of [model] are k, c, h"},
      // Texts that break preconditions the TOML library asserts (an abort
      // with asserts on, an assumption the optimiser may build on without):
      // its own checks that follow find the mistake.
      {"[~", "event.toml:1:2: " + kNoKey + "'~'"},
      {"[)", "event.toml:1:2: " + kNoKey + "')'"},
      {"[/", "event.toml:1:2: " + kNoKey + "'/'"},
      {"[=", "event.toml:1:2: " + kNoKey + "'='"},
      {"[[[", "event.toml:1:3: " + kNoKey + "'['"},
      {"[[~", "event.toml:1:3: " + kNoKey + "'~'"},
      {"[ ~", "event.toml:1:3: " + kNoKey + "'~'"},
      {"a = 4--------- 0]",
       "event.toml:1:5: not valid TOML: Error while parsing value: could not determine value "
       "type"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.text)) << c.text;
}

const std::string kSweep = kRecorded + R"([sweep]
table = "sweep.tsv"
slope = [0.1, 0.2]
"stations.b.peak_height" = { from = 1.5, to = 2.5, steps = 4 }
stations.attempt_k = [0.4]
)";

// A sweep or a study of an event that asks for no hydrograph: nothing to
// check of their points.
TEST(EventReaderTest, AStudyWithoutHydrographsReads) {
  const std::string own = "slope = 0.1\n[model]\nk = 0.5\nc = 10\nh = 2\n";
  for (const std::string& study :
       {std::string("[sweep]\ntable = \"t.tsv\"\nslope = [0.1, 0.2]\n"),
        std::string("[uncertainty]\nmembers = 5\nslope = { sd = 0.01 }\n")}) {
    const Event event = ReadEvent(own + study, "event.toml");
    EXPECT_TRUE(event.hydrographs.empty()) << study;
  }
}

TEST(EventReaderTest, ObjectivesAreReadInTheirOrderWithTheirRange) {
  const Event plain = ReadEvent(kRecorded, "event.toml");
  EXPECT_TRUE(plain.objectives.empty());
  const Event one = ReadEvent(
      With(kRecorded, "attempt_k", "attempt_k = 0.5\nobjective = \"kge_a\"\nk_search = [0.3, 1]"),
      "event.toml");
  EXPECT_EQ(std::vector<Objective>{Objective::kKgeA}, one.objectives);
  EXPECT_EQ(0.3f, static_cast<float>(one.kSearch.from));
  EXPECT_EQ(1.0, one.kSearch.to);
  const Event many =
      ReadEvent(With(kRecorded, "attempt_k",
                     "attempt_k = 0.5\nobjectives = [\"peak_weighted_a\", \"loglog\"]"),
                "event.toml");
  EXPECT_EQ((std::vector<Objective>{Objective::kPeakWeightedA, Objective::kLogLog}),
            many.objectives);
}

TEST(EventReaderTest, EachObjectiveMistakeIsNamed) {
  struct Case {
    std::string line;  // after attempt_k
    std::string message;
  };
  const Case cases[] = {
      {"objective = \"rmse\"",
       "event.toml:6:13: objective in [stations] must be \"loglog\", \"rmse_a\", \"nse_a\", "
       "\"kge_a\" or \"peak_weighted_a\", not \"rmse\" (did you mean \"rmse_a\"?)"},
      {"objective = \"loglog\"\nobjectives = [\"loglog\", \"nse_a\"]",
       "event.toml:7:14: objectives in [stations] compares objectives, objective chooses one: "
       "give one of them"},
      {"objectives = [\"nse_a\"]",
       "event.toml:6:14: objectives in [stations] compares two or more objectives; for one, give "
       "objective = \"...\""},
      {"objectives = [\"nse_a\", \"kge_a\", \"nse_a\"]",
       "event.toml:6:33: objectives in [stations] names \"nse_a\" twice"},
      {"objectives = \"nse_a\"",
       "event.toml:6:14: objectives in [stations] must be a list of objectives' names, not a "
       "string"},
      {"objective = \"rmse_a\"\nk_search = [1, 0.5]",
       "event.toml:7:12: k_search in [stations] must be [from, to] with from below to, not [1, "
       "0.5]"},
      {"objective = \"rmse_a\"\nk_search = [0, 1]",
       "event.toml:7:13: k_search in [stations] must be above 0, not 0"},
      {"objective = \"rmse_a\"\nk_search = [0.5]",
       "event.toml:7:12: k_search in [stations] must be [from, to], the range of K that a search "
       "covers, not an array"},
      {"k_search = [0.3, 1]",
       "event.toml:6:12: k_search in [stations] is the range of an objective's search: give "
       "objective (other than \"loglog\") or objectives"},
      {"objective = \"loglog\"\nk_search = [0.3, 1]",
       "event.toml:7:12: k_search in [stations] is the range of an objective's search: give "
       "objective (other than \"loglog\") or objectives"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.message, MessageOf(With(kRecorded, "attempt_k", "attempt_k = 0.5\n" + c.line)))
        << c.line;
  }
  // The members of a study calibrate as the dialogue does.
  EXPECT_EQ(
      "event.toml:6:13: objective in [stations] is for a run without a [uncertainty]: the members "
      "of a study calibrate K as the dialogue does",
      MessageOf(With(kRecorded, "attempt_k", "attempt_k = 0.5\nobjective = \"rmse_a\"") +
                "[uncertainty]\nslope = { sd = 0.01 }\n"));
  EXPECT_EQ("(read)",
            MessageOf(With(kRecorded, "attempt_k", "attempt_k = 0.5\nobjective = \"loglog\"") +
                      "[uncertainty]\nslope = { sd = 0.01 }\n"));
}

// Inputs the model would take and turn into numbers no channel has, or into
// a derivation that has no solution: refused at their key before it runs.
TEST(EventReaderTest, ImplausibleInputsAreRefusedAtTheirKey) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {With(kRecorded, "slope = 0.2", "slope = 20"),
       "event.toml:1:9: slope 20 is a ratio of 20, 2000 %: give 0.2"},
      {With(kRecorded, "slope = 0.2", "slope = 1"),
       "event.toml:1:9: slope 1 is a ratio of 1, 100 %: give 0.01"},
      {With(kOwn, "slope = 0.1", "slope = 12.5"),
       "event.toml:1:9: slope 12.5 is a ratio of 12.5, 1250 %: give 0.125"},
      {With(kSweep, "slope = [0.1, 0.2]", "slope = [0.1, 15]"),
       "event.toml:24:15: slope 15 is a ratio of 15, 1500 %: give 0.15"},
      {With(kSweep, "slope = [0.1, 0.2]", "slope = { from = 0.1, to = 5, steps = 4 }"),
       "event.toml:24:28: slope 5 is a ratio of 5, 500 %: give 0.05"},
      {With(kRecorded, "peak_height = 1.93", "peak_height = 3.5"),
       "event.toml:11:15: peak_height in [stations.b] (3.5 m) is not below that of station A "
       "(3.12 m): the model's peak falls as it travels, and the two-station derivation has no "
       "solution"},
      {With(kRecorded, "peak_height = 1.93", "peak_height = 3.12"),
       "event.toml:11:15: peak_height in [stations.b] (3.12 m) is not below that of station A "
       "(3.12 m): the model's peak falls as it travels, and the two-station derivation has no "
       "solution"},
      {With(With(kRecorded, "distance = 450", "distance = 0.5"), "slope = 0.2", "slope = 0.01"),
       "event.toml:3:12: the reach is too short or too flat for the fall of the peak from 3.12 "
       "to 1.93 m: D S = 0.005 m is not above (1 - K) / 2K (h1 - h2) = 0.595 m at the attempt "
       "K 0.5, and the two-station derivation has no solution (H^2 < 0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.text)) << c.text;
}

TEST(EventReaderTest, SweepInputsAreFoundAsQuotedOrNestedKeys) {
  const Event event = ReadEvent(kSweep, "event.toml");
  ASSERT_TRUE(event.sweep);
  const SweepPlan& sweep = *event.sweep;
  EXPECT_EQ(SweepMethod::kGrid, sweep.method);
  EXPECT_EQ("sweep.tsv", sweep.table);
  ASSERT_EQ(3u, sweep.axes.size());  // in the order of the table's columns
  EXPECT_EQ(EventInput::kSlope, sweep.axes[0].input);
  EXPECT_EQ(EventInput::kAttemptK, sweep.axes[1].input);
  EXPECT_EQ(EventInput::kPeakHeightB, sweep.axes[2].input);
  EXPECT_EQ((std::vector<float>{1.5f, 1.75f, 2.0f, 2.25f, 2.5f}), sweep.axes[2].values);
  EXPECT_EQ(2 * 1 * 5, sweep.members);
}

TEST(EventReaderTest, EachSweepMistakeIsNamed) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {With(kSweep, "slope = [0.1, 0.2]", "slop = [0.1]"),
       "event.toml:24:1: unknown key 'slop' in [sweep]; did you mean 'slope'?"},
      {With(kSweep, "slope = [0.1, 0.2]", "\"model.k\" = [0.1]"),
       "event.toml:24:13: the sweep input 'model.k' needs an own-parameter event ([model])"},
      {With(kSweep, "slope = [0.1, 0.2]", "slope = [0.1, -1]"),
       "event.toml:24:15: slope in [sweep] must be above 0, not -1"},
      {With(kSweep, "slope = [0.1, 0.2]", "slope = []"),
       "event.toml:24:9: the sweep input 'slope' has no values"},
      {With(kSweep, "\"stations.b.peak_height\"",
            "\"stations.b.peak_height\" = { from = 1, to = 2 }"),
       "event.toml:25:28: missing key 'steps' in the range of stations.b.peak_height (how many "
       "equal steps from 'from' to 'to')"},
      {With(kSweep, "stations.attempt_k",
            "stations.attempt_k = [0.4]\n\"stations.attempt_k\" = [1]"),
       "event.toml:27:1: the sweep input 'stations.attempt_k' is given twice"},
      {With(kSweep, "table = \"sweep.tsv\"", "table = \"sweep.tsv\"\nmethod = \"random\""),
       "event.toml:24:10: method in [sweep] must be \"grid\", \"oat\" or \"lhs\", not \"random\""},
      {With(kSweep, "table = \"sweep.tsv\"", "table = \"sweep.tsv\"\nmethod = \"lhs\""),
       "event.toml:22:1: missing key 'members' in [sweep] (how many members the Latin hypercube "
       "draws)"},
      {With(kSweep, "table = \"sweep.tsv\"",
            "table = \"sweep.tsv\"\nmethod = \"lhs\"\nmembers = 10"),
       "event.toml:26:9: a Latin hypercube samples ranges: slope must be { from = ..., to = ... }"},
      {With(kSweep, "table = \"sweep.tsv\"", "table = \"sweep.tsv\"\nmembers = 10"),
       "event.toml:24:11: members is for method = \"lhs\""},
      {With(kSweep, "slope = [0.1, 0.2]", "slope = { from = 0.1, to = 0.9, steps = 999 }") +
           "\"stations.distance\" = { from = 100, to = 900, steps = 999 }\n",
       "event.toml:22:1: the sweep has more than 1000000 members"},
      {With(kSweep, "\"stations.b.peak_height\"",
            "\"stations.b.peak_height\" = { from = 1.5, to = 2.5, steps = 1000000 }"),
       "event.toml:25:60: steps in the range of stations.b.peak_height must be from 1 to 999999, "
       "not 1000000"},
      {kRecorded + "[sweep]\ntable = \"t.tsv\"\n",
       "event.toml:22:1: a [sweep] needs at least one input to vary (slope, stations.distance, "
       "...)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.text)) << c.text;
}

}  // namespace
}  // namespace vardel::run
