// The hazard profile held to the physics it stands for: the peak relation at
// worked distances, the hydrographs the generator writes there, the volume
// of the initial wedge, and an independent numerical solution of the wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/event_hydrograph.h"
#include "engine/event_model.h"
#include "engine/event_profile.h"
#include "model/two_stations.h"
#include "support/single_bits.h"
#include "support/wave_solver.h"
#include "textio/data_line.h"

namespace vardel {
namespace {

using testing::Bits;

// The README's example as the calibration leaves it: the two-station
// derivation with the K it settles at (the last pass derives with it).
ModelState ExampleModel() {
  ModelState m;
  m.S = 0.2f;
  m.D = 450;
  m.U = 6.7f;
  m.h1 = 3.12f;
  m.h2 = 1.93f;
  m.K = 0.5818886f;
  ComputeTwoStationParameters(m);
  return m;
}

// The own-parameter example of the model's tests: L = 20 m, a = 1.5, b = 0.5.
ModelState OwnModel() { return OwnParameterModel({0.1f, 0.5f, 10, 2}); }

HydrographPlace At(float distance) { return {HydrographPlace::Kind::kDistance, distance}; }
const HydrographPlace kStationA{HydrographPlace::Kind::kStationA, 0};
const HydrographPlace kStationB{HydrographPlace::Kind::kStationB, 0};

// The last line of a file, with its line end.
std::string LastLine(const std::string& text) {
  const std::size_t end = text.rfind("\r\n");
  const std::size_t before = end == 0 ? std::string::npos : text.rfind("\r\n", end - 1);
  const std::size_t start = before == std::string::npos ? 0 : before + 2;
  return text.substr(start, end + 2 - start);
}

TEST(ProfileTest, WorkedDistancesGiveThePeakThatTheGeneratorWrites) {
  const ModelState example = ExampleModel();
  const ModelState own = OwnModel();
  struct Case {
    const char* name;
    const ModelState& model;
    HydrographPlace place;
    float hp;  // NaN: only the generator's to compare with
  };
  const float kAny = NAN;
  const Case cases[] = {
      {"station A gives h1", example, kStationA, 3.12f},
      {"station B gives h2", example, kStationB, 1.93f},
      {"xi = 1 gives H", example, At(example.L.value()), example.H.value()},
      {"1000 m below station A", example, At(example.x.value() + 1000), kAny},
      {"far down the fan", example, At(20000), kAny},
      {"own: x = L gives H", own, At(20), 2},
      {"own: x = 2L", own, At(40), 2 * (std::sqrt(7.0f) - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfilePeak peak = ProfilePeakAt(c.model, c.place, {});
    ASSERT_TRUE(peak.computed) << peak.note;
    if (!std::isnan(c.hp)) {
      EXPECT_FLOAT_EQ(c.hp, peak.hp);
    }
    // The hydrograph of 120 points there: the same hp and the same time of
    // its peak point, bit for bit, and so the same peak line.
    const EventHydrograph hydrograph = HydrographAt(c.model, c.place, 120, {true, false});
    EXPECT_EQ(Bits(hydrograph.hp), Bits(peak.hp));
    EXPECT_EQ(Bits(hydrograph.xi), Bits(peak.xi));
    EXPECT_EQ(Bits(hydrograph.peakTime), Bits(peak.peakTime));
    TextDataLines line;
    line.Add(peak.peakTime, peak.hp);
    EXPECT_EQ(LastLine(hydrograph.dimensional.text()), line.text());
  }
  // The stations' own hydrographs copy h1 and h2 bit for bit.
  EXPECT_EQ(Bits(3.12f), Bits(ProfilePeakAt(example, kStationA, {}).hp));
  EXPECT_EQ(Bits(1.93f), Bits(ProfilePeakAt(example, kStationB, {}).hp));
}

TEST(ProfileTest, ExampleOneKilometreBelowStationA) {
  const ModelState m = ExampleModel();
  ProfileQuantities wanted;
  wanted.width = 10;
  wanted.density = 2000;
  wanted.pressureCoefficient = 2.5f;
  wanted.stationATime = ProfilePeakAt(m, kStationA, {}).peakTime;
  const ProfilePeak peak = ProfilePeakAt(m, At(m.x.value() + 1000), wanted);
  ASSERT_TRUE(peak.computed) << peak.note;
  EXPECT_NEAR(1.31, peak.hp, 0.01);
  EXPECT_NEAR(4.58, peak.velocity, 0.01);
  EXPECT_NEAR(6.03, peak.unitDischarge, 0.01);
  EXPECT_NEAR(60.3, peak.discharge, 0.1);
  EXPECT_NEAR(178, peak.leadTime, 1);
  // The impact pressure a rho u², the dynamic pressure rho u² / 2 (kPa) and
  // the intensity h u², of 2000 kg/m³ and a = 2.5.
  EXPECT_NEAR(5 * 4.58 * 4.58, peak.pressure, 0.2);
  EXPECT_NEAR(4.58 * 4.58, peak.dynamicPressure, 0.05);
  EXPECT_EQ(Bits(peak.unitDischarge * peak.velocity), Bits(peak.heightVelocitySquared));
  // The velocity law at the peak, and the products, in single precision.
  const double u = m.C.value() * std::pow(peak.hp, m.K.value()) * std::sqrt(0.2);
  EXPECT_NEAR(u, peak.velocity, 1e-5 * u);
  EXPECT_EQ(Bits(peak.velocity * peak.hp), Bits(peak.unitDischarge));
  EXPECT_EQ(Bits(10 * peak.unitDischarge), Bits(peak.discharge));
  EXPECT_EQ(Bits(peak.peakTime - *wanted.stationATime), Bits(peak.leadTime));
  // At station A the lead time is 0, upstream of it negative.
  EXPECT_EQ(0.0f, ProfilePeakAt(m, kStationA, wanted).leadTime);
  EXPECT_GT(0.0f, ProfilePeakAt(m, At(300), wanted).leadTime);
}

// The volume per metre of width that passes a place: q = u h summed over
// the falling limb, from the peak (the front arrives at full height) down to
// a millionth of it, in geometric steps of the height. The times come from
// the profile's time above a threshold, asked at each height.
double PassingVolume(const ModelState& m, float distance) {
  const ProfilePeak peak = ProfilePeakAt(m, At(distance), {});
  EXPECT_TRUE(peak.computed) << peak.note;
  const double coefficient = m.C.value() * std::sqrt(static_cast<double>(m.S.value()));
  const double K = m.K.value();
  auto q = [&](double h) { return coefficient * std::pow(h, K + 1); };
  auto timeAfterPeak = [&](double h) {
    ProfileQuantities wanted;
    wanted.thresholdHeight = static_cast<float>(h);
    return static_cast<double>(ProfilePeakAt(m, At(distance), wanted).durationAbove);
  };
  double volume = 0;
  double upper = peak.hp;
  double before = 0;
  for (double h = peak.hp * 0.998; h > peak.hp * 1e-6; h *= 0.998) {
    const double after = timeAfterPeak(h);
    volume += q((upper + h) / 2) * (after - before);
    upper = h;
    before = after;
  }
  return volume;
}

TEST(ProfileTest, EveryPlaceSeesTheVolumeOfTheInitialWedgePass) {
  for (const ModelState& m : {ExampleModel(), OwnModel()}) {
    const double wedge = m.H.value() * static_cast<double>(m.H.value()) / (2 * m.S.value());
    const std::optional<float> volume = VolumePerWidth(m);
    ASSERT_TRUE(volume);
    EXPECT_NEAR(wedge, *volume, 1e-6 * wedge);
    const double L = m.L.value();
    // From the wedge's front down: inside the initial mass no wave passes.
    for (double share : {1.0, 1.5, 2.0, 3.0, 5.0, 8.0, 13.0, 21.0, 34.0}) {
      const auto distance = static_cast<float>(share * L);
      EXPECT_NEAR(wedge, PassingVolume(m, distance), 0.005 * wedge) << distance;
    }
  }
}

TEST(ProfileTest, NumericalWaveAgreesWithTheProfileAtTheStationsAndBelow) {
  const ModelState m = ExampleModel();
  testing::WaveChannel channel{m.S.value(), m.K.value(), m.C.value(), m.H.value()};
  channel.aboveHeight = 0.5;
  ProfileRequest request;
  request.thresholdHeight = 0.5f;
  const float stationB = m.x.value() + m.D.value();
  request.distances = {stationB + 2000};
  const EventProfile profile = ComputeProfile(m, true, request);
  ASSERT_EQ(3u, profile.rows.size());
  std::vector<double> distances;
  for (const ProfileRow& row : profile.rows) distances.push_back(row.at.distance);
  const std::vector<testing::GaugeRecord> gauges = SolveWave(channel, distances, 1500);
  for (std::size_t i = 0; i < gauges.size(); ++i) {
    const ProfilePeak& peak = profile.rows[i].peak;
    SCOPED_TRACE(profile.rows[i].at.distance);
    ASSERT_TRUE(peak.computed) << peak.note;
    EXPECT_NEAR(peak.hp, gauges[i].peakHeight, 0.015 * peak.hp);
    EXPECT_NEAR(peak.peakTime, gauges[i].peakTime, 0.005 * peak.peakTime);
    EXPECT_NEAR(peak.durationAbove, gauges[i].timeAbove, 0.015 * peak.durationAbove);
  }
}

TEST(ProfileTest, RowsComeInOrderOfDistanceWithTheStationsAndPlaces) {
  const ModelState m = ExampleModel();
  ProfileRequest request;
  request.distances = {2000, 100, 1170, 720};
  request.places = {{"fan apex", 3200}, {"bridge", 720}};
  const EventProfile profile = ComputeProfile(m, true, request);
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const ProfileRow& row : profile.rows) {
    names.push_back(row.at.name);
    distances.push_back(row.at.distance);
    EXPECT_TRUE(row.peak.computed) << row.peak.note;
  }
  const float stationB = m.x.value() + m.D.value();
  EXPECT_EQ(
      (std::vector<std::string>{"", "", "bridge", "station A", "", "station B", "", "fan apex"}),
      names);
  EXPECT_EQ((std::vector<float>{100, 720, 720, m.x.value(), 1170, stationB, 2000, 3200}),
            distances);
  ASSERT_TRUE(profile.leadTimes);
  EXPECT_EQ(0.0f, profile.rows[3].peak.leadTime);
  // An own-parameter profile has neither stations nor lead times.
  const EventProfile own = ComputeProfile(OwnModel(), false, request);
  EXPECT_EQ(6u, own.rows.size());
  EXPECT_FALSE(own.leadTimes);
  EXPECT_FALSE(own.stationATime);
}

// No flow reaches a place at or above the point of inception, and inside
// the initial mass the highest flow is the wedge itself at t = 0: neither is
// a peak of the wave, and neither gives values.
TEST(ProfileTest, NoPeakUpstreamOfTheInceptionNorInsideTheInitialMass) {
  const ModelState example = ExampleModel();  // L = 91.3 m
  const ModelState own = OwnModel();          // L = 20 m
  const struct {
    const ModelState& model;
    HydrographPlace place;
    const char* note;
  } cases[] = {
      {example, At(0), "upstream of the point of inception: x = 0 m"},
      {example, At(-100), "upstream of the point of inception: x = -100 m"},
      {example,
       {HydrographPlace::Kind::kBelowStationA, -800},
       "upstream of the point of inception: x = -79.2"},
      {example, At(50), "inside the initial mass: x = 50 m"},
      {own, At(-20), "upstream of the point of inception: x = -20 m"},
      {own, At(10), "inside the initial mass: x = 10 m"},
  };
  for (const auto& c : cases) {
    const ProfilePeak peak = ProfilePeakAt(c.model, c.place, {});
    EXPECT_FALSE(peak.computed) << c.note;
    EXPECT_TRUE(peak.note.starts_with(c.note)) << peak.note;
    EXPECT_EQ(0, peak.hp) << c.note;
  }
  // x = L, the wedge's front, is the first place the wave passes: hp = H.
  EXPECT_TRUE(ProfilePeakAt(own, At(20), {}).computed);
  ProfileRequest request;
  request.distances = {-100, 0, 50, 500};
  const EventProfile profile = ComputeProfile(example, true, request);
  EXPECT_EQ(3, std::count_if(profile.rows.begin(), profile.rows.end(),
                             [](const ProfileRow& row) { return !row.peak.computed; }));
}

TEST(ProfileTest, PlacesWithoutAPeakAreRowsThatSayWhy) {
  struct Case {
    const char* name;
    ModelState model;
    float distance;
    float width;
    std::string note;
  };
  const Case cases[] = {
      {"K = 1", OwnParameterModel({0.1f, 1, 10, 2}), 40, 1,
       "no peak: a result beyond the range of a single (or 0 / 0) in the peak relation (xi = x "
       "/ L, then hp); with K = 1, b = (1 "
       "- K) / (2K) is 0 and the peak relation has no root at a distance (the stations' own "
       "hydrographs need none)"},
      {"a discharge beyond a single", OwnModel(), 40, 3e38f,
       "no values: a result beyond the range of a single (or 0 / 0) in the peak discharge Q = "
       "width q; with hp = 1.2915026 m, K = 0.5, C = 10, S = 0.1"},
  };
  for (const Case& c : cases) {
    ProfileRequest request;
    request.distances = {c.distance, 400};
    request.width = c.width;
    const EventProfile profile = ComputeProfile(c.model, false, request);
    ASSERT_EQ(2u, profile.rows.size());
    EXPECT_FALSE(profile.rows[0].peak.computed) << c.name;
    EXPECT_EQ(c.note, profile.rows[0].peak.note) << c.name;
    // The next place is worked out all the same.
    EXPECT_EQ(c.model.K.value() != 1, profile.rows[1].peak.computed) << c.name;
  }
}

// Just above a reach the peak (or its pressure) is at or above the
// threshold, just below it under the threshold.
void ExpectBracketed(const ModelState& m, const ProfileReach& reach, float threshold,
                     bool pressure) {
  ASSERT_TRUE(reach.distance) << reach.note;
  ProfileQuantities wanted;
  wanted.density = 2000;
  wanted.pressureCoefficient = 1;
  const double offset = 1e-4 * std::abs(*reach.distance) + 1e-3;
  for (double side : {-1.0, 1.0}) {
    const auto distance = static_cast<float>(*reach.distance + side * offset);
    const ProfilePeak peak = ProfilePeakAt(m, At(distance), wanted);
    ASSERT_TRUE(peak.computed) << peak.note;
    const float value = pressure ? peak.pressure : peak.hp;
    if (side < 0) {
      EXPECT_GE(value, threshold) << distance;
    } else {
      EXPECT_LT(value, threshold) << distance;
    }
  }
}

TEST(ProfileTest, ReachesLieWhereThePeakFallsBelowItsThreshold) {
  const ModelState example = ExampleModel();
  const ModelState steep = OwnParameterModel({0.1f, 1.5f, 10, 2});  // K above 1
  for (float threshold : {0.5f, 1.0f, 2.5f}) {
    ExpectBracketed(example, HeightReach(example, threshold), threshold, false);
    // Above the steep wedge's H = 2 m the reach lies inside the initial mass.
    if (threshold < 2) ExpectBracketed(steep, HeightReach(steep, threshold), threshold, false);
  }
  for (float threshold : {10.0f, 40.0f}) {
    ExpectBracketed(example, PressureReach(example, 2000, threshold), threshold, true);
  }
  // With K > 1 no peak passes sqrt((K + 1) / (K - 1)) H, about 4.47 m here.
  const ProfileReach above = HeightReach(steep, 5);
  EXPECT_FALSE(above.distance);
  EXPECT_EQ(
      "the peak height stays below 5 m wherever the peak relation has a root (K = 1.5 is "
      "above 1)",
      above.note);
}

}  // namespace
}  // namespace vardel
