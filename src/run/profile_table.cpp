#include "run/profile_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "run/tsv_cells.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

// The columns of a peak's numbers, in the table's order; each is written
// where the profile asks for it.
struct PeakColumn {
  std::string_view name;
  float ProfilePeak::*value;
  bool (*wanted)(const EventProfile&, const ProfileRequest&);
};

bool Always(const EventProfile&, const ProfileRequest&) { return true; }

constexpr std::array<PeakColumn, 11> kPeakColumns = {{
    {"xi", &ProfilePeak::xi, Always},
    {"peak_height_m", &ProfilePeak::hp, Always},
    {"peak_time_s", &ProfilePeak::peakTime, Always},
    {"peak_velocity_m_s", &ProfilePeak::velocity, Always},
    // The intensity h v of debris-flow zoning: the unit peak discharge.
    {"h_v_m2_s", &ProfilePeak::unitDischarge, Always},
    {"peak_discharge_m3_s", &ProfilePeak::discharge,
     [](const EventProfile&, const ProfileRequest& r) { return r.width.has_value(); }},
    {"lead_time_s", &ProfilePeak::leadTime,
     [](const EventProfile& p, const ProfileRequest&) { return p.leadTimes; }},
    {"duration_above_s", &ProfilePeak::durationAbove,
     [](const EventProfile&, const ProfileRequest& r) { return r.thresholdHeight.has_value(); }},
    {"impact_pressure_kpa", &ProfilePeak::pressure,
     [](const EventProfile&, const ProfileRequest& r) {
       return r.pressureCoefficient.has_value();
     }},
    {"dynamic_pressure_kpa", &ProfilePeak::dynamicPressure,
     [](const EventProfile&, const ProfileRequest& r) { return r.density.has_value(); }},
    {"h_v2_m3_s2", &ProfilePeak::heightVelocitySquared, Always},
}};

// A row's text is about this long: its reserve.
constexpr std::size_t kRowBytes = 128;
// Rows written together, on one thread.
constexpr std::size_t kBlockRows = 1024;

struct TableColumns {
  std::vector<const PeakColumn*> peak;
  bool leadKnown;  // station A's time of the peak, which the lead times count from
  const ProfileTableExtras& extras;
  bool empirical;  // the empirical velocity of the peak discharge, before the note
  /// m, x of a calibrated event: the rows' below_a.
  std::optional<float> stationA;
  const std::vector<IntensityClass>* classes;
};

// The metres of a row below station A: a place given so, exactly as given.
float BelowStationA(const ProfileRowPlace& at, float stationA) {
  switch (at.place.kind) {
    case HydrographPlace::Kind::kBelowStationA:
      return at.place.distance;
    case HydrographPlace::Kind::kStationA:
      return 0;
    default:
      return static_cast<float>(static_cast<double>(at.distance) - stationA);
  }
}

// The velocity debris flows of the row's peak discharge were seen to have.
double EmpiricalVelocity(double discharge, double slope) {
  return 2.1 * std::pow(discharge, 0.33) * std::pow(slope, 0.33);
}

void AppendRow(std::string& text, const ProfileRow& row, const TableColumns& columns) {
  AppendShortestDecimal(text, row.at.distance);
  AddTsvCell(text, TsvCell(row.at.name));
  for (const PeakColumn* column : columns.peak) {
    text += '\t';
    const bool lead = column->value == &ProfilePeak::leadTime;
    if (row.peak.computed && (!lead || columns.leadKnown)) {
      AppendShortestDecimal(text, row.peak.*(column->value));
    }
    if (column->value == &ProfilePeak::peakTime && columns.extras.inceptionClock) {
      text += '\t';
      if (row.peak.computed) {
        text += ClockText(ClockAfter(*columns.extras.inceptionClock, row.peak.peakTime));
      }
    }
  }
  if (columns.empirical) {
    text += '\t';
    if (row.peak.computed) {
      AppendShortestDecimal(
          text, static_cast<float>(EmpiricalVelocity(row.peak.discharge, *columns.extras.slope)));
    }
  }
  if (columns.stationA) {
    text += '\t';
    AppendShortestDecimal(text, BelowStationA(row.at, *columns.stationA));
  }
  if (!columns.classes->empty()) {
    AddTsvCell(text, row.peak.computed
                         ? IntensityClassOf(*columns.classes, row.peak.hp, row.peak.unitDischarge)
                         : std::string());
  }
  AddTsvCell(text, TsvCell(row.peak.note));
  text += '\n';
}

}  // namespace

std::string ProfileTable(const EventProfile& profile, const ProfileRequest& request,
                         const RowLoop& loop, const ProfileTableExtras& extras) {
  TableColumns columns{{},
                       profile.stationATime.has_value(),
                       extras,
                       extras.slope.has_value() && request.width.has_value(),
                       profile.stationADistance,
                       &request.intensityClasses};
  for (const PeakColumn& column : kPeakColumns) {
    if (column.wanted(profile, request)) columns.peak.push_back(&column);
  }
  std::string table = "distance_m\tplace";
  for (const PeakColumn* column : columns.peak) {
    AddTsvCell(table, std::string(column->name));
    if (column->value == &ProfilePeak::peakTime && extras.inceptionClock) {
      AddTsvCell(table, "peak_clock_time");
    }
  }
  if (columns.empirical) AddTsvCell(table, "empirical_velocity_m_s");
  if (columns.stationA) table += "\tbelow_a_m";
  if (!request.intensityClasses.empty()) table += "\tintensity_class";
  table += "\tnote\n";
  const std::vector<ProfileRow>& rows = profile.rows;
  std::vector<std::string> blocks((rows.size() + kBlockRows - 1) / kBlockRows);
  const auto block = [&](std::size_t b) {
    const std::size_t end = std::min(rows.size(), (b + 1) * kBlockRows);
    blocks[b].reserve((end - b * kBlockRows) * kRowBytes);
    for (std::size_t i = b * kBlockRows; i < end; ++i) AppendRow(blocks[b], rows[i], columns);
  };
  if (loop) {
    loop(blocks.size(), block);
  } else {
    for (std::size_t b = 0; b < blocks.size(); ++b) block(b);
  }
  return JoinedTable(std::move(table), blocks);
}

}  // namespace vardel::run
