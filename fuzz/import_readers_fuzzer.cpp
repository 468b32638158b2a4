// vardel-import's readers on arbitrary bytes: the logger reader (CSV and
// TOA5) under the options the first byte chooses, the way from a record that
// reads to its station file, and --check's trap analysis of the same bytes
// as a station file beside vardel's own reading of it.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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
  return 0;
}
