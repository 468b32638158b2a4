// vardel-import's readers on arbitrary bytes: the logger reader (CSV and
// TOA5) under the options the first byte chooses, the way from a record that
// reads to its station file, and --check's trap analysis of the same bytes
// as a station file beside vardel's own reading of it. The same bytes, as
// draws, also write a logger file of their own (drawn_logger.h), whose times
// and stages the reader must give back, and whose station file over a bed
// is the one of its stages lowered by the bed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "drawn_logger.h"
#include "fuzz_check.h"
#include "import/import_error.h"
#include "import/limb_traps.h"
#include "import/logger_reader.h"
#include "import/station_event.h"
#include "import/station_file.h"
#include "records/station_check.h"

namespace vardel::fuzz {
namespace {

using namespace vardel::import;

// The file the station-file reader opens, in a directory removed at the end.
const std::string& StationPath() {
  static const std::string* const path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardel-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
    std::atexit(
        [] { std::filesystem::remove_all(std::filesystem::path(StationPath()).parent_path()); });
    return new std::string(pattern + "/station.dat");
  }();
  return *path;
}

ReadOptions OptionsOf(unsigned char choice) {
  ReadOptions options;
  options.decimalComma = (choice & 1) != 0;
  if (choice & 2) options.unit = HeightUnit::kCentimetre;
  if (choice & 4) options.utcOffset = 60;
  if (choice & 8) options.delimiter = options.decimalComma ? ';' : ',';
  if (choice & 16) options.heightColumn = "2";
  return options;
}

void CheckRecord(const LoggerRecord& record) {
  Check(record.size() > 0, "a record that reads has rows");
  Check(record.stage.size() == record.size() && record.line.size() == record.size(),
        "every row has its stage and its line");
  for (std::size_t i = 0; i < record.size(); ++i) {
    Check(std::isfinite(record.stage[i]), "every stage is finite");
    Check(i == 0 || (record.time[i] > record.time[i - 1] && record.line[i] > record.line[i - 1]),
          "rows come in increasing time and line");
  }
}

void CheckEvent(const LoggerRecord& record, unsigned char choice) {
  StationOptions station;
  station.bed = 0;
  if (choice & 32) station.cut = 0;
  const EventSettings settings{(choice & 64) ? 1.0 : 0.0, (choice & 128) ? 5u : 100u, 2};
  try {
    const StationEvent event = AnalyseStation(record, station, settings);
    Check(!event.pairTime.empty() && event.pairTime.front() == 0, "the file starts at the peak");
    Check(event.pairTime.size() <= settings.points, "no more pairs than the budget");
    for (std::size_t i = 1; i < event.pairTime.size(); ++i) {
      Check(event.pairTime[i] > event.pairTime[i - 1], "the pairs' times increase");
      Check(WrittenHeight(event.pairHeight[i], 2) > 0, "every written height is above 0");
    }
    Check(
        std::isfinite(event.decimation.largestDeviation) && event.decimation.largestDeviation >= 0,
        "the deviation is a distance");
    const std::string text = StationFileText(event.pairTime, event.pairHeight, 2);
    Check(text.ends_with("\r\n"), "the station file ends its last line");
  } catch (const ImportError&) {
  }
}

void CheckTraps(std::string_view bytes) {
  std::FILE* file = std::fopen(StationPath().c_str(), "wb");
  Check(file != nullptr, "the station file can be written");
  if (!bytes.empty())
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "written");
  std::fclose(file);
  const VardelReading reading = ReadAsVardel(StationPath());
  Check(reading.time.size() == reading.height.size() && reading.time.size() <= kStationPairs,
        "vardel reads at most 100 pairs");
  const std::vector<Trap> traps = FindTraps(bytes, reading, LimbChecks());
  if (traps.empty()) {
    Check(reading.error == 0 && !reading.time.empty(), "a clean file is one vardel reads whole");
  }
}

bool Near(double value, double expected) {
  return std::abs(value - expected) <= 1e-12 * std::max(1.0, std::abs(expected));
}

void CheckDrawnLogger(std::string_view bytes) {
  Draws draws(bytes);
  const DrawnLogger drawn = DrawLogger(draws);
  const double bed = (static_cast<double>(draws.Byte()) - 128) / 100;
  LoggerRecord record;
  try {
    LineSource lines("drawn.csv", drawn.text);
    record = ReadLoggerLines(lines, drawn.options);
  } catch (const ImportError& error) {
    Check(false, "a drawn logger file reads", std::string(error.what()) + "\n" + drawn.text);
  }
  Check(record.size() == drawn.time.size(), "a row for each line", drawn.text);
  for (std::size_t i = 0; i < record.size(); ++i) {
    Check(record.time[i] == drawn.time[i], "each time as written, at its offset", drawn.text);
    Check(Near(record.stage[i], drawn.stage[i]), "each stage as written, in its unit", drawn.text);
  }
  // The bed taken from every stage: the same event as of the stages lowered
  // by the bed, over a bed of 0.
  LoggerRecord lowered = record;
  for (double& stage : lowered.stage) stage -= bed;
  const auto analyse = [](const LoggerRecord& rows, double level) -> std::optional<StationEvent> {
    StationOptions station;
    station.bed = level;
    station.spikes.action = SpikeAction::kKeep;
    try {
      return AnalyseStation(rows, station, EventSettings{0, 100, 2});
    } catch (const ImportError&) {
      return std::nullopt;
    }
  };
  const std::optional<StationEvent> above = analyse(record, bed);
  const std::optional<StationEvent> same = analyse(lowered, 0);
  Check(above.has_value() == same.has_value(), "the bed is taken from every stage", drawn.text);
  if (!above) return;
  Check(above->pairTime == same->pairTime && above->pairHeight == same->pairHeight,
        "each pair's height is its stage above the bed", drawn.text);
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardel::import;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const unsigned char choice = size > 0 ? data[0] : 0;
  try {
    LineSource lines("fuzz.csv", bytes.substr(size > 0 ? 1 : 0));
    const LoggerRecord record = ReadLoggerLines(lines, vardel::fuzz::OptionsOf(choice));
    vardel::fuzz::CheckRecord(record);
    vardel::fuzz::CheckEvent(record, choice);
  } catch (const ImportError&) {
  }
  vardel::fuzz::CheckTraps(bytes);
  vardel::fuzz::CheckDrawnLogger(bytes);
  return 0;
}
