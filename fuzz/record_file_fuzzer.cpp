// The file reader on arbitrary bytes: the numbers of a read channel until its
// data ends, compared with an independent reading of the items and their
// number forms, then the recorded-series reader on the same file, compared
// with the pairs those numbers form.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dialogue/record_reading.h"
#include "dialogue/run_io.h"
#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/error_state.h"
#include "errors/program_end.h"
#include "fuzz_check.h"
#include "records/recorded_series.h"
#include "reference_numbers.h"
#include "textio/channel_table.h"

namespace vardel::fuzz {
namespace {

constexpr int kChannel = 4;

// A console nobody answers: the fatal report only writes to it.
class SilentConsole final : public ConsoleBackend {
 public:
  void Bell() override {}
  InputEvent WaitForKey(const Screen&) override { return {InputEvent::Kind::kEndOfInput, {}}; }
};

// The file that holds the data, in a directory of its own removed at the end
// (the name is never destroyed, so that the exit handler can still use it).
const std::string& RecordPath() {
  static const std::string* const path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardel-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
    std::atexit(
        [] { std::filesystem::remove_all(std::filesystem::path(RecordPath()).parent_path()); });
    return new std::string(pattern + "/RECORD.TXT");
  }();
  return *path;
}

void WriteRecord(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(RecordPath().c_str(), "wb");
  Check(file != nullptr, "the record file can be written");
  if (size > 0) Check(std::fwrite(data, 1, size, file) == size, "the record file takes the data");
  std::fclose(file);
}

// What the numbers of the file give: the values read until an error or the
// end, and the error that stopped the reading (0 at the end of the data).
struct Numbers {
  std::vector<float> values;
  int error = 0;
};

Numbers ReadAllNumbers(std::size_t size) {
  ChannelTable channels(PrinterSettings{"/dev/null", false});
  channels.OpenChannel(RecordPath(), kChannel, OpenMode::kRead);
  Numbers numbers;
  try {
    while (!channels.AtEndOfFile(kChannel)) {
      numbers.values.push_back(channels.ReadNumber(kChannel));
      Check(std::isfinite(numbers.values.back()), "a number read is finite");
      Check(numbers.values.size() <= size, "every number read takes at least one byte");
    }
  } catch (const BasicError& error) {
    numbers.error = error.code;
    Check(
        error.code == kInputPastEndOfFile || error.code == kOverflow || error.code == kTypeMismatch,
        "reading numbers raises only 62, 6 and 13");
    if (error.code == kInputPastEndOfFile)
      Check(channels.AtEndOfFile(kChannel), "after error 62 the data has ended");
  }
  return numbers;
}

// The series the reader must give from those numbers, or none when the run
// must end with the fatal report (a bad number, or data beyond 100 pairs).
std::optional<std::vector<float>> ExpectedPairs(const Numbers& numbers) {
  std::vector<float> pairs;
  for (std::size_t i = 0;; i += 2) {
    const std::size_t left = numbers.values.size() - i;
    if (left < 2) {
      // The data ends here, or inside this pair.
      if (left == 0 && numbers.error == 0) return pairs;
      if (numbers.error != 0 && numbers.error != kInputPastEndOfFile) return std::nullopt;
      if (pairs.size() == 2 * RecordedSeries::kCapacity && (left > 0 || numbers.error != 0))
        return std::nullopt;
      return pairs;
    }
    if (pairs.size() == 2 * RecordedSeries::kCapacity) return std::nullopt;
    const float time = numbers.values[i];
    const float height = numbers.values[i + 1];
    if (time == 0.0f && height == 0.0f) return pairs;
    pairs.insert(pairs.end(), {time, height});
  }
}

// The same numbers and the same error, value for value (zero of either sign
// is zero).
void CheckAgainstReference(const Numbers& numbers, const std::uint8_t* data, std::size_t size) {
  const reference::FileNumbers expected =
      reference::ReadFileNumbers(std::string_view(reinterpret_cast<const char*>(data), size));
  Check(numbers.values.size() == expected.values.size(),
        "the file gives as many numbers as the rules read");
  for (std::size_t i = 0; i < numbers.values.size() && i < expected.values.size(); ++i) {
    Check(numbers.values[i] == expected.values[i], "each number has the value the rules give");
  }
  Check(numbers.error == expected.error, "the reading stops with the error the rules give");
}

void CheckSeriesReader(const Numbers& numbers) {
  SilentConsole backend;
  Console console(backend);
  ChannelTable channels(PrinterSettings{"/dev/null", false});
  ErrorState errors;
  RunIo io{console, channels, errors};
  RecordedSeries series;
  const std::optional<std::vector<float>> expected = ExpectedPairs(numbers);
  try {
    ReadRecordedSeries(io, RecordPath(), series);
  } catch (const ProgramExit& exit) {
    Check(!expected.has_value(), "the fatal report ends only a bad file or one of over 100 pairs");
    Check(exit.status == 0 && !channels.IsOpen(kChannel), "the fatal report closes the channel");
    return;
  }
  Check(expected.has_value(), "a bad file or one of over 100 pairs ends the run");
  Check(!channels.IsOpen(kChannel), "the reader closes its channel");
  Check(series.count >= 0 && series.count <= RecordedSeries::kCapacity, "at most 100 pairs");
  Check(2 * static_cast<std::size_t>(series.count) == expected->size(), "every pair is kept");
  for (int k = 1; k <= series.count; ++k) {
    const std::size_t i = 2 * static_cast<std::size_t>(k - 1);
    Check(
        series.time[k].value() == (*expected)[i] && series.height[k].value() == (*expected)[i + 1],
        "pair k is the k-th pair of the file");
  }
}

// The reader without the dialogue, as vardel-run reads a record: where the
// dialogue gives the fatal report, it says where the record went wrong.
void CheckWhereUnreadable(const Numbers& numbers, std::size_t size) {
  ChannelTable channels(PrinterSettings{"/dev/null", false});
  ErrorState errors;
  RecordedSeries series;
  const std::optional<std::vector<float>> expected = ExpectedPairs(numbers);
  try {
    ReadRecordedPairs(channels, errors, RecordPath(), series);
  } catch (const UnreadableRecord& unreadable) {
    Check(!expected.has_value(), "only a file the dialogue cannot read is unreadable");
    Check(unreadable.errorNumber != kInputPastEndOfFile, "the end of the data is no failure");
    Check(unreadable.pair >= 1 && unreadable.pair <= RecordedSeries::kCapacity + 1,
          "the pair is one of the file's");
    Check(unreadable.offset < size, "the number starts inside the file");
    Check(errors.CurrentErrorNumber() == unreadable.errorNumber, "the handler holds the error");
    return;
  }
  Check(expected.has_value() && 2 * static_cast<std::size_t>(series.count) == expected->size(),
        "a readable file gives the pairs the dialogue reads");
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vardel::fuzz::WriteRecord(data, size);
  const vardel::fuzz::Numbers numbers = vardel::fuzz::ReadAllNumbers(size);
  vardel::fuzz::CheckAgainstReference(numbers, data, size);
  vardel::fuzz::CheckSeriesReader(numbers);
  vardel::fuzz::CheckWhereUnreadable(numbers, size);
  return 0;
}
