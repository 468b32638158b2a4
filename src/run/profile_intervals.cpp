#include "run/profile_intervals.h"

#include <optional>
#include <vector>

#include "run/level_text.h"
#include "run/tsv_cells.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

struct RowQuantity {
  const char* name;
  std::optional<uncertainty::MemberSummary> RowSummary::*summary;
};

constexpr RowQuantity kHeight{"peak_height_m", &RowSummary::hp};
constexpr RowQuantity kTime{"peak_time_s", &RowSummary::peakTime};
constexpr RowQuantity kLead{"lead_time_s", &RowSummary::leadTime};
constexpr RowQuantity kDischarge{"peak_discharge_m3_s", &RowSummary::discharge};
constexpr RowQuantity kPressure{"impact_pressure_kpa", &RowSummary::pressure};
constexpr RowQuantity kDuration{"duration_above_s", &RowSummary::durationAbove};

// The quantities of the profile that the members work out, in the table's order.
std::vector<RowQuantity> QuantitiesOf(const ProfileRequest& request, bool leadTimes) {
  std::vector<RowQuantity> quantities{kHeight, kTime};
  if (leadTimes) quantities.push_back(kLead);
  if (request.width) quantities.push_back(kDischarge);
  if (request.density) quantities.push_back(kPressure);
  if (request.thresholdHeight) quantities.push_back(kDuration);
  return quantities;
}

std::string Number(double value) { return ShortestDecimal(static_cast<float>(value)); }

std::string HeaderCells(const std::vector<double>& levels,
                        const std::vector<RowQuantity>& quantities) {
  std::string cells = "members";
  for (const RowQuantity& quantity : quantities) {
    const std::string name = quantity.name;
    AddTsvCell(cells, name + "_median");
    for (double level : levels) {
      AddTsvCell(cells, name + "_" + LevelText(level) + "_low");
      AddTsvCell(cells, name + "_" + LevelText(level) + "_high");
    }
  }
  return cells;
}

std::string RowCells(const RowSummary& row, std::size_t levels,
                     const std::vector<RowQuantity>& quantities) {
  std::string cells = std::to_string(row.members);
  for (const RowQuantity& quantity : quantities) {
    const std::optional<uncertainty::MemberSummary>& summary = row.*(quantity.summary);
    AddTsvCell(cells, summary ? Number(summary->median) : std::string());
    for (std::size_t i = 0; i < levels; ++i) {
      AddTsvCell(cells, summary ? Number(summary->intervals[i].low) : std::string());
      AddTsvCell(cells, summary ? Number(summary->intervals[i].high) : std::string());
    }
  }
  return cells;
}

// `line` (without its line end) with `cells` and a tab before its last cell.
void InsertBeforeLastCell(std::string& text, std::string_view line, const std::string& cells) {
  const std::size_t last = line.rfind('\t');
  text.append(line.substr(0, last + 1));
  text += cells;
  text += '\t';
  text.append(line.substr(last + 1));
  text += '\n';
}

}  // namespace

std::string ProfileTableWithIntervals(const std::string& table, const Event& event,
                                      const UncertaintySummary& summary, bool leadTimes) {
  const std::vector<double>& levels = event.uncertainty->levels;
  const std::vector<RowQuantity> quantities = QuantitiesOf(event.profile->request, leadTimes);
  std::string text;
  text.reserve(table.size() * 3);
  std::size_t start = 0;
  for (std::size_t row = 0; start < table.size(); ++row) {
    const std::size_t end = table.find('\n', start);
    const std::string_view line(table.data() + start, end - start);
    InsertBeforeLastCell(text, line,
                         row == 0
                             ? HeaderCells(levels, quantities)
                             : RowCells(summary.profile.at(row - 1), levels.size(), quantities));
    start = end + 1;
  }
  return text;
}

}  // namespace vardel::run
