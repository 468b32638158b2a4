#include "compare/series_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "textio/ascii.h"
#include "textio/file_reading.h"
#include "textio/number_item.h"
#include "textio/number_text.h"
#include "textio/visible_text.h"

namespace vardel::compare {
namespace {

// The data of a file ends at its first byte 26.
std::string_view DataOf(std::string_view text) {
  return text.substr(0, std::min(text.size(), text.find(ascii::kEndOfData)));
}

// Control bytes other than tab, line feed and carriage return stand in no
// text file: such a file is refused rather than read as zeros.
bool IsBinaryByte(unsigned char byte) {
  return (byte < 32 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 127;
}

std::string Where(std::size_t item, std::size_t offset) {
  return "item " + std::to_string(item) + " (byte " + std::to_string(offset) + ")";
}

[[noreturn]] void RaiseBinary(const std::string& name, std::size_t item, std::size_t offset,
                              unsigned char byte) {
  static const char* const kHex = "0123456789abcdef";
  std::string shown = "0x";
  shown += kHex[byte >> 4];
  shown += kHex[byte & 15];
  throw InputError(VisibleText(name) + ": not a text file: byte " + shown + " at " +
                   Where(item, offset));
}

// Pairs in time order; pairs of equal times keep their order in the file.
Series Sorted(Series series) {
  std::vector<std::size_t> order(series.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return series.time[a] < series.time[b]; });
  Series sorted{series.name, {}, {}};
  for (std::size_t i : order) {
    sorted.time.push_back(series.time[i]);
    sorted.height.push_back(series.height[i]);
  }
  return sorted;
}

// ---- theoretical files: lines of two fields

struct Field {
  std::string text;
  std::size_t offset = 0;
};

bool IsFieldSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }

// The fields of one line; a lone "%" is the mark of the field behind it.
std::vector<Field> FieldsOf(std::string_view line, std::size_t lineOffset) {
  std::vector<Field> fields;
  std::size_t at = 0;
  bool marked = false;
  while (at < line.size()) {
    if (IsFieldSeparator(line[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && !IsFieldSeparator(line[end])) ++end;
    std::string_view text = line.substr(at, end - at);
    if (marked) {
      fields.back().text += text;
    } else {
      fields.push_back({std::string(text), lineOffset + at});
    }
    marked = text == "%";
    at = end;
  }
  return fields;
}

double FieldValue(const Field& field, std::size_t item, const std::string& name) {
  std::string_view text = field.text;
  if (text.starts_with('%')) text.remove_prefix(1);
  NumberText number = ScanNumber(text);
  std::optional<double> value;
  if (number.kind == NumberText::Kind::kDecimal && number.end == text.size()) {
    value = NumberValue(number);
    // The program writes singles: a larger number comes from no run of it.
    if (value && std::fabs(*value) > std::numeric_limits<float>::max()) value.reset();
    if (!value)
      throw InputError(VisibleText(name) + ": " + Where(item, field.offset) +
                       ": number too large for a single-precision value");
  }
  if (!value) {
    throw InputError(VisibleText(name) + ": " + Where(item, field.offset) + ": \"" +
                     VisibleText(field.text) + "\" is not a number");
  }
  // A single, as the program wrote it and as a recorded number is read: the
  // same text in both kinds of file is then the same time.
  return static_cast<float>(*value);
}

void CheckText(std::string_view data, const std::string& name) {
  std::size_t item = 1;
  bool inField = false;
  for (std::size_t at = 0; at < data.size(); ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (IsBinaryByte(byte)) RaiseBinary(name, item, at, byte);
    const bool separator = IsFieldSeparator(data[at]) || byte == '\n' || byte == '\r';
    if (inField && separator) ++item;
    inField = !separator;
  }
}

// ---- recorded files: the program's number items

// The file's data for the item reader, which takes it byte by byte.
class TextSource final : public ItemSource {
 public:
  TextSource(std::string_view data, const std::string& name) : data_(data), name_(name) {}

  int Peek() override {
    if (at_ == data_.size()) return -1;
    const auto byte = static_cast<unsigned char>(data_[at_]);
    if (IsBinaryByte(byte)) RaiseBinary(name_, item, at_, byte);
    return byte;
  }
  void Take() override { ++at_; }
  std::size_t offset() const { return at_; }

  std::size_t item = 1;  // the item being read, for the messages

 private:
  std::string_view data_;
  const std::string& name_;
  std::size_t at_ = 0;
};

// One item as a single; false when the data ends before it starts.
bool ReadItem(TextSource& source, float& value, const std::string& name) {
  while (source.Peek() == ' ') source.Take();
  const std::size_t offset = source.offset();
  try {
    value = ReadItem(source);
  } catch (const BasicError& error) {
    if (error.code == kInputPastEndOfFile) return false;
    const char* what = error.code == kOverflow ? "number too large for a single-precision value"
                                               : "type mark that does not fit the number";
    throw InputError(VisibleText(name) + ": " + Where(source.item, offset) + ": " + what);
  }
  ++source.item;
  return true;
}

}  // namespace

Series ParseTheoretical(std::string_view text, const std::string& name) {
  std::string_view data = DataOf(text);
  CheckText(data, name);
  Series series{name, {}, {}};
  std::size_t item = 1;
  for (std::size_t lineStart = 0; lineStart < data.size();) {
    std::size_t lineEnd = std::min(data.size(), data.find('\n', lineStart));
    std::string_view line = data.substr(lineStart, lineEnd - lineStart);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<Field> fields = FieldsOf(line, lineStart);
    if (fields.size() == 1) {
      throw InputError(VisibleText(name) + ": " + Where(item, fields[0].offset) +
                       ": a time without its height on its line");
    }
    if (fields.size() > 2) {
      throw InputError(VisibleText(name) + ": " + Where(item + 2, fields[2].offset) +
                       ": more than a time and a height on one line");
    }
    if (fields.size() == 2) {
      series.time.push_back(FieldValue(fields[0], item, name));
      series.height.push_back(FieldValue(fields[1], item + 1, name));
      item += 2;
    }
    lineStart = lineEnd + 1;
  }
  if (series.size() == 0) throw InputError(VisibleText(name) + ": holds no hydrograph points");
  return Sorted(std::move(series));
}

Series ParseRecorded(std::string_view text, const std::string& name) {
  TextSource source(DataOf(text), name);
  Series series{name, {}, {}};
  while (source.Peek() >= 0) {
    float time = 0.0f;
    float height = 0.0f;
    if (!ReadItem(source, time, name) || !ReadItem(source, height, name)) break;
    if (time == 0.0f && height == 0.0f) break;
    series.time.push_back(time);
    series.height.push_back(height);
  }
  if (series.size() == 0) throw InputError(VisibleText(name) + ": holds no time and height pairs");
  return Sorted(std::move(series));
}

Series ReadSeriesFile(const std::string& name, SeriesKind kind) {
  const std::string shown = VisibleText(name);
  const WholeFile file = ReadWholeFile(name, kLargestSeriesFile);
  switch (file.outcome) {
    case WholeFile::Outcome::kRead:
      break;
    case WholeFile::Outcome::kFailed:
      throw InputError(shown + ": cannot read: " + std::strerror(file.error));
    case WholeFile::Outcome::kDirectory:
      throw InputError(shown + ": is a directory, not a file");
    case WholeFile::Outcome::kTooLarge:
      throw InputError(shown + ": larger than 64 MiB: not a series file");
  }
  const std::string& text = file.bytes;
  if (text.empty()) throw InputError(shown + ": is empty");
  return kind == SeriesKind::kTheoretical ? ParseTheoretical(text, name)
                                          : ParseRecorded(text, name);
}

Series ReadPeakInterval(const std::string& name) {
  Series peak = ReadSeriesFile(name, SeriesKind::kTheoretical);
  const bool ordered =
      peak.size() == 3 && peak.height[0] <= peak.height[1] && peak.height[1] <= peak.height[2];
  if (!ordered) {
    throw InputError(VisibleText(name) +
                     ": a peak interval is three lines of time and height: the low ends, the "
                     "medians and the high ends, each at or above the one before");
  }
  return peak;
}

}  // namespace vardel::compare
