// The [profile] table of an event file, read and checked, and the table of
// rows that vardel-run writes from it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/event_model.h"
#include "run/event_reader.h"
#include "run/profile_reader.h"
#include "run/profile_table.h"
#include "support/event_text.h"
#include "support/split_text.h"

namespace vardel::run {
namespace {

using testing::MessageOf;
using testing::With;

const std::string kOwn = R"(slope = 0.1
[model]
k = 0.5
c = 10
h = 2
)";

const std::string kProfile = R"([profile]
from = 0
to = 1
step = 0.1
places = [ { name = "bridge", distance = 0.25 }, { name = "fan apex", distance = -3 } ]
width = 10
density = 2000
threshold_height = 0.5
threshold_pressure = 100
table = "profile.tsv"
svg = "profile.svg"
pressure_coefficient = 1
)";

TEST(ProfileReaderTest, ReadsEveryKeyOfTheTable) {
  const Event event = ReadEvent(kOwn + kProfile, "event.toml");
  ASSERT_TRUE(event.profile);
  const ProfilePlan& plan = *event.profile;
  ASSERT_EQ(11u, plan.request.distances.size());
  EXPECT_EQ(0.0f, plan.request.distances.front());
  EXPECT_EQ(static_cast<float>(0.3), plan.request.distances[3]);
  EXPECT_EQ(1.0f, plan.request.distances.back());  // the last step ends on `to` itself
  ASSERT_EQ(2u, plan.request.places.size());
  EXPECT_EQ("fan apex", plan.request.places[1].name);
  EXPECT_EQ(-3.0f, plan.request.places[1].distance);
  EXPECT_EQ(10.0f, plan.request.width);
  EXPECT_EQ(2000.0f, plan.request.density);
  EXPECT_EQ(0.5f, plan.request.thresholdHeight);
  EXPECT_EQ(100.0f, plan.request.thresholdPressure);
  EXPECT_EQ("profile.tsv", plan.table);
  EXPECT_EQ("profile.svg", plan.svg);

  const Event listed =
      ReadEvent(kOwn + "[profile]\ndistances = [300, -20, 1e3]\ntable = \"p.tsv\"\n", "event.toml");
  EXPECT_EQ((std::vector<float>{300, -20, 1000}), listed.profile->request.distances);
  EXPECT_FALSE(listed.profile->request.width);
  EXPECT_EQ("", listed.profile->svg);
  // Nested tables hold the places as well as inline ones.
  const Event nested = ReadEvent(kOwn +
                                     "[profile]\ndistances = [1]\ntable = \"p.tsv\"\n"
                                     "[[profile.places]]\nname = \"road\"\ndistance = 7\n",
                                 "event.toml");
  EXPECT_EQ("road", nested.profile->request.places.at(0).name);
}

TEST(ProfileReaderTest, StepsEndOnTheLastDistanceAndAreBounded) {
  struct Case {
    double from, to, step;
    std::size_t count;
    float last;
  };
  const Case cases[] = {
      {0, 5000, 50, 101, 5000},     {0, 1, 0.1, 11, 1},
      {-20, 20, 40, 2, 20},         {7, 7, 1, 1, 7},
      {0, 1.05, 0.1, 11, 1.0f},     {0, 0.3, 0.1, 4, 0.3f},
      {0, 99999, 1, 100000, 99999},
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<float>> distances =
        SteppedDistances(c.from, c.to, c.step, kMostProfileRows);
    ASSERT_TRUE(distances) << c.from << " " << c.to << " " << c.step;
    EXPECT_EQ(c.count, distances->size()) << c.to;
    EXPECT_EQ(c.last, distances->back()) << c.to;
  }
  EXPECT_FALSE(SteppedDistances(0, 100000, 1, kMostProfileRows));
  EXPECT_FALSE(SteppedDistances(-3e38, 3e38, 1e-30, kMostProfileRows));
}

TEST(ProfileReaderTest, EachMistakeIsNamedWithItsLineAndColumn) {
  const std::string event = kOwn + kProfile;
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {With(event, "threshold_height", "treshold_height = 0.5"),
       "event.toml:13:1: unknown key 'treshold_height' in [profile]; did you mean "
       "'threshold_height'?"},
      {With(event, "step = 0.1", "step = 0.1\ndistances = [1]"),
       "event.toml:10:13: a [profile] takes 'from', 'to' and 'step' or 'distances', not both"},
      {With(With(With(event, "from = 0", ""), "to = 1", ""), "step = 0.1", ""),
       "event.toml:6:1: missing the distances of [profile]: 'from', 'to' and 'step', or "
       "'distances' (m from the theoretical point of inception)"},
      {With(event, "step = 0.1", ""),
       "event.toml:6:1: missing key 'step' in [profile] (the distance between two rows, m)"},
      {With(event, "step = 0.1", "step = 0"),
       "event.toml:9:8: step in [profile] must be above 0, not 0"},
      {With(event, "to = 1", "to = -1"),
       "event.toml:8:6: to in [profile] (-1 m) is below from (0 m)"},
      {With(event, "step = 0.1", "step = 0.000001"),
       "event.toml:9:8: from 0 m to 1 m by 1e-06 m makes more than 100000 distances: a "
       "[profile] has at most 100000 distances and places together"},
      {With(With(event, "to = 1", "to = 99998"), "step = 0.1", "step = 1"),
       "event.toml:10:10: a [profile] has at most 100000 distances and places together"},
      {With(event, "from = 0", "from = \"0\""),
       "event.toml:7:8: from in [profile] must be a number, not a string"},
      {kOwn + "[profile]\ndistances = []\ntable = \"t\"\n",
       "event.toml:7:13: distances in [profile] has no values"},
      {kOwn + "[profile]\ndistances = [1, nan]\ntable = \"t\"\n",
       "event.toml:7:17: distances in [profile] must be a finite number"},
      {With(event, "places", "places = \"bridge\""),
       "event.toml:10:10: places in [profile] must be a list of places ({ name = ..., distance "
       "= ... }), not a string"},
      {With(event, "places", "places = [ { name = \"bridge\" } ]"),
       "event.toml:10:12: missing key 'distance' (m from the profile's origin), 'below_a' or "
       "'below_b' (m below a station) in [[profile.places]]"},
      {With(event, "places", "places = [ { name = \"bridge\", distance = 3, below_a = 3 } ]"),
       "event.toml:10:55: a place of [profile] takes one of 'distance', 'below_a' and "
       "'below_b'"},
      {With(event, "places", "places = [ { name = \"bridge\", below_a = 3 } ]"),
       "event.toml:10:41: below_a needs a recorded event ([stations]); the places of an "
       "own-parameter event take 'distance'"},
      {With(event, "table", "origin = \"a\"\ntable = \"t\""),
       "event.toml:15:10: origin = \"a\" needs a recorded event ([stations]); an own-parameter "
       "event's distances count from the inception"},
      {With(event, "table", "origin = \"c\"\ntable = \"t\""),
       "event.toml:15:10: origin in [profile] must be \"a\", \"b\" or \"inception\", not \"c\""},
      {With(event, "places", "places = [ { name = \"bridge\", distanse = 3 } ]"),
       "event.toml:10:31: unknown key 'distanse' in [[profile.places]]; did you mean "
       "'distance'?"},
      {With(event, "places", "places = [ { name = \"a\\tb\", distance = 3 } ]"),
       "event.toml:10:21: name in [[profile.places]] holds a control character (a tab, a line "
       "end, ...)"},
      {With(event, "width", "width = -10"),
       "event.toml:11:9: width in [profile] must be above 0, not -10"},
      {With(event, "density", ""),
       "event.toml:16:24: pressure_coefficient in [profile] needs 'density' too: the impact "
       "pressure is a density u^2"},
      {With(event, "pressure_coefficient", ""),
       "event.toml:12:11: density in [profile] needs 'pressure_coefficient' too: the impact "
       "pressure is a density u^2, with a coefficient a that varies widely between studies and "
       "has no default"},
      {With(event, "table", ""),
       "event.toml:6:1: missing key 'table' in [profile] (the tab-separated table of the "
       "profile's rows)"},
      {"profile = 3\n" + kOwn, "event.toml:1:11: profile must be a table, not an integer"},
      {kOwn + "[sweep]\ntable = \"s.tsv\"\nslope = [0.1]\n" + kProfile,
       "event.toml:9:1: a [profile] is for an event without a [sweep]: a sweep writes its table "
       "alone"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.text)) << c.text;
}

TEST(ProfileTableTest, ColumnsFollowWhatTheProfileAsks) {
  const ModelState own = OwnParameterModel({0.1f, 0.5f, 10, 2});
  ProfileRequest request;
  request.distances = {20, 40};
  EXPECT_EQ(
      "distance_m\tplace\txi\tpeak_height_m\tpeak_time_s\tpeak_velocity_m_s\t"
      "h_v_m2_s\th_v2_m3_s2\tnote\n"
      "20\t\t1\t2\t0\t4.472136\t8.944272\t40\t\n"
      "40\t\t2\t1.2915026\t5.0244617\t3.593748\t4.641335\t16.679789\t\n",
      ProfileTable(ComputeProfile(own, false, request), request));

  // Every quantity, a place of its own and, with K = 1, no peak at a distance.
  const ModelState flat = OwnParameterModel({0.1f, 1, 10, 2});
  request.distances = {40};
  request.places = {{"bridge", 40}};
  request.width = 10;
  request.density = 2000;
  request.pressureCoefficient = 2.5f;
  request.thresholdHeight = 0.5f;
  const std::string table = ProfileTable(ComputeProfile(flat, false, request), request);
  EXPECT_EQ(
      "distance_m\tplace\txi\tpeak_height_m\tpeak_time_s\tpeak_velocity_m_s\t"
      "h_v_m2_s\tpeak_discharge_m3_s\tduration_above_s\timpact_pressure_kpa\t"
      "dynamic_pressure_kpa\th_v2_m3_s2\tnote\n"
      "40\t\t\t\t\t\t\t\t\t\t\t\tno peak: a result beyond the range of a single (or 0 / 0) in the "
      "peak relation (xi = x / L, then hp); with K = 1, b = (1 - K) / (2K) is 0 and the peak "
      "relation has no root at a distance (the stations' own hydrographs need none)\n",
      table.substr(0, table.find("40\tbridge")));
  EXPECT_NE(std::string::npos, table.find("\n40\tbridge\t\t")) << table;

  // With the event's clock, the peak's clock time after its time.
  request = ProfileRequest{};
  request.distances = {20, 40};
  const ClockTime inception = ClockOf(2025, 8, 14, 16, 0, 0, 0, 120);
  EXPECT_EQ(
      "distance_m\tplace\txi\tpeak_height_m\tpeak_time_s\tpeak_clock_time\tpeak_velocity_m_s\t"
      "h_v_m2_s\th_v2_m3_s2\tnote\n"
      "20\t\t1\t2\t0\t2025-08-14T16:00:00.000+02:00\t4.472136\t8.944272\t40\t\n"
      "40\t\t2\t1.2915026\t5.0244617\t2025-08-14T16:00:05.024+02:00\t3.593748\t4.641335\t"
      "16.679789\t\n",
      ProfileTable(ComputeProfile(own, false, request), request, {}, {inception, {}}));

  // With a width and the slope, the velocity of the empirical relation.
  request.width = 10;
  const std::string empirical =
      ProfileTable(ComputeProfile(own, false, request), request, {}, {{}, 0.1});
  EXPECT_EQ(0u, empirical.find("distance_m\tplace\txi\tpeak_height_m\tpeak_time_s\t"
                               "peak_velocity_m_s\th_v_m2_s\tpeak_discharge_m3_s\t"
                               "h_v2_m3_s2\tempirical_velocity_m_s\tnote\n"))
      << empirical;
  // 2.1 (10 x 8.944272)^0.33 0.1^0.33 at 20 m.
  const double expected = 2.1 * std::pow(89.44272, 0.33) * std::pow(0.1, 0.33);
  const std::size_t row = empirical.find("\n20\t") + 1;
  const std::vector<std::string> cells =
      testing::Split(empirical.substr(row, empirical.find('\n', row) - row), '\t');
  EXPECT_NEAR(expected, std::stod(cells.at(9)), 1e-5);
}

// Zoning's intensity classes by thresholds on h and h v: a row takes the
// highest class whose threshold of either it reaches.
TEST(ProfileTableTest, EachRowHasItsIntensityClass) {
  const std::string classes =
      "intensity_classes = [ { name = \"low\", h = 0, hv = 0 }, "
      "{ name = \"medium\", h = 0.5, hv = 0.5 }, { name = \"high\", h = 1.5, hv = 5 } ]\n";
  const Event event = ReadEvent(
      kOwn + "[profile]\ndistances = [20, 40, 4000]\ntable = \"t\"\n" + classes, "event.toml");
  const ProfileRequest& request = event.profile->request;
  ASSERT_EQ(3u, request.intensityClasses.size());
  const std::string table =
      ProfileTable(ComputeProfile(OwnParameterModel({0.1f, 0.5f, 10, 2}), false, request), request);
  std::vector<std::string> shown;
  for (const std::string& line : testing::Split(table, '\n')) {
    const std::vector<std::string> cells = testing::Split(line, '\t');
    shown.push_back(cells[0] + " " + cells[cells.size() - 2]);
  }
  // h = 2 m; 1.29 m and h v = 4.6 m²/s; far down the fan, below 0.5 of both.
  EXPECT_EQ(
      (std::vector<std::string>{"distance_m intensity_class", "20 high", "40 medium", "4000 low"}),
      shown);
  EXPECT_EQ(
      "event.toml:9:81: the thresholds of intensity_classes in [profile] must rise from class "
      "to class: h 0.2 of \"medium\" is below 0.5",
      testing::MessageOf(With(kOwn + "[profile]\ndistances = [20]\ntable = \"t\"\n" + classes,
                              "intensity_classes",
                              "intensity_classes = [ { name = \"low\", h = 0.5, "
                              "hv = 0 }, { name = \"medium\", h = 0.2, hv = 0.5 } ]")));
}

}  // namespace
}  // namespace vardel::run
