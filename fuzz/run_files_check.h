#pragma once

// What a whole run must have written, read from its transcript: the
// hydrographs of the number of points asked, and the corrected records with
// the record's pairs shifted by the t of the results screen (station B's by
// t + D / U as well). Each file the transcript accounts for is then read back
// line by line through the data template.
//
// The transcript is followed prompt by prompt; a reply counts when the next
// prompt shows it was taken, and a file counts only when the step that wrote
// it was seen to end. A file the transcript cannot account for (a reply whose
// control characters show as symbols, a step cut short, the printer) is not
// checked.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/reply_conversion.h"
#include "dialogue/file_selection.h"
#include "fuzz_check.h"
#include "records/recorded_series.h"
#include "reference_numbers.h"
#include "textio/ascii.h"
#include "textio/code_page.h"
#include "textio/data_line.h"
#include "textio/file_names.h"
#include "textio/number_template.h"

namespace vardel::fuzz {

namespace fs = std::filesystem;

// ---- The files as the transcript says they must be

struct TemplateLines {  // a hydrograph: this many lines
  int count = 0;
};
struct ShiftedPairs {  // a corrected record
  std::vector<std::pair<float, float>> pairs;
  double shift = 0;
  double tolerance = 0;  // of the shift as the screen shows it
};
using Segment = std::variant<std::string, TemplateLines, ShiftedPairs>;

class ExpectedFiles {
 public:
  explicit ExpectedFiles(std::map<std::string, std::string> originals)
      : originals_(std::move(originals)) {}

  bool Touched(const std::string& path) const { return files_.contains(path); }
  bool Exists(const std::string& path) const { return Touched(path) || originals_.contains(path); }
  /// The original contents of a file no step of the run has written.
  std::optional<std::string> Original(const std::string& path) const {
    if (Touched(path) || !originals_.contains(path)) return std::nullopt;
    return originals_.at(path);
  }

  void Write(const std::string& path, Segment segment) { files_[path] = {{std::move(segment)}}; }
  void Append(const std::string& path, Segment segment) {
    if (!Touched(path)) {
      std::vector<Segment> start;
      if (originals_.contains(path)) start.emplace_back(originals_.at(path));
      files_[path] = std::move(start);
    }
    if (files_[path]) files_[path]->push_back(std::move(segment));
  }
  void Unknown(const std::string& path) { files_[path] = std::nullopt; }

  const std::map<std::string, std::optional<std::vector<Segment>>>& files() const { return files_; }

 private:
  std::map<std::string, std::string> originals_;
  std::map<std::string, std::optional<std::vector<Segment>>> files_;
};

// ---- Reading back a line of the data template

// The fields of a data line: runs of non-blanks, a "%" standing alone taken
// with the field behind it.
inline std::vector<std::string> DataFields(std::string_view line) {
  std::vector<std::string> fields;
  bool marked = false;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(line.size(), line.find(' ', at));
    const std::string_view text = line.substr(at, end - at);
    if (marked) {
      fields.back() += text;
    } else {
      fields.emplace_back(text);
    }
    marked = text == "%";
    at = end;
  }
  return fields;
}

// A field's value, and half a unit of its last digit.
inline std::optional<std::pair<float, double>> FieldValue(std::string_view field) {
  if (!field.empty() && field[0] == '%') field.remove_prefix(1);
  const std::string text(field);
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  // "-0.000" is what a small negative number shows.
  if (value == 0 && text[0] == '-') value = -1e-30f;
  const std::size_t point = text.find('.');
  const std::size_t mark = text.find_first_of("Ee");
  const std::size_t digitsEnd = mark == std::string::npos ? text.size() : mark;
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(digitsEnd - point - 1);
  const int exponent = mark == std::string::npos ? 0 : std::atoi(text.c_str() + mark + 1);
  return std::pair{value, 0.5 * std::pow(10.0, exponent - decimals)};
}

struct DataLine {
  float time, height;
  double timeHalfUnit;
  std::string heightField;
};

// A line the data template wrote: two numbers that the template lays out
// exactly as the line stands.
inline std::optional<DataLine> ReadDataLine(std::string_view line) {
  const std::vector<std::string> fields = DataFields(line);
  if (fields.size() != 2) return std::nullopt;
  const auto time = FieldValue(fields[0]);
  const auto height = FieldValue(fields[1]);
  if (!time || !height) return std::nullopt;
  if (FormatWithTemplate(kDataLine, {time->first, height->first}) != line) return std::nullopt;
  return DataLine{time->first, height->first, time->second, fields[1]};
}

// The file holds its segments in order and nothing else.
inline void CheckFile(const std::string& path, const std::vector<Segment>& segments,
                      const std::optional<std::string>& contents, std::string_view answers) {
  const std::string what = "the run wrote " + path + " as its transcript says";
  Check(contents.has_value(), (what + ": the file exists").c_str(), answers);
  std::string_view rest = *contents;
  for (const Segment& segment : segments) {
    if (const std::string* literal = std::get_if<std::string>(&segment)) {
      Check(rest.starts_with(*literal), (what + ": it keeps what it held").c_str(), answers);
      rest.remove_prefix(literal->size());
      continue;
    }
    const bool hydrograph = std::holds_alternative<TemplateLines>(segment);
    const std::size_t count = hydrograph
                                  ? static_cast<std::size_t>(std::get<TemplateLines>(segment).count)
                                  : std::get<ShiftedPairs>(segment).pairs.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t end = rest.find("\r\n");
      Check(end != std::string_view::npos,
            (what + (hydrograph ? ": a line for every point asked" : ": a line for every pair"))
                .c_str(),
            answers);
      const std::optional<DataLine> line = ReadDataLine(rest.substr(0, end));
      Check(line.has_value(), (what + ": every line reads back through the data template").c_str(),
            answers);
      rest.remove_prefix(end + 2);
      if (hydrograph) continue;
      const ShiftedPairs& shifted = std::get<ShiftedPairs>(segment);
      const auto [time, height] = shifted.pairs[i];
      Check(line->heightField == DataFields(FormatWithTemplate(kDataLine, {0, height}))[1],
            (what + ": each height is the record's").c_str(), answers);
      const double expected = static_cast<double>(time) + shifted.shift;
      const double tolerance = shifted.tolerance + line->timeHalfUnit +
                               (std::fabs(time) + std::fabs(shifted.shift)) * 0x1p-22;
      Check(std::fabs(line->time - expected) <= tolerance,
            (what + ": each time is the record's shifted by t").c_str(), answers);
    }
  }
  Check(rest.empty(), (what + ": and nothing more").c_str(), answers);
}

// ---- Following the transcript

// The record's pairs as the series reader takes them; none where the run
// would have ended instead.
inline std::optional<std::vector<std::pair<float, float>>> RecordPairs(std::string_view bytes) {
  const reference::FileNumbers numbers = reference::ReadFileNumbers(bytes);
  std::vector<std::pair<float, float>> pairs;
  for (std::size_t i = 0;; i += 2) {
    const std::size_t left = numbers.values.size() - i;
    const bool full = pairs.size() == RecordedSeries::kCapacity;
    if (left < 2) {
      if (numbers.error != 0 && numbers.error != reference::kInputPastEnd) return std::nullopt;
      if (full && (left > 0 || numbers.error != 0)) return std::nullopt;
      return pairs;
    }
    if (full) return std::nullopt;
    const float time = numbers.values[i];
    const float height = numbers.values[i + 1];
    if (time == 0 && height == 0) return pairs;
    pairs.emplace_back(time, height);
  }
}

class TranscriptFollower {
 public:
  TranscriptFollower(const fs::path& root, const fs::path& work, const fs::path& printer,
                     ExpectedFiles& files)
      : root_(root), work_(work), printer_(Key(printer)), files_(files) {}

  void Line(std::string_view line) {
    if (TakeReply(line, kPointsRecorded) || TakeReply(line, kPointsOwn)) {
      points_ = Number<std::int16_t>(reply_, ConvertIntegerReply);
    } else if (TakeReply(line, kDimensionalName)) {
      hydrograph_ = Hydrograph{points_, Name(reply_), std::nullopt, std::nullopt};
    } else if (hydrograph_ && TakeReply(line, kDimensionlessQuestion)) {
      TakeDimensionlessAnswer();
    } else if (hydrograph_ && TakeReply(line, kDimensionlessName)) {
      hydrograph_->dimensionless = Name(reply_);
    } else if (line.starts_with(kAnother)) {
      EndHydrograph();
    } else if (TakeReply(line, kDistance)) {
      D_ = Number<float>(reply_, ConvertNumberReply);
    } else if (TakeReply(line, kVelocity)) {
      U_ = Number<float>(reply_, ConvertNumberReply);
    } else if (TakeReply(line, kLocation)) {
      const std::optional<std::string> location = Name(reply_);
      location_ = location && location->empty() ? std::optional(work_.string()) : location;
    } else if (TakeReply(line, kInputA)) {
      inputA_ = Name(reply_);
    } else if (TakeReply(line, kOutputA)) {
      output_ = Output{false, Name(reply_), std::nullopt};
    } else if (TakeReply(line, kInputB)) {
      inputB_ = Name(reply_);
    } else if (TakeReply(line, kOutputB)) {
      output_ = Output{true, Name(reply_), std::nullopt};
    } else if (output_ && TakeReply(line, kExisting)) {
      TakeExistingFileAnswer();
    } else if (line.starts_with(kUnsettled)) {
      EndOutput(Written::kNothing, inputA_);
    } else if (afterDashes_) {
      ReadResultsRow(line);
      EndOutput(Written::kStationA, inputA_);
    } else if (line.starts_with(kRestart)) {
      EndOutput(Written::kStationB, inputB_);
    }
    afterDashes_ = line == std::string(74, '-');
  }

  /// Steps still under way when the transcript ends were cut short.
  void End() {
    if (hydrograph_) {
      for (const auto& name : {hydrograph_->dimensional, hydrograph_->dimensionless}) {
        if (name) MarkUnknown(*name, "");
      }
    }
    if (output_) MarkOutputUnknown();
    files_.Unknown(printer_);
  }

  /// A step wrote where the transcript cannot tell (a device): nothing is
  /// to be checked.
  bool lost() const { return lost_; }

 private:
  static constexpr std::string_view kPointsRecorded =
      "Enter the number of points on the theoretical hydrograph.  ? ";
  static constexpr std::string_view kPointsOwn = "Enter the number of points of the hydrograph.  ";
  static constexpr std::string_view kDimensionalName =
      "Enter the output filename for the theoretical hydrograph (dimensional).  ";
  static constexpr std::string_view kDimensionlessQuestion =
      "Do you also want to generate a non dimensional hydrograph (Y/N)  ";
  static constexpr std::string_view kDimensionlessName =
      "Enter the output filename for theoretical hydrograph (non dimensional).  ";
  static constexpr std::string_view kAnother =
      "Would you like to compute another theoretical hydrograph (Y/N)";
  static constexpr std::string_view kDistance =
      "Enter the Distance between the 2 gaging stations.  ";
  static constexpr std::string_view kVelocity = "Enter the mean velocity in the reach.   ";
  static constexpr std::string_view kLocation = "or else enter the new drive and path. ";
  static constexpr std::string_view kInputA =
      "Enter the name of the input file with time, height data. ? ";
  static constexpr std::string_view kOutputA =
      "Enter the output filename for corrected hydrograph data (station A).  ? ";
  static constexpr std::string_view kInputB =
      "Enter the input filename of hydrograph data from station B.  ? ";
  static constexpr std::string_view kOutputB =
      "Enter the output filename for corrected hydrograph data (station B).  ? ";
  static constexpr std::string_view kExisting =
      "Enter Y = Overwrite, A = Append, or else N to enter a different name. ";
  static constexpr std::string_view kUnsettled = "K did not settle";
  static constexpr std::string_view kRestart = "Press Space bar to RUN program again";

  struct Hydrograph {
    std::optional<std::int16_t> points;
    std::optional<std::string> dimensional;
    std::optional<bool> withDimensionless;
    std::optional<std::string> dimensionless;
  };
  struct Output {
    bool stationB = false;
    std::optional<std::string> name;
    std::optional<char> answer;  // to the existing-file question
  };
  static constexpr char kUnreadAnswer = '?';
  // How the step of a corrected record ended.
  enum class Written { kNothing, kStationA, kStationB };

  // The reply behind the prompt in the program's single-byte form: none when
  // it held control characters, which the transcript shows as symbols.
  bool TakeReply(std::string_view line, std::string_view prompt) {
    if (!line.starts_with(prompt)) return false;
    reply_ = Utf8ToCp437(line.substr(prompt.size()));
    return true;
  }

  // The first letter of a yes-or-no reply, upper-cased; none when the reply
  // was refused or empty.
  std::optional<char> Letter() const {
    const std::optional<std::string> text = Name(reply_);
    if (!text || text->empty()) return std::nullopt;
    return UpperCaseLetter((*text)[0]);
  }

  void TakeDimensionlessAnswer() {
    if (!reply_) {
      hydrograph_->withDimensionless.reset();
      return;
    }
    const std::optional<char> letter = Letter();
    if (letter == 'Y' || letter == 'N') hydrograph_->withDimensionless = letter == 'Y';
  }

  template <typename T, typename Convert>
  static std::optional<T> Number(const std::optional<std::string>& reply, Convert convert) {
    if (!reply) return std::nullopt;
    const auto converted = convert(*reply);
    if (!converted.accepted()) return std::nullopt;
    return converted.value;
  }

  static std::optional<std::string> Name(const std::optional<std::string>& reply) {
    if (!reply) return std::nullopt;
    const Converted<std::string> text = ConvertTextReply(*reply);
    if (!text.accepted()) return std::nullopt;
    return text.value;
  }

  std::string Key(const fs::path& path) const { return fs::relative(path, root_).string(); }

  // The file a name opens, relative to the sandbox; none for a device or a
  // name the channels refuse.
  std::optional<std::string> PathOf(const std::string& name) const {
    try {
      if (ExamineName(name, NameUse::kOpen).kind != NameKind::kDiskFile) return std::nullopt;
    } catch (...) {
      return std::nullopt;
    }
    fs::path path(name);
    if (path.is_relative()) path = work_ / path;
    return Key(path.lexically_normal());
  }

  // A name not read here holds a control character: it names none of the
  // files checked.
  void MarkUnknown(const std::string& name, const std::string& location) {
    const std::optional<std::string> path =
        PathOf(location.empty() ? name : FullFileName(location, name));
    if (path) {
      files_.Unknown(*path);
    } else {
      lost_ = true;
    }
  }

  void EndHydrograph() {
    if (!hydrograph_) return;
    const Hydrograph h = *std::exchange(hydrograph_, std::nullopt);
    std::vector<std::optional<std::string>> names{h.dimensional};
    if (!h.withDimensionless || *h.withDimensionless) names.push_back(h.dimensionless);
    const bool known = h.points && h.withDimensionless;
    for (const std::optional<std::string>& name : names) {
      if (!name) continue;
      const std::optional<std::string> path = PathOf(*name);
      if (!path) {
        lost_ = true;
      } else if (known) {
        files_.Write(*path, TemplateLines{std::max(0, static_cast<int>(*h.points))});
      } else {
        files_.Unknown(*path);
      }
    }
  }

  void TakeExistingFileAnswer() {
    if (!reply_) {
      output_->answer = kUnreadAnswer;
      return;
    }
    std::string_view reply = *reply_;
    // Station B's prompt has its suffix, and looks at the first character;
    // station A takes exactly one letter.
    if (output_->stationB) {
      if (!reply.starts_with("? ")) return;
      reply.remove_prefix(2);
    }
    const Converted<std::string> text = ConvertTextReply(reply);
    if (!text.accepted() || text.value.empty()) return;
    const std::string letter = UpperCase(output_->stationB ? text.value.substr(0, 1) : text.value);
    if (letter == "Y" || letter == "A" || letter == "N") output_->answer = letter[0];
  }

  void ReadResultsRow(std::string_view row) {
    const std::vector<std::string> fields = DataFields(row);
    t_.reset();
    if (fields.size() != 9) return;
    if (const auto value = FieldValue(fields[6])) t_ = *value;
  }

  void MarkOutputUnknown() {
    const Output output = *std::exchange(output_, std::nullopt);
    if (output.name && location_) MarkUnknown(*output.name, *location_);
  }

  // The step of a corrected record has ended, with the record's pairs written
  // (or none, when K did not settle).
  void EndOutput(Written written, const std::optional<std::string>& input) {
    if (!output_ || output_->stationB != (written == Written::kStationB)) return;
    std::optional<std::vector<std::pair<float, float>>> pairs;
    std::optional<double> shift;
    double tolerance = 0;
    if (written == Written::kNothing) {
      pairs.emplace();
      shift = 0;
    } else if (location_ && input && t_) {
      const std::optional<std::string> inputPath = PathOf(FullFileName(*location_, *input));
      // Only a record the run has not written is known here.
      const std::optional<std::string> bytes =
          inputPath ? files_.Original(*inputPath) : std::nullopt;
      if (bytes) pairs = RecordPairs(*bytes);
      shift = t_->first;
      tolerance = t_->second;
      if (written == Written::kStationB) {
        shift.reset();
        if (D_ && U_ && *U_ != 0) {
          const float travelTime = *D_ / *U_;
          shift = static_cast<double>(t_->first) + travelTime;
          tolerance += std::fabs(travelTime) * 0x1p-23;
        }
      }
    }
    if (!pairs || !shift || !output_->name || !location_ || output_->answer == kUnreadAnswer) {
      return MarkOutputUnknown();
    }
    const Output output = *std::exchange(output_, std::nullopt);
    const std::optional<std::string> path = PathOf(FullFileName(*location_, *output.name));
    if (!path) {
      lost_ = true;
      return;
    }
    const ShiftedPairs lines{*pairs, *shift, tolerance};
    const bool append = output.answer == 'A' || (!output.answer && files_.Exists(*path));
    if (append) {
      files_.Append(*path, lines);
    } else {
      files_.Write(*path, lines);
    }
  }

  fs::path root_, work_;
  std::string printer_;
  ExpectedFiles& files_;
  std::optional<std::string> reply_;
  std::optional<std::int16_t> points_;
  std::optional<Hydrograph> hydrograph_;
  std::optional<Output> output_;
  std::optional<float> D_, U_;
  std::optional<std::pair<float, double>> t_;
  std::optional<std::string> location_, inputA_, inputB_;
  bool afterDashes_ = false;
  bool lost_ = false;
};

/// Checks every file of the sandbox that the transcript accounts for.
inline void CheckWrittenFiles(std::string_view transcript, const fs::path& root,
                              const fs::path& work, const fs::path& printer,
                              const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after,
                              std::string_view answers) {
  ExpectedFiles expected(before);
  TranscriptFollower follower(root, work, printer, expected);
  for (std::size_t at = 0; at < transcript.size();) {
    const std::size_t end = std::min(transcript.size(), transcript.find('\n', at));
    follower.Line(transcript.substr(at, end - at));
    at = end + 1;
  }
  follower.End();
  if (follower.lost()) return;
  for (const auto& [path, segments] : expected.files()) {
    if (!segments) continue;
    const auto found = after.find(path);
    CheckFile(path, *segments,
              found == after.end() ? std::nullopt : std::optional<std::string>(found->second),
              answers);
  }
}

}  // namespace vardel::fuzz
