#include "run/profile_table.h"

#include <array>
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

constexpr std::array<PeakColumn, 9> kPeakColumns = {{
    {"xi", &ProfilePeak::xi, Always},
    {"peak_height_m", &ProfilePeak::hp, Always},
    {"peak_time_s", &ProfilePeak::peakTime, Always},
    {"peak_velocity_m_s", &ProfilePeak::velocity, Always},
    {"unit_peak_discharge_m2_s", &ProfilePeak::unitDischarge, Always},
    {"peak_discharge_m3_s", &ProfilePeak::discharge,
     [](const EventProfile&, const ProfileRequest& r) { return r.width.has_value(); }},
    {"lead_time_s", &ProfilePeak::leadTime,
     [](const EventProfile& p, const ProfileRequest&) { return p.leadTimes; }},
    {"duration_above_s", &ProfilePeak::durationAbove,
     [](const EventProfile&, const ProfileRequest& r) { return r.thresholdHeight.has_value(); }},
    {"pressure_kpa", &ProfilePeak::pressure,
     [](const EventProfile&, const ProfileRequest& r) { return r.density.has_value(); }},
}};

std::string Number(float value) { return ShortestDecimal(value); }

}  // namespace

std::string ProfileTable(const EventProfile& profile, const ProfileRequest& request) {
  std::vector<const PeakColumn*> columns;
  for (const PeakColumn& column : kPeakColumns) {
    if (column.wanted(profile, request)) columns.push_back(&column);
  }
  std::string table = "distance_m\tplace";
  for (const PeakColumn* column : columns) AddTsvCell(table, std::string(column->name));
  table += "\tnote\n";
  // Station A's time of the peak is what the lead times count from.
  const bool leadKnown = profile.stationATime.has_value();
  for (const ProfileRow& row : profile.rows) {
    table += Number(row.at.distance);
    AddTsvCell(table, TsvCell(row.at.name));
    for (const PeakColumn* column : columns) {
      const bool known = row.peak.computed && (column->value != &ProfilePeak::leadTime || leadKnown);
      AddTsvCell(table, known ? Number(row.peak.*(column->value)) : std::string());
    }
    AddTsvCell(table, TsvCell(row.peak.note));
    table += '\n';
  }
  return table;
}

}  // namespace vardel::run
