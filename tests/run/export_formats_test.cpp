// Each export file read back as its runout model's documentation describes
// it: the volume it carries is the model's, its rows as the format wants.
#include "run/export_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event_model.h"
#include "run/export_check.h"
#include "run/run_failure.h"

namespace vardel::run {
namespace {

struct Series {
  std::vector<double> time, discharge;  // s, m³/s
};

// The volume of a hydrograph whose points are joined by straight lines.
double Volume(const Series& series) {
  double volume = 0;
  for (std::size_t i = 1; i < series.time.size(); ++i) {
    volume +=
        (series.time[i] - series.time[i - 1]) * (series.discharge[i] + series.discharge[i - 1]) / 2;
  }
  return volume;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> Numbers(const std::string& line, char separator) {
  std::vector<double> numbers;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) {
    if (!field.empty()) numbers.push_back(std::stod(field));
  }
  return numbers;
}

// csv: a header, then time_s, height_m, velocity_m_s, unit_discharge_m2_s,
// discharge_m3_s, cumulative_volume_m3 in increasing time.
Series ReadCsv(const std::string& text, double width) {
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ("time_s,height_m,velocity_m_s,unit_discharge_m2_s,discharge_m3_s,cumulative_volume_m3",
            lines.front());
  Series series;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<double> row = Numbers(lines[i], ',');
    EXPECT_EQ(6u, row.size());
    if (!series.time.empty()) {
      EXPECT_GT(row[0], series.time.back());
    }
    EXPECT_NEAR(row[3], row[1] * row[2], 1e-9 * (1 + row[3]));
    EXPECT_NEAR(row[4], width * row[3], 1e-9 * (1 + row[4]));
    series.time.push_back(row[0]);
    series.discharge.push_back(row[4]);
  }
  return series;
}

// INFLOW.DAT: IHOURDAILY (0: hours) and the plotted element, the inflow
// element's line, then "H hours discharge" from "H 0 0".
Series ReadFlo2d(const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ("0 1234", lines[0]);
  EXPECT_EQ("F 0 1234", lines[1]);
  EXPECT_EQ("H 0 0", lines[2]);
  Series series;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ("H ", lines[i].substr(0, 2));
    const std::vector<double> row = Numbers(lines[i].substr(2), ' ');
    series.time.push_back(row[0] * 3600);
    series.discharge.push_back(row[1]);
  }
  return series;
}

// A flow hydrograph block: its interval, the count of ordinates, then the
// ordinates in fields of 8 characters, 10 to a line.
Series ReadHecRas(const std::string& text, double step) {
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ(0u, lines[0].find("Boundary Location=Torrent         ,Fan             ,3200    ,"));
  EXPECT_EQ("Interval=" + std::string(HecRasInterval(step)), lines[1]);
  EXPECT_EQ(0u, lines[2].find("Flow Hydrograph= "));
  const std::size_t count = std::stoul(lines[2].substr(17));
  Series series;
  for (std::size_t i = 3; series.discharge.size() < count; ++i) {
    EXPECT_EQ(0u, lines[i].size() % 8) << lines[i];
    EXPECT_LE(lines[i].size(), 80u);
    for (std::size_t at = 0; at < lines[i].size(); at += 8) {
      series.time.push_back(static_cast<double>(series.discharge.size()) * step);
      series.discharge.push_back(std::stod(lines[i].substr(at, 8)));
    }
  }
  EXPECT_EQ(count, series.discharge.size());
  return series;
}

// timestep,discharge at uniform steps.
Series ReadDebrisFrame(const std::string& text, double step) {
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ("timestep,discharge", lines.front());
  Series series;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<double> row = Numbers(lines[i], ',');
    EXPECT_DOUBLE_EQ(static_cast<double>(i - 1) * step, row[0]);
    series.time.push_back(row[0]);
    series.discharge.push_back(row[1]);
  }
  return series;
}

// A header line, then T Q V separated by tabs.
Series ReadRavaflow(const std::string& text) {
  const std::vector<std::string> lines = LinesOf(text);
  EXPECT_EQ("T\tQ\tV", lines.front());
  Series series;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<double> row = Numbers(lines[i], '\t');
    EXPECT_EQ(3u, row.size());
    series.time.push_back(row[0]);
    series.discharge.push_back(row[1]);
  }
  return series;
}

TEST(ExportFormatsTest, EachFormatCarriesTheModelsVolume) {
  const ModelState model = OwnParameterModel({0.2f, 0.5819f, 8.74f, 18.26f});
  const double H = model.H.value();
  constexpr double kWidth = 10;
  const double expected = kWidth * H * H / (2 * static_cast<double>(model.S.value())) * 0.995;
  for (const float distance : {1720.0f, 3200.0f}) {
    for (const double step : {1.0, 5.0, 60.0}) {
      ExportEntry entry;
      entry.place = {HydrographPlace::Kind::kDistance, distance};
      entry.width = kWidth;
      entry.step = step;
      entry.gridElement = 1234;
      entry.river = "Torrent";
      entry.reach = "Fan";
      entry.station = "3200";
      const ExportedHydrograph h = ExportAt(model, entry.place, step, entry.until);
      const auto text = [&](ExportFormat format) {
        entry.format = format;
        return ExportText(entry, h, model, std::nullopt);
      };
      const Series read[] = {ReadCsv(text(ExportFormat::kCsv), kWidth),
                             ReadFlo2d(text(ExportFormat::kFlo2dInflow)),
                             ReadHecRas(text(ExportFormat::kHecRasFlow), step),
                             ReadDebrisFrame(text(ExportFormat::kDebrisFrameCsv), step),
                             ReadRavaflow(text(ExportFormat::kRavaflow))};
      for (std::size_t i = 0; i < std::size(read); ++i) {
        SCOPED_TRACE(testing::Message() << distance << " m, " << step << " s, format " << i);
        EXPECT_NEAR(expected, Volume(read[i]), 0.005 * expected);
        EXPECT_EQ(0, read[i].discharge.front());
        EXPECT_EQ(0, read[i].discharge.back());
        // The peak's step holds no more than the peak.
        const double peak = kWidth * h.peakUnitDischarge;
        for (const double q : read[i].discharge) EXPECT_LE(q, peak * (1 + 1e-6));
      }
    }
  }
}

TEST(ExportFormatsTest, FlowWithConcentrationGivesTheWaterDischarge) {
  const ModelState model = OwnParameterModel({0.2f, 0.5819f, 8.74f, 18.26f});
  ExportEntry entry;
  entry.place = {HydrographPlace::Kind::kDistance, 1720};
  entry.format = ExportFormat::kFlo2dInflow;
  entry.width = 10;
  entry.step = 60;
  entry.gridElement = 7;
  entry.channelElement = true;
  entry.cv = 0.4;
  const ExportedHydrograph h = ExportAt(model, entry.place, entry.step, entry.until);
  const std::vector<std::string> lines = LinesOf(ExportText(entry, h, model, std::nullopt));
  EXPECT_EQ("C 0 7", lines[1]);
  EXPECT_EQ("H 0 0 0.4", lines[2]);
  const std::vector<double> row = Numbers(lines[3].substr(2), ' ');
  EXPECT_NEAR(10 * h.unitDischarge[0] * 0.6, row[1], 1e-5 * row[1]);
  EXPECT_EQ(0.4, row[2]);
}

TEST(ExportFormatsTest, CsvClockTimesAreTheOriginPlusTheSeconds) {
  const ModelState model = OwnParameterModel({0.2f, 0.5819f, 8.74f, 18.26f});
  ExportEntry entry;
  entry.place = {HydrographPlace::Kind::kDistance, 1720};
  entry.width = 10;
  entry.step = 60;
  const ExportedHydrograph h = ExportAt(model, entry.place, entry.step, entry.until);
  const TimeOrigin origin{ClockOf(2025, 8, 14, 16, 0, 0, 0, 120), TimeOrigin::At::kInception};
  const std::vector<std::string> lines = LinesOf(ExportText(entry, h, model, origin));
  EXPECT_EQ(0u, lines[0].find("time_s,clock_time,height_m,"));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t comma = lines[i].find(',');
    const double seconds = std::stod(lines[i].substr(0, comma));
    EXPECT_EQ(ClockText(ClockAfter(origin.clock, seconds)),
              lines[i].substr(comma + 1, lines[i].find(',', comma + 1) - comma - 1));
  }
}

TEST(ExportFormatsTest, VelocityIsCheckedAgainstTheEmpiricalRelation) {
  ModelState model = OwnParameterModel({0.2f, 0.5819f, 8.74f, 18.26f});
  ExportEntry entry;
  entry.width = 10;
  ExportedHydrograph h;
  h.peakHeight = 2;
  h.peakUnitDischarge = 8;  // 4 m/s
  const VelocityCheck check = CheckVelocity(entry, h, model);
  EXPECT_DOUBLE_EQ(80, check.peakDischarge);
  EXPECT_DOUBLE_EQ(4, check.modelVelocity);
  EXPECT_NEAR(2.1 * std::pow(80.0, 0.33) * std::pow(0.2, 0.33), check.empiricalVelocity, 1e-7);
  EXPECT_NEAR(4 / check.empiricalVelocity, check.ratio, 1e-12);
}

TEST(ExportFormatsTest, NumbersFitTheirFields) {
  EXPECT_EQ("12.3457", FixedText(12.345678, 6));
  EXPECT_EQ("0.000123457", FixedText(0.0001234567, 6));
  EXPECT_EQ("1200", FixedText(1200, 6));
  EXPECT_EQ("0", FixedText(0, 6));
  EXPECT_EQ("5SEC", HecRasInterval(5));
  EXPECT_EQ("1HOUR", HecRasInterval(3600));
  EXPECT_TRUE(HecRasInterval(7).empty());
  // A large discharge loses decimals, never its neighbour's field.
  const ModelState model = OwnParameterModel({0.2f, 0.5819f, 8.74f, 18.26f});
  ExportEntry entry;
  entry.place = {HydrographPlace::Kind::kDistance, 1720};
  entry.format = ExportFormat::kHecRasFlow;
  entry.step = 60;
  entry.river = entry.reach = entry.station = "x";
  const ExportedHydrograph h = ExportAt(model, entry.place, entry.step, entry.until);
  for (const double width : {1e3, 1e6}) {
    entry.width = width;
    const std::vector<std::string> lines = LinesOf(ExportText(entry, h, model, std::nullopt));
    EXPECT_EQ(80u, lines[3].size()) << width;
  }
  entry.width = 1e9;
  EXPECT_THROW(ExportText(entry, h, model, std::nullopt), RunFailure);
}

}  // namespace
}  // namespace vardel::run
