#include "run/uncertainty_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "run/event_reader.h"
#include "run/example_event.h"
#include "support/event_text.h"

namespace vardel::run {
namespace {

using testing::MessageOf;
using testing::With;

// The example event with its hydrograph 1 km below station A alone.
const std::string kRecorded = [] {
  std::string text = kExampleEvent;
  const std::string atA = "[[hydrograph]]\nat = \"a\"\npoints = 120\n";
  return text.erase(text.find(atA), atA.size());
}();

// From line 14: the study.
const std::string kStudy = R"([uncertainty]
members = 500
seed = 7
levels = [0.9, 0.5]
slope = { sd = 0.005 }
stations.distance = { half_width = 2 }
"stations.b.peak_height" = { sd = "3 %" }
record = { resample = "block", block = 5 }
band_files = "band"
[sensitivity]
n = 256
svg = "s.svg"
)";

TEST(UncertaintyReaderTest, TableGivesItsStudy) {
  const Event event = ReadEvent(kRecorded + kStudy, "event.toml");
  ASSERT_TRUE(event.uncertainty);
  const UncertaintyPlan& plan = *event.uncertainty;
  EXPECT_EQ(500, plan.members);
  EXPECT_EQ(7u, plan.seed);
  EXPECT_EQ((std::vector<double>{0.9, 0.5}), plan.levels);
  ASSERT_EQ(3u, plan.errors.size());  // in the order of the inputs, not of the file
  EXPECT_EQ(EventInput::kSlope, plan.errors[0].input);
  EXPECT_EQ(EventInput::kDistance, plan.errors[1].input);
  EXPECT_EQ(uncertainty::ErrorShape::kUniform, plan.errors[1].error.shape);
  EXPECT_EQ(2, plan.errors[1].error.spread);
  EXPECT_EQ(EventInput::kPeakHeightB, plan.errors[2].input);
  EXPECT_TRUE(plan.errors[2].error.relative);
  EXPECT_DOUBLE_EQ(0.03, plan.errors[2].error.spread);
  EXPECT_EQ(5u, plan.recordBlock);
  EXPECT_EQ("band", plan.bandFiles);
  ASSERT_TRUE(event.sensitivity);
  EXPECT_EQ(256, event.sensitivity->base);
  EXPECT_EQ(7u, event.sensitivity->seed);  // the uncertainty's
  EXPECT_EQ("s.svg", event.sensitivity->svg);
  EXPECT_EQ(HydrographPlace::Kind::kBelowStationA, event.hydrographs[0].place.kind);
  EXPECT_EQ(1000, event.hydrographs[0].place.distance);

  const Event defaults = ReadEvent(kRecorded + "[uncertainty]\nslope = { sd = 0 }\n", "e.toml");
  EXPECT_EQ(1000, defaults.uncertainty->members);
  EXPECT_EQ((std::vector<double>{0.5, 0.9, 0.95}), defaults.uncertainty->levels);
  EXPECT_EQ(0u, defaults.uncertainty->recordBlock);
}

TEST(UncertaintyReaderTest, EachMistakeIsNamed) {
  const std::string study = kRecorded + kStudy;
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {With(study, "slope = { sd", "\"stations.a.peak_hight\" = { sd = 0.1 }"),
       "event.toml:18:1: unknown key 'stations.a.peak_hight' in [uncertainty]; did you mean "
       "'stations.a.peak_height'?"},
      {With(study, "slope = { sd", "slope = { sd = -0.005 }"),
       "event.toml:18:16: sd in the error of slope must be 0 or above, not -0.005"},
      {With(study, "slope = { sd", "slope = { sd = \"-1 %\" }"),
       "event.toml:18:16: sd in the error of slope must be 0 or above, not -1 %"},
      {With(study, "slope = { sd", "slope = { sd = \"3 percent\" }"),
       "event.toml:18:16: sd in the error of slope must be a number or a percentage such as "
       "\"3 %\", not \"3 percent\""},
      {With(study, "levels", "levels = [0.5, 1]"),
       "event.toml:17:16: a level of levels in [uncertainty] must lie between 0 and 1 (both "
       "excluded), not 1"},
      {With(study, "levels", "levels = [0.5, 0.5]"),
       "event.toml:17:16: the level 0.5 is given twice"},
      {With(study, "slope = { sd", "slope = { sd = 1, half_width = 1 }"),
       "event.toml:18:32: the error of slope takes sd or half_width, not both"},
      {With(study, "slope = { sd", "slope = { }"),
       "event.toml:18:9: the error of slope needs sd (a normal error) or half_width (a uniform "
       "one)"},
      {With(study, "slope = { sd", "slope = 0.005"),
       "event.toml:18:9: slope in [uncertainty] must be { sd = ... } (a normal error) or { "
       "half_width = ... } (uniform), not a floating-point number"},
      {With(study, "slope = { sd", "stations.attempt_k = { sd = 0.1 }"),
       "event.toml:18:22: stations.attempt_k is where the calibration starts, not a measurement: "
       "it takes no error"},
      {With(study, "slope = { sd", "\"model.k\" = { sd = 0.1 }"),
       "event.toml:18:13: the uncertain input 'model.k' needs an own-parameter event ([model])"},
      {With(study, "members", "members = 0"),
       "event.toml:15:11: members in [uncertainty] must be from 1 to 100000, not 0"},
      {With(study, "record = { resample", "record = { resample = \"blocks\", block = 5 }"),
       "event.toml:21:23: resample in the record's resampling must be \"block\", not \"blocks\""},
      {With(study, "record = { resample", "record = { resample = \"block\", block = 0 }"),
       "event.toml:21:40: block in the record's resampling must be from 1 to 100, not 0"},
      {kRecorded.substr(0, kRecorded.find("[[hydrograph]]")) +
           "[uncertainty]\nslope = { sd = 1 }\nband_files = \"band\"\n",
       "event.toml:13:14: band_files needs a [[hydrograph]]: the bands are those of the "
       "hydrographs' places"},
      {With(study, "members", "members = 100000") +
           "[[hydrograph]]\nat = \"b\"\npoints = 150\n[[hydrograph]]\nat = \"b\"\npoints = 150\n",
       "event.toml:22:14: band_files keeps every member's hydrographs: 100000 members of 340 "
       "points are more than 20000000 points"},
      // A prefix that is a folder would make hidden files, or files in the root.
      {With(study, "band_files = \"band\"", "band_files = \".\""),
       "event.toml:22:14: band_files = '.' names a folder: band_files is the start of "
       "the files' names, such as \"band\" for band-a-median.dat, or \"sub/band\" in sub"},
      {With(study, "band_files = \"band\"", "band_files = \"sub/\""),
       "event.toml:22:14: band_files = 'sub/' names a folder: band_files is the start "
       "of the files' names, such as \"band\" for band-a-median.dat, or \"sub/band\" in sub"},
      {With(study, "band_files = \"band\"", "band_files = \"/\""),
       "event.toml:22:14: band_files = '/' names a folder: band_files is the start of "
       "the files' names, such as \"band\" for band-a-median.dat, or \"sub/band\" in sub"},
      {With(study, "n = 256", "n = 1"),
       "event.toml:24:5: n in [sensitivity] must be from 2 to 65536, not 1"},
      {kRecorded + "[profile]\nfrom = 0\nto = 10000\nstep = 2\ntable = \"p.tsv\"\n" +
           "[uncertainty]\nslope = { sd = 0.005 }\n",
       "event.toml:19:1: the members of [uncertainty] work out every row of the [profile]: 1000 "
       "members of 5003 rows are more than 5000000 rows"},
      {kRecorded + "[sensitivity]\nn = 8\n",
       "event.toml:14:1: a [sensitivity] table needs an [uncertainty] table: it varies the "
       "inputs over the errors given there"},
      {kRecorded + "[uncertainty]\nslope = { sd = 0 }\n[sensitivity]\n",
       "event.toml:16:1: [sensitivity] needs an input whose error in [uncertainty] is above 0, "
       "or the record's resampling: nothing else varies"},
      {kRecorded + "[uncertainty]\nmembers = 10\n",
       "event.toml:14:1: an [uncertainty] table needs the error of at least one input (slope = "
       "{ sd = 0.005 }, ...) or the record's resampling"},
      {kRecorded + "[sweep]\ntable = \"t.tsv\"\nslope = [0.1]\n[uncertainty]\nslope = { sd = 1 }\n",
       "event.toml:17:1: an event has a [sweep] or an [uncertainty] table, not both"},
      {With(kRecorded, "below_a", "below_a = 1000\nat = \"b\""),
       "event.toml:12:11: a [[hydrograph]] takes one of 'at', 'distance' and 'below_a'"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.text)) << c.text;
}

TEST(UncertaintyReaderTest, OwnParameterEventsHaveNoRecordAndNoStations) {
  const std::string own =
      "slope = 0.1\n[model]\nk = 0.5\nc = 10\nh = 2\n[[hydrograph]]\n"
      "distance = 20\npoints = 150\n";
  EXPECT_EQ(
      "event.toml:10:10: record in [uncertainty] needs a recorded event: an own-parameter "
      "event has no record",
      MessageOf(own + "[uncertainty]\nrecord = { resample = \"block\", block = 5 }\n"));
  EXPECT_EQ(
      "event.toml:10:23: the uncertain input 'stations.distance' needs a recorded event "
      "([stations])",
      MessageOf(own + "[uncertainty]\n\"stations.distance\" = { sd = 1 }\n"));
  EXPECT_EQ(
      "event.toml:7:11: below_a needs a recorded event ([stations]); the hydrographs of an "
      "own-parameter event take 'distance'",
      MessageOf(With(own, "distance = 20", "below_a = 20")));
  EXPECT_EQ(
      "event.toml:12:8: a predictive band needs a recorded event: its error is the model's about "
      "the station-A record",
      MessageOf(own + "[uncertainty]\nmodel.k = { sd = \"10 %\" }\nband_files = \"band\"\n"
                      "band = [\"parameters\", \"predictive\"]\n"));
  const Event event = ReadEvent(own + "[uncertainty]\nmodel.k = { sd = \"10 %\" }\n", "e.toml");
  EXPECT_EQ(EventInput::kModelK, event.uncertainty->errors.at(0).input);
}

}  // namespace
}  // namespace vardel::run
