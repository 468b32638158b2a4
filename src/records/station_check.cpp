#include "records/station_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "errors/error_codes.h"
#include "records/recorded_series.h"
#include "records/station_items.h"
#include "textio/ascii.h"
#include "textio/file_reading.h"
#include "textio/number_text.h"
#include "textio/visible_text.h"

namespace vardel {
namespace {

// Far beyond any station file: what vardel reads ends within 100 pairs.
constexpr std::size_t kLargestFile = std::size_t{16} << 20;
// The bytes of an item that a trap quotes.
constexpr std::size_t kLongestShown = 40;
// Lines named for one kind of trap; the others are counted.
constexpr std::size_t kLinesNamed = 5;

std::string Shown(std::string_view item) {
  const std::string text = TextStart(item, kLongestShown);
  std::string shown;
  for (char ch : text) {
    if (ch == '\n') {
      shown += "<LF>";
    } else if (ch == '\t') {
      shown += "<TAB>";
    } else {
      shown += ch;
    }
  }
  std::string quoted = "\"" + VisibleText(shown) + "\"";
  if (item.size() > kLongestShown) quoted += " (" + std::to_string(item.size()) + " bytes)";
  return quoted;
}

std::string Number(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "?";
}

std::string ErrorName(int code) {
  return "error " + std::to_string(code) + " (" + std::string(ErrorText(code)) + ")";
}

// What kind of trap an item is, if any.
enum class ItemTrap { kNone, kText, kTab, kSeparator, kEmpty, kLineFeed };

ItemTrap Classify(const Item& item) {
  if (item.text.empty()) return ItemTrap::kEmpty;
  if (item.text.find('\n') != std::string::npos) return ItemTrap::kLineFeed;
  if (item.text.find('\t') != std::string::npos) return ItemTrap::kTab;
  const NumberText number = ScanNumber(item.text);
  if (number.kind == NumberText::Kind::kNone) return ItemTrap::kText;
  if (number.end == item.text.size()) return ItemTrap::kNone;
  const char next = item.text[number.end];
  if (number.end + 1 == item.text.size() && IsTypeMark(next)) return ItemTrap::kNone;
  if (next == ';' || next == '|' || next == ':') return ItemTrap::kSeparator;
  return ItemTrap::kText;
}

std::string ItemTrapText(ItemTrap trap, const Item& item) {
  const std::string read = item.value ? Number(*item.value) : "nothing";
  switch (trap) {
    case ItemTrap::kText:
      return Shown(item.text) + " is text where a number belongs: vardel reads it as " + read;
    case ItemTrap::kTab:
      return "a tab is no separator to vardel: it reads " + Shown(item.text) + " as " + read;
    case ItemTrap::kSeparator:
      return Shown(item.text) + ": vardel knows no separator '" +
             std::string(1, item.text[ScanNumber(item.text).end]) + "' and reads it as " + read;
    case ItemTrap::kEmpty:
      return "an empty number (an empty line, or two commas in a row): vardel reads 0 there, "
             "and the pairs after it are out of step";
    case ItemTrap::kLineFeed:
      return "lines end in a line feed alone: vardel runs each into the next and reads " +
             Shown(item.text) + " as " + read + " (CR LF ends a line)";
    case ItemTrap::kNone:
      break;
  }
  return {};
}

enum TrapKind {
  kItemKind = 0,  // one for each ItemTrap
  kTooMany = 16,
  kReadError,
  kNoPairs,
  kNotAtPeak,
  kNotPositive,
  kBackwards,
  kNoEnd,
  kMoreKind,  // one for each further check
};

// Adds the traps of one kind: the first lines named, the rest counted.
class TrapList {
 public:
  void Add(std::uint32_t line, int kind, const std::string& what) {
    const auto counted = static_cast<std::size_t>(std::count(kinds_.begin(), kinds_.end(), kind));
    kinds_.push_back(kind);
    if (counted < kLinesNamed) {
      // The reader stops at its error, and the further checks are of the data.
      traps_.push_back({line, what, kind != kReadError && kind < kMoreKind, kind == kNotAtPeak});
      named_.push_back(kind);
    }
  }
  std::vector<Trap> Take() {
    // Each kind with more lines than it names says how many more.
    std::vector<Trap> traps;
    for (std::size_t i = 0; i < traps_.size(); ++i) {
      traps.push_back(traps_[i]);
      const int kind = named_[i];
      const bool lastNamed = std::find(named_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       named_.end(), kind) == named_.end();
      const auto all = static_cast<std::size_t>(std::count(kinds_.begin(), kinds_.end(), kind));
      if (lastNamed && all > kLinesNamed) {
        traps.push_back({0, "and " + std::to_string(all - kLinesNamed) + " more like it",
                         traps_[i].misread, traps_[i].beforePeak});
      }
    }
    return traps;
  }

 private:
  std::vector<Trap> traps_;
  std::vector<int> named_;
  std::vector<int> kinds_;
};

// The traps of the pairs vardel read, at the lines of their items.
void PairTraps(const VardelReading& reading, const std::vector<Item>& items,
               const LineStarts& lines, TrapList& traps) {
  const std::size_t count = reading.time.size();
  auto lineOfPair = [&](std::size_t pair) {
    return 2 * pair < items.size() ? lines.Of(items[2 * pair].begin) : 0;
  };
  if (count == 0 && reading.error == 0) {
    traps.Add(0, kNoPairs, "vardel reads no pair: the calibration has nothing to fit");
    return;
  }
  if (count == 0) return;
  const auto highest = static_cast<std::size_t>(
      std::max_element(reading.height.begin(), reading.height.end()) - reading.height.begin());
  if (reading.height[highest] > reading.height.front()) {
    traps.Add(lineOfPair(0), kNotAtPeak,
              "the record does not start at its peak (" + Number(reading.height[highest]) +
                  " m, line " + std::to_string(lineOfPair(highest)) +
                  "): vardel fits the rising limb too; start the file at the peak");
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (reading.height[k] <= 0) {
      traps.Add(lineOfPair(k), kNotPositive,
                "a height of " + Number(reading.height[k]) +
                    " m: vardel's calibration takes the logarithm of every height "
                    "(Illegal function call)");
    }
    if (k > 0 && reading.time[k] <= reading.time[k - 1]) {
      traps.Add(lineOfPair(k), kBackwards,
                "the time " + Number(reading.time[k]) +
                    (reading.time[k] == reading.time[k - 1] ? " repeats " : " goes back from ") +
                    Number(reading.time[k - 1]) + " (line " + std::to_string(lineOfPair(k - 1)) +
                    ")");
    }
  }
}

// Data that runs on from clean pairs into text, with no 0,0 between.
void RunOnTrap(const VardelReading& reading, const std::vector<Item>& items,
               const LineStarts& lines, TrapList& traps) {
  const std::size_t count = reading.time.size();
  if (reading.error != 0 || count == 0) return;
  const bool endsWithZeroPair = 2 * count + 1 < items.size() && items[2 * count].value == 0.0f &&
                                items[2 * count + 1].value == 0.0f;
  if (endsWithZeroPair) return;
  // Words, not a shifted pair or a lone line feed, are what runs on.
  auto clean = [&](std::size_t pair) {
    return Classify(items[2 * pair]) != ItemTrap::kText &&
           Classify(items[2 * pair + 1]) != ItemTrap::kText;
  };
  std::size_t lastClean = count;
  for (std::size_t k = count; k-- > 0;) {
    if (clean(k)) {
      lastClean = k;
      break;
    }
  }
  if (lastClean == count || lastClean + 1 == count) return;
  traps.Add(lines.Of(items[2 * (lastClean + 1)].begin), kNoEnd,
            "no 0,0 ends the data before this line: vardel reads what follows as " +
                std::to_string(count - lastClean - 1) +
                (count - lastClean - 1 == 1 ? " more pair" : " more pairs") +
                "; end the data with a line 0,0");
}

}  // namespace

std::vector<Trap> FindTraps(std::string_view bytes, const VardelReading& reading,
                            std::span<const PairCheck> more) {
  TrapList traps;
  if (reading.atOpen) {
    traps.Add(0, kReadError, "vardel cannot open it: " + ErrorName(reading.error));
    return traps.Take();
  }
  const std::string_view data =
      bytes.substr(0, std::min(bytes.size(), bytes.find(ascii::kEndOfData)));
  const std::vector<Item> items = LocateItems(data, 2 * std::size_t{RecordedSeries::kCapacity} + 4);
  const LineStarts lines(data);
  // The items vardel reads: its pairs, then the 0,0 or the item it stops at.
  const std::size_t read = std::min(items.size(), 2 * reading.time.size() + 2);
  for (std::size_t i = 0; i < read; ++i) {
    const ItemTrap trap = Classify(items[i]);
    // An empty item at the very end is the end of the data: vardel drops it.
    const bool trailing =
        trap == ItemTrap::kEmpty && i + 1 == items.size() && i >= 2 * reading.time.size();
    if (trap != ItemTrap::kNone && !trailing) {
      traps.Add(lines.Of(items[i].begin), kItemKind + static_cast<int>(trap),
                ItemTrapText(trap, items[i]));
    }
  }
  if (reading.error == kSubscriptOutOfRange) {
    const std::size_t next = 2 * std::size_t{RecordedSeries::kCapacity};
    const std::uint32_t line =
        next < items.size() ? lines.Of(items[next].begin) : lines.Of(data.size());
    traps.Add(line, kTooMany,
              "more than 100 pairs, or 100 followed by more (a 0,0, an empty line): vardel ends "
              "the run with " +
                  ErrorName(reading.error) + "; a file of 100 pairs ends right after them");
  } else if (reading.error != 0) {
    const auto failed =
        std::find_if(items.begin(), items.end(), [](const Item& item) { return item.error != 0; });
    const std::uint32_t line = failed != items.end() ? lines.Of(failed->begin) : 0;
    const std::string text = failed != items.end() ? Shown(failed->text) + ": " : "";
    traps.Add(line, kReadError, text + "vardel ends the run with " + ErrorName(reading.error));
  }
  PairTraps(reading, items, lines, traps);
  const LineOfPair lineOfPair = [&](std::size_t pair) -> std::uint32_t {
    return 2 * pair < items.size() ? lines.Of(items[2 * pair].begin) : 0;
  };
  for (std::size_t i = 0; i < more.size() && !reading.time.empty(); ++i) {
    if (const std::optional<PairTrap> found = more[i](reading, lineOfPair)) {
      traps.Add(lineOfPair(found->pair), kMoreKind + static_cast<int>(i), found->what);
    }
  }
  RunOnTrap(reading, items, lines, traps);
  return traps.Take();
}

StationCheck CheckStationFile(const std::string& name, std::span<const PairCheck> more) {
  auto fail = [&](const std::string& why) -> StationCheck {
    throw UnreadableStationFile(VisibleText(name) + ": " + why);
  };
  struct stat info {};
  if (stat(name.c_str(), &info) != 0)
    return fail(std::string("cannot read: ") + std::strerror(errno));
  StationCheck check;
  if (!S_ISREG(info.st_mode)) {
    check.traps.push_back({0,
                           S_ISDIR(info.st_mode)
                               ? "a directory, not a station file"
                               : "not a regular file: vardel reads station A's file again on "
                                 "every pass of the calibration",
                           false});
    return check;
  }
  if (static_cast<std::size_t>(info.st_size) > kLargestFile) {
    check.traps.push_back(
        {0, "larger than 16 MiB: no station file (vardel reads at most 100 pairs)", false});
    return check;
  }
  // A file that grew past the size since it was looked at is checked as far
  // as it was read.
  WholeFile file = ReadWholeFile(name, kLargestFile);
  if (file.outcome == WholeFile::Outcome::kFailed) {
    return fail(std::string("cannot read: ") + std::strerror(file.error));
  }
  const std::string bytes = std::move(file.bytes);
  const VardelReading reading = ReadAsVardel(name);
  check.traps = FindTraps(bytes, reading, more);
  if (check.traps.empty()) {
    const std::size_t last = reading.time.size() - 1;
    check.summary = "vardel reads " + std::to_string(reading.time.size()) +
                    (reading.time.size() == 1 ? " pair" : " pairs") + ", from " +
                    Number(reading.time.front()) + "," + Number(reading.height.front()) + " to " +
                    Number(reading.time[last]) + "," + Number(reading.height[last]);
  }
  return check;
}

}  // namespace vardel
