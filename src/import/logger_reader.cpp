#include "import/logger_reader.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <variant>
#include <vector>

#include "import/clock_time.h"
#include "import/csv_fields.h"
#include "import/import_error.h"
#include "import/record_steps.h"
#include "textio/ascii.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The lines a delimiter is detected on: the header and the first data line.
constexpr std::size_t kDetectionLines = 2;
// TOA5: the file line, the names, the units, the kinds of processing.
constexpr std::size_t kToa5HeaderLines = 4;
// Columns named in a message that lists them.
constexpr std::size_t kColumnsListed = 12;
constexpr Nanoseconds kHour = Nanoseconds{3600} * kNanosecondsPerSecond;
constexpr std::string_view kSummerTimeWayOut =
    " (summer time?): a clock that keeps summer time needs the UTC offset in every time "
    "(2026-10-25T02:00:00+01:00), or cut the file before the change";
// The bytes of a field that a message quotes.
constexpr std::size_t kLongestQuoted = 40;

struct NumberedLine {
  std::uint32_t number = 0;
  std::string text;
};

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

bool IsToa5(std::string_view firstLine) {
  return firstLine.starts_with("\"TOA5\"") || firstLine.starts_with("TOA5,");
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool IsMissingMark(std::string_view text) {
  return text == "NAN" || text == "NaN" || text == "nan";
}

// A field in a message: its start, where it is long.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"" + VisibleText(TextStart(text, kLongestQuoted)) + "\"";
  if (text.size() > kLongestQuoted) quoted += " (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

class Reader {
 public:
  Reader(LineSource& lines, const ReadOptions& options) : lines_(lines), options_(options) {
    if (options.timeZone) {
      zone_ = ZoneRules::Open(*options.timeZone);
      if (!zone_) {
        throw ImportError(VisibleText(lines.name()) + ": --time-zone: no zone \"" +
                          VisibleText(*options.timeZone) + "\" in the system's time zone database");
      }
    }
  }

  LoggerRecord Read();

 private:
  [[noreturn]] void Fail(std::uint32_t line, const std::string& what) const {
    throw ImportError(VisibleText(lines_.name()) + ": line " + std::to_string(line) + ": " + what);
  }
  [[noreturn]] void FailAt(std::uint32_t line, std::size_t column, const std::string& what) const {
    throw ImportError(VisibleText(lines_.name()) + ": line " + std::to_string(line) + ", " +
                      ColumnLabel(column) + ": " + what);
  }

  bool NextLine(NumberedLine& line);
  void ReadLayout();
  void ReadToa5Header(NumberedLine first);
  void ReadCsvHeader(NumberedLine first);
  std::vector<Field> Split(const NumberedLine& line);
  std::size_t ResolveColumn(const std::string& choice, const char* option) const;
  void ChooseColumns();
  void ChooseUnit();
  std::string ColumnLabel(std::size_t column) const;
  std::string ColumnList() const;
  void ReadRow(std::uint32_t number, std::string_view text);
  Nanoseconds RowTime(std::uint32_t number, std::string_view text);
  void RefuseHourJumps() const;

  LineSource& lines_;
  const ReadOptions& options_;
  LoggerRecord record_;
  bool toa5_ = false;
  char delimiter_ = ',';
  std::vector<std::string> names_;  // none without a header
  std::vector<std::string> units_;  // TOA5's line of units
  std::size_t fieldCount_ = 0;
  std::uint32_t headerLine_ = 0;
  std::uint32_t layoutLine_ = 0;      // the line that gives the number of columns
  std::deque<NumberedLine> pending_;  // lines read ahead that hold data
  std::size_t timeColumn_ = 0;
  std::size_t heightColumn_ = 1;
  std::size_t lastNeeded_ = 1;
  std::optional<TimeField::Kind> timeKind_;
  LastDate lastDate_;
  bool offsetShown_ = false;
  std::optional<ZoneRules> zone_;
  std::vector<Field> fields_;
  std::deque<std::string> scratch_;
};

bool Reader::NextLine(NumberedLine& line) {
  std::string_view text;
  if (!lines_.Next(text)) return false;
  if (lines_.lineNumber() == 1 && text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  line = {lines_.lineNumber(), std::string(text)};
  return true;
}

std::vector<Field> Reader::Split(const NumberedLine& line) {
  std::vector<Field> fields;
  std::size_t openQuote = 0;
  if (!SplitFields(line.text, delimiter_, fields, scratch_, openQuote)) {
    Fail(line.number, "column " + std::to_string(openQuote) + ": a quotation mark left open");
  }
  return fields;
}

std::string Reader::ColumnLabel(std::size_t column) const {
  std::string label = "column " + std::to_string(column + 1);
  if (column < names_.size()) label += " (" + Quoted(names_[column]) + ")";
  return label;
}

std::string Reader::ColumnList() const {
  std::string list;
  for (std::size_t i = 0; i < names_.size() && i < kColumnsListed; ++i) {
    list += (i == 0 ? "" : ", ") + Quoted(names_[i]);
  }
  if (names_.size() > kColumnsListed) list += ", ...";
  return list;
}

void Reader::ReadToa5Header(NumberedLine first) {
  toa5_ = true;
  record_.format = "TOA5";
  delimiter_ = ',';
  std::vector<NumberedLine> header{std::move(first)};
  while (header.size() < kToa5HeaderLines) {
    NumberedLine line;
    if (!NextLine(line)) {
      Fail(lines_.lineNumber() + 1, "the TOA5 header ends before its line of " +
                                        std::string(header.size() == 1   ? "names"
                                                    : header.size() == 2 ? "units"
                                                                         : "processing"));
    }
    header.push_back(std::move(line));
  }
  for (const Field& field : Split(header[1])) names_.emplace_back(field.text);
  for (const Field& field : Split(header[2])) units_.emplace_back(field.text);
  headerLine_ = header[1].number;
  layoutLine_ = headerLine_;
  fieldCount_ = names_.size();
}

void Reader::ReadCsvHeader(NumberedLine first) {
  pending_.push_back(std::move(first));
  NumberedLine line;
  while (pending_.size() < kDetectionLines && NextLine(line)) {
    if (!IsBlankLine(line.text) && !IsComment(line.text)) pending_.push_back(std::move(line));
  }
  std::vector<std::string> sample;
  for (const NumberedLine& pending : pending_) sample.push_back(pending.text);
  const std::optional<char> delimiter =
      options_.delimiter ? options_.delimiter : DetectDelimiter(sample, options_.decimalComma);
  if (!delimiter) {
    Fail(pending_.front().number,
         "no delimiter between the columns (',', ';', tab or blanks): give --delimiter");
  }
  delimiter_ = *delimiter;
  record_.format = "CSV (" + DelimiterName(delimiter_) + ")";
  std::vector<Field> fields = Split(pending_.front());
  // A header is a line with a field that is neither a time nor a number.
  const bool header = std::any_of(fields.begin(), fields.end(), [&](const Field& field) {
    return !ReadTimeText(field.text, options_, nullptr) &&
           !ParseDecimal(field.text, options_.decimalComma);
  });
  fieldCount_ = fields.size();
  layoutLine_ = pending_.front().number;
  if (!header) return;
  for (const Field& field : fields) names_.emplace_back(field.text);
  headerLine_ = pending_.front().number;
  pending_.pop_front();
}

void Reader::ReadLayout() {
  NumberedLine first;
  bool any = false;
  while ((any = NextLine(first))) {
    if (!IsBlankLine(first.text) && !IsComment(first.text)) break;
  }
  if (!any) {
    throw ImportError(
        VisibleText(lines_.name()) + ": line " + std::to_string(lines_.lineNumber() + 1) +
        (lines_.lineNumber() == 0 ? ": the file is empty" : ": no header and no data"));
  }
  if (IsToa5(first.text)) {
    ReadToa5Header(std::move(first));
  } else {
    ReadCsvHeader(std::move(first));
  }
  if (fieldCount_ < 2) {
    Fail(headerLine_ != 0 ? headerLine_ : pending_.front().number,
         "one column only: a time column and a height column are needed");
  }
}

std::size_t Reader::ResolveColumn(const std::string& choice, const char* option) const {
  if (AllDigits(choice)) {
    const std::size_t number = choice.size() > 9 ? 0 : std::stoul(choice);
    if (number == 0 || number > fieldCount_) {
      Fail(headerLine_ != 0 ? headerLine_ : pending_.front().number,
           "no column " + choice + " (" + option + "): the file has " +
               std::to_string(fieldCount_) + " columns");
    }
    return number - 1;
  }
  const auto exact = std::find(names_.begin(), names_.end(), choice);
  if (exact != names_.end()) return static_cast<std::size_t>(exact - names_.begin());
  std::vector<std::size_t> alike;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (EqualsIgnoringCase(names_[i], choice)) alike.push_back(i);
  }
  if (alike.size() == 1) return alike.front();
  const std::uint32_t line = headerLine_ != 0 ? headerLine_ : pending_.front().number;
  if (names_.empty())
    Fail(line, "no header names the columns: give " + std::string(option) + " as a number");
  Fail(line, "no column " + Quoted(choice) + " (" + option + "); the columns are " + ColumnList());
}

void Reader::ChooseColumns() {
  if (options_.timeColumn) {
    timeColumn_ = ResolveColumn(*options_.timeColumn, "--time-column");
  } else if (toa5_) {
    const auto stamp = std::find(names_.begin(), names_.end(), "TIMESTAMP");
    timeColumn_ = stamp == names_.end() ? 0 : static_cast<std::size_t>(stamp - names_.begin());
  }
  if (options_.heightColumn) {
    heightColumn_ = ResolveColumn(*options_.heightColumn, "--height-column");
  } else {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < fieldCount_; ++i) {
      if (i == timeColumn_ || (toa5_ && i < names_.size() && names_[i] == "RECORD")) continue;
      candidates.push_back(i);
    }
    if (candidates.size() != 1) {
      Fail(headerLine_ != 0 ? headerLine_ : pending_.front().number,
           "which column holds the heights? " +
               (names_.empty() ? std::to_string(fieldCount_) + " columns"
                               : "the columns are " + ColumnList()) +
               ": give --height-column");
    }
    heightColumn_ = candidates.front();
  }
  if (heightColumn_ == timeColumn_) {
    Fail(headerLine_ != 0 ? headerLine_ : pending_.front().number,
         "the time and the heights cannot come from one column (" + ColumnLabel(timeColumn_) + ")");
  }
  lastNeeded_ = std::max(timeColumn_, heightColumn_);
  record_.timeColumn = ColumnLabel(timeColumn_);
  record_.heightColumn = ColumnLabel(heightColumn_);
}

void Reader::ChooseUnit() {
  std::optional<HeightUnit> fromHeader;
  std::string headerText;
  if (toa5_ && heightColumn_ < units_.size() && !units_[heightColumn_].empty()) {
    headerText = units_[heightColumn_];
    fromHeader = ParseHeightUnit(headerText);
    if (!fromHeader && !options_.unit) {
      Fail(headerLine_ + 1, ColumnLabel(heightColumn_) + ": the unit " + Quoted(headerText) +
                                " is no unit of height (mm, cm, m, ft): give --unit");
    }
  } else if (heightColumn_ < names_.size()) {
    fromHeader = UnitInColumnName(names_[heightColumn_]);
  }
  if (options_.unit) {
    record_.unit = *options_.unit;
    record_.unitSource = "--unit";
    if (fromHeader && *fromHeader != *options_.unit) {
      record_.unitSource += "; the header says " + std::string(UnitSymbol(*fromHeader));
    }
    return;
  }
  if (!fromHeader) {
    const std::uint32_t line = headerLine_ != 0 ? headerLine_ : pending_.front().number;
    FailAt(line, heightColumn_,
           "no unit of the heights in the header: give --unit mm, cm, m or ft");
  }
  record_.unit = *fromHeader;
  record_.unitSource = "the header";
}

Nanoseconds Reader::RowTime(std::uint32_t number, std::string_view text) {
  const std::optional<TimeField> field = ReadTimeText(text, options_, &lastDate_);
  if (!field) {
    const std::string why = WhyNotATime(text, options_.decimalComma);
    if (!why.empty()) FailAt(number, timeColumn_, Quoted(text) + ": " + why);
    FailAt(number, timeColumn_,
           Quoted(text) + (options_.timeFormat
                               ? " does not match --time-format " + Quoted(*options_.timeFormat)
                               : std::string(" is not a time (an ISO 8601 time such as "
                                             "2026-06-12T14:03:05.250+02:00, or seconds)")));
  }
  if (!timeKind_) {
    timeKind_ = field->kind;
  } else if (*timeKind_ != field->kind) {
    FailAt(number, timeColumn_,
           Quoted(text) + (field->kind == TimeField::Kind::kClock
                               ? " is a clock time where the lines before give seconds"
                               : " is seconds where the lines before give clock times"));
  }
  if (field->kind == TimeField::Kind::kSeconds) return field->value;
  const std::variant<ClockUtc, std::string> utc =
      UtcOfClock(*field, options_, zone_ ? &*zone_ : nullptr);
  if (const std::string* why = std::get_if<std::string>(&utc)) {
    FailAt(number, timeColumn_,
           Quoted(text) +
               (!why->empty()
                    ? " " + *why
                    : std::string(" has no UTC offset: give the offset the logger's clock keeps "
                                  "with --utc-offset +HH:MM (local times are refused: a change "
                                  "of summer time would shift the event silently)")));
  }
  const ClockUtc& clock = std::get<ClockUtc>(utc);
  if (!offsetShown_) {
    record_.shownOffset = clock.offset;
    offsetShown_ = true;
  }
  return clock.moment;
}

void Reader::ReadRow(std::uint32_t number, std::string_view text) {
  std::size_t openQuote = 0;
  if (!SplitFields(text, delimiter_, fields_, scratch_, openQuote)) {
    Fail(number, "column " + std::to_string(openQuote) + ": a quotation mark left open");
  }
  if (fields_.size() <= lastNeeded_) {
    Fail(number, std::to_string(fields_.size()) + (fields_.size() == 1 ? " column" : " columns") +
                     ": no " + ColumnLabel(lastNeeded_));
  }
  if (fields_.size() > fieldCount_) {
    // A thousands separator or a decimal comma splits a number in two.
    Fail(number, std::to_string(fields_.size()) + " columns where line " +
                     std::to_string(layoutLine_) + " has " + std::to_string(fieldCount_) +
                     ": a field holds the delimiter " + DelimiterName(delimiter_) +
                     " (a thousands separator or a decimal comma?): export the numbers "
                     "without it, or quoted");
  }
  const std::string_view heightText = fields_[heightColumn_].text;
  const Nanoseconds time = RowTime(number, fields_[timeColumn_].text);
  if (!record_.time.empty() && time <= record_.time.back()) {
    const Nanoseconds back = record_.time.back() - time;
    const bool hourBack =
        *timeKind_ == TimeField::Kind::kClock && back <= kHour && back >= kHour - kHour / 3;
    FailAt(number, timeColumn_,
           Quoted(fields_[timeColumn_].text) +
               (back == 0  ? " repeats the time of line "
                : hourBack ? " goes back an hour from the time of line "
                           : " goes back from the time of line ") +
               std::to_string(record_.line.back()) +
               (hourBack ? std::string(kSummerTimeWayOut) : std::string()));
  }
  if (IsMissingMark(heightText)) {
    if (record_.missing++ == 0) record_.firstMissingLine = number;
    return;
  }
  const std::optional<double> height = ParseDecimal(heightText, options_.decimalComma);
  if (!height) {
    std::string what = Quoted(heightText) + " is not a number";
    if (!options_.decimalComma && heightText.find(',') != std::string_view::npos) {
      what += " (a decimal comma? give --decimal-comma)";
    }
    FailAt(number, heightColumn_, what);
  }
  if (record_.time.size() == kMostRows) {
    Fail(number, "more than " + std::to_string(kMostRows) + " rows: cut the file to the event");
  }
  record_.time.push_back(time);
  record_.stage.push_back(*height * MetresPer(record_.unit));
  record_.line.push_back(number);
}

// A clock put forward an hour makes a step of an hour more than the usual.
void Reader::RefuseHourJumps() const {
  const std::vector<Nanoseconds>& time = record_.time;
  const std::optional<StepGap> gap = FindStepGap(
      time.size(),
      [&](std::size_t row) { return LoggerRecord::SecondsBetween(time[0], time[row]); },
      GapRules{.hourJumps = true});
  if (!gap) return;
  FailAt(record_.line[gap->before + 1], timeColumn_,
         StepGapText(*gap, "line " + std::to_string(record_.line[gap->before])));
}

LoggerRecord Reader::Read() {
  record_.file = lines_.name();
  ReadLayout();
  ChooseColumns();
  ChooseUnit();
  for (const NumberedLine& line : pending_) ReadRow(line.number, line.text);
  std::string_view text;
  while (lines_.Next(text)) {
    if (IsBlankLine(text) || (!toa5_ && IsComment(text))) continue;
    ReadRow(lines_.lineNumber(), text);
  }
  if (record_.time.empty()) {
    Fail(lines_.lineNumber() + 1,
         record_.missing > 0 ? "every height is NAN: no data" : "no data after the header");
  }
  record_.timeKind = *timeKind_;
  if (record_.timeKind == TimeField::Kind::kClock) RefuseHourJumps();
  return std::move(record_);
}

}  // namespace

LoggerRecord ReadLoggerLines(LineSource& lines, const ReadOptions& options) {
  return Reader(lines, options).Read();
}

LoggerRecord ReadLoggerFile(const std::string& name, const ReadOptions& options) {
  LineSource lines(name);
  return ReadLoggerLines(lines, options);
}

}  // namespace vardel::import
