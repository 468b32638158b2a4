#include "run/export_formats.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "run/event_clock.h"
#include "run/run_failure.h"
#include "textio/shortest_decimal.h"

namespace vardel::run {
namespace {

// A row of a file: the discharge of the whole width in its step (0 for the
// rows before the first step and after the last).
struct ExportRow {
  double fileTime;   // s from the file's first row
  double modelTime;  // s from the theoretical inception: the middle of its step
  double unitDischarge;
  double cumulativeVolume;  // per metre of width, by the end of its step
};

std::vector<ExportRow> RowsOf(const ExportedHydrograph& h) {
  const std::size_t steps = h.unitDischarge.size();
  std::vector<ExportRow> rows;
  rows.reserve(steps + 2);
  for (std::size_t j = 0; j <= steps + 1; ++j) {
    const double middle = h.firstStart + (static_cast<double>(j) - 0.5) * h.step;
    const bool inside = j >= 1 && j <= steps;
    rows.push_back({static_cast<double>(j) * h.step, middle, inside ? h.unitDischarge[j - 1] : 0,
                    j == 0 ? 0 : h.cumulativeVolume[std::min(j, steps) - 1]});
  }
  return rows;
}

std::string CsvText(const ExportEntry& entry, const ExportedHydrograph& h, const ModelState& m,
                    const std::optional<TimeOrigin>& origin) {
  std::string text = origin ? "time_s,clock_time," : "time_s,";
  text += "height_m,velocity_m_s,unit_discharge_m2_s,discharge_m3_s,cumulative_volume_m3\n";
  for (const ExportRow& row : RowsOf(h)) {
    const FlowOfDischarge flow = FlowCarrying(m, row.unitDischarge);
    text += ShortestDouble(row.modelTime) + ",";
    if (origin) text += ClockText(ClockOfModelTime(*origin, m, row.modelTime)) + ",";
    text += ShortestDouble(flow.height) + "," + ShortestDouble(flow.velocity) + "," +
            ShortestDouble(row.unitDischarge) + "," +
            ShortestDouble(entry.width * row.unitDischarge) + "," +
            ShortestDouble(entry.width * row.cumulativeVolume) + "\n";
  }
  return text;
}

std::string Flo2dText(const ExportEntry& entry, const ExportedHydrograph& h) {
  const std::string element = std::to_string(entry.gridElement);
  // Hours (IHOURDAILY 0), the element plotted, then the inflow element.
  std::string text =
      "0 " + element + "\n" + (entry.channelElement ? "C" : "F") + " 0 " + element + "\n";
  for (const ExportRow& row : RowsOf(h)) {
    const double discharge = entry.width * row.unitDischarge;
    text += "H " + FixedText(row.fileTime / 3600, 9) + " ";
    if (entry.cv > 0) {
      // With a concentration the inflow is the water's, which the model bulks.
      text += FixedText(discharge * (1 - entry.cv), 7) + " " + FixedText(entry.cv, 4);
    } else {
      text += FixedText(discharge, 7);
    }
    text += "\n";
  }
  return text;
}

// A value in a field of 8 characters, right-justified, with as many
// decimals as fit.
std::string HecRasField(double value) {
  for (int decimals = 4; decimals >= 0; --decimals) {
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%8.*f", decimals, value);
    if (length == 8) return std::string(buffer.data(), 8);
  }
  throw RunFailure("a discharge of " + ShortestDouble(value) +
                   " m3/s does not fit the 8 characters of a HEC-RAS field");
}

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string HecRasText(const ExportEntry& entry, const ExportedHydrograph& h) {
  const std::vector<ExportRow> rows = RowsOf(h);
  std::string text = "Boundary Location=" + Padded(entry.river, 16) + "," +
                     Padded(entry.reach, 16) + "," + Padded(entry.station, 8) + ",        ," +
                     std::string(16, ' ') + "," + std::string(16, ' ') + "," +
                     std::string(16, ' ') + "," + std::string(16, ' ') + "\n";
  text += "Interval=" + std::string(HecRasInterval(h.step)) + "\n";
  text += "Flow Hydrograph= " + std::to_string(rows.size()) + " \n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += HecRasField(entry.width * rows[i].unitDischarge);
    if (i % 10 == 9 || i + 1 == rows.size()) text += "\n";
  }
  return text + "DSS Path=\nUse DSS=False\n";
}

std::string DebrisFrameText(const ExportEntry& entry, const ExportedHydrograph& h) {
  std::string text = "timestep,discharge\n";
  for (const ExportRow& row : RowsOf(h)) {
    text +=
        ShortestDouble(row.fileTime) + "," + ShortestDouble(entry.width * row.unitDischarge) + "\n";
  }
  return text;
}

std::string RavaflowText(const ExportEntry& entry, const ExportedHydrograph& h,
                         const ModelState& m) {
  std::string text = "T\tQ\tV\n";
  for (const ExportRow& row : RowsOf(h)) {
    const FlowOfDischarge flow = FlowCarrying(m, row.unitDischarge);
    text += ShortestDouble(row.fileTime) + "\t" + ShortestDouble(entry.width * row.unitDischarge) +
            "\t" + ShortestDouble(flow.velocity) + "\n";
  }
  return text;
}

}  // namespace

std::string HydrographCsv(const EventHydrograph& hydrograph, const ModelState& model,
                          const std::optional<TimeOrigin>& origin) {
  std::string text = origin ? "time_s,clock_time," : "time_s,";
  text += "height_m,velocity_m_s,unit_discharge_m2_s\n";
  const double K = model.K.value();
  const double uH = model.uH.value();
  const double H = model.H.value();
  // The generator's points run from the latest time back to the peak.
  for (std::size_t i = hydrograph.time.size(); i-- > 0;) {
    const float time = hydrograph.time[i];
    const float height = hydrograph.height[i];
    const double velocity = height > 0 ? uH * std::pow(height / H, K) : 0;
    text += ShortestDecimal(time) + ",";
    if (origin) text += ClockText(ClockOfModelTime(*origin, model, time)) + ",";
    text += ShortestDecimal(height) + "," + ShortestDouble(velocity) + "," +
            ShortestDouble(velocity * height) + "\n";
  }
  return text;
}

std::string_view ExportFormatName(ExportFormat format) {
  switch (format) {
    case ExportFormat::kCsv:
      return "csv";
    case ExportFormat::kFlo2dInflow:
      return "flo2d-inflow";
    case ExportFormat::kHecRasFlow:
      return "hecras-u";
    case ExportFormat::kDebrisFrameCsv:
      return "debrisframe-csv";
    case ExportFormat::kRavaflow:
      return "ravaflow";
  }
  return "";
}

std::string_view HecRasInterval(double seconds) {
  static constexpr std::pair<double, std::string_view> kIntervals[] = {
      {1, "1SEC"},      {2, "2SEC"},      {3, "3SEC"},       {4, "4SEC"},      {5, "5SEC"},
      {6, "6SEC"},      {10, "10SEC"},    {15, "15SEC"},     {20, "20SEC"},    {30, "30SEC"},
      {60, "1MIN"},     {120, "2MIN"},    {180, "3MIN"},     {240, "4MIN"},    {300, "5MIN"},
      {360, "6MIN"},    {600, "10MIN"},   {720, "12MIN"},    {900, "15MIN"},   {1200, "20MIN"},
      {1800, "30MIN"},  {3600, "1HOUR"},  {7200, "2HOUR"},   {10800, "3HOUR"}, {14400, "4HOUR"},
      {21600, "6HOUR"}, {28800, "8HOUR"}, {43200, "12HOUR"}, {86400, "1DAY"}};
  for (const auto& [length, name] : kIntervals) {
    if (length == seconds) return name;
  }
  return {};
}

std::string FixedText(double value, int significant) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
  const int decimals = std::max(0, significant - 1 - magnitude);
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text(buffer.data());
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

std::string ExportText(const ExportEntry& entry, const ExportedHydrograph& hydrograph,
                       const ModelState& model, const std::optional<TimeOrigin>& origin) {
  switch (entry.format) {
    case ExportFormat::kCsv:
      return CsvText(entry, hydrograph, model, origin);
    case ExportFormat::kFlo2dInflow:
      return Flo2dText(entry, hydrograph);
    case ExportFormat::kHecRasFlow:
      return HecRasText(entry, hydrograph);
    case ExportFormat::kDebrisFrameCsv:
      return DebrisFrameText(entry, hydrograph);
    case ExportFormat::kRavaflow:
      return RavaflowText(entry, hydrograph, model);
  }
  return {};
}

}  // namespace vardel::run
