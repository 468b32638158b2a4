#include "import/event_file.h"

#include <cstdio>
#include <cstdlib>

#include "import/station_file.h"
#include "textio/shortest_decimal.h"
#include "textio/utf8.h"

namespace vardel::import {
namespace {

// The values start in this column, their comments in the next.
constexpr std::size_t kValueWidth = 34;
constexpr int kVelocityDecimals = 3;

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A TOML basic string: quotation mark, backslash and control characters escaped.
std::string BasicString(const std::string& text) {
  std::string quoted = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      quoted += '\\';
      quoted += ch;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += ch;
    }
  }
  return quoted + "\"";
}

// A comment must not end its line early: its control characters are left out.
std::string CommentText(const std::string& text) {
  std::string clean;
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) clean += ch;
  }
  return clean;
}

std::string Line(const std::string& assignment, const std::string& comment) {
  std::string line = assignment;
  if (line.size() < kValueWidth) line.append(kValueWidth - line.size(), ' ');
  return line + " # " + CommentText(comment) + "\n";
}

std::string StationTable(const char* name, const char* symbol, const EventStation& station,
                         int decimals) {
  std::string text = std::string("\n[stations.") + name + "]\n";
  text += Line("peak_height = " + Fixed(station.peakHeight, decimals),
               std::string(symbol) + " (m): " + station.peakSource);
  text += Line("record = " + BasicString(station.record),
               "written by vardel-import from " + station.loggerFile);
  text += Line("corrected = " + BasicString(station.corrected), "its time-corrected copy, written");
  return text;
}

std::string HydrographTable(const char* at, const std::string& file) {
  return "\n[[hydrograph]]\n" +
         Line(std::string("at = \"") + at + "\"",
              "at station " + std::string(at == std::string("a") ? "A" : "B")) +
         Line("points = " + std::to_string(kHydrographPoints),
              "points of the theoretical hydrograph") +
         Line("file = " + BasicString(file), "written");
}

}  // namespace

bool FitsEventFile(const std::string& name) { return utf8::IsValid(name); }

std::string VelocityFigure(double metresPerSecond) {
  return Fixed(metresPerSecond, kVelocityDecimals);
}

double WrittenVelocity(double metresPerSecond) {
  return std::strtod(VelocityFigure(metresPerSecond).c_str(), nullptr);
}

std::string EventFileText(const EventValues& values) {
  std::string text = "# A recorded-mode event for vardel-run, written by vardel-import from\n";
  text += "# " + CommentText(values.a.loggerFile) + " and " + CommentText(values.b.loggerFile) +
          ".\n\n";
  if (values.slope) {
    text += Line("slope = " + ShortestDouble(*values.slope), "S, the channel's slope: --slope");
  } else {
    text +=
        "# slope = ...                      # S, the channel's slope (a ratio): no logger\n"
        "#                                  # file holds it; write it here and remove the #\n";
  }
  if (values.peakClockA) {
    text += Line("time_origin = " + *values.peakClockA,
                 "station A's peak, in " + values.a.loggerFile + "'s clock");
    text += Line("time_origin_at = \"a_peak\"", "the records' time 0");
  }
  text += "\n[stations]\n";
  text += Line("distance = " + ShortestDouble(values.distance),
               "D (m) from station A down to station B: --distance");
  text += Line("mean_velocity = " + VelocityFigure(values.meanVelocity),
               "U (m/s): " + values.velocitySource);
  if (values.attemptK) {
    text += Line("attempt_k = " + ShortestDouble(*values.attemptK),
                 "the K the calibration starts from: --attempt-k");
  } else {
    text +=
        "# attempt_k = ...                  # the K the calibration starts from (0.5 is usual):\n"
        "#                                  # write it here and remove the #\n";
  }
  text += StationTable("a", "h1", values.a, values.decimals);
  text += StationTable("b", "h2", values.b, values.decimals);
  text += HydrographTable("a", values.a.hydrograph);
  text += HydrographTable("b", values.b.hydrograph);
  return text + values.proposedUncertainty;
}

}  // namespace vardel::import
