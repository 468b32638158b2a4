#include "run/export_reader.h"

#include <algorithm>
#include <string>

#include "run/event_keys.h"
#include "run/event_reader.h"
#include "run/export_formats.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

constexpr ExportFormat kFormats[] = {ExportFormat::kCsv, ExportFormat::kFlo2dInflow,
                                     ExportFormat::kHecRasFlow, ExportFormat::kDebrisFrameCsv,
                                     ExportFormat::kRavaflow};

ExportFormat ReadFormat(const EventTable& entry) {
  const toml::node& node = entry.Need("format", R"("csv", "flo2d-inflow", "hecras-u", )"
                                                R"("debrisframe-csv" or "ravaflow")");
  const std::string name = entry.TextOf("format", node);
  for (const ExportFormat format : kFormats) {
    if (ExportFormatName(format) == name) return format;
  }
  entry.source().Fail(node,
                      "format in [[export]] must be \"csv\", \"flo2d-inflow\", \"hecras-u\", "
                      "\"debrisframe-csv\" or \"ravaflow\", not \"" +
                          VisibleText(name) + "\"");
}

// `most` keeps the rows' times and discharges where a file's numbers and
// clock times can say them.
double PositiveNumber(const EventTable& entry, std::string_view key, std::string_view expected,
                      double most, std::string_view mostText) {
  const toml::node& node = entry.Need(key, expected);
  if (!node.is_number()) entry.WrongType(key, node, "a number");
  const double value = NumberOf(node);
  if (!(value > 0 && value <= most)) {
    entry.source().Fail(node, std::string(key) + entry.In() +
                                  " must be a finite number above 0 and at most " +
                                  std::string(mostText));
  }
  return value;
}

ExportTail ReadUntil(const EventTable& entry) {
  const toml::node* node = entry.Find("until");
  if (node == nullptr) return {};
  if (!node->is_table()) entry.WrongType("until", *node, "a table ({ volume_share = 0.995 })");
  const EventTable until(entry.source(), *node->as_table(), "the until of [[export]]");
  until.RefuseUnknownKeys(kUntilKeys);
  const toml::node* share = until.Find("volume_share");
  const toml::node* height = until.Find("height");
  if ((share == nullptr) == (height == nullptr)) {
    entry.source().Fail(*node,
                        "until in [[export]] takes one of volume_share (the share of the "
                        "event's volume, below 1) and height (m)");
  }
  if (share != nullptr) {
    const double value = NumberOf(*share);
    if (!share->is_number() || !(value > 0 && value < 1)) {
      entry.source().Fail(*share,
                          "volume_share in [[export]] must be a number above 0 and "
                          "below 1 (the whole volume takes an endless tail)");
    }
    return {ExportTail::Kind::kVolumeShare, value};
  }
  if (!height->is_number() || !(NumberOf(*height) > 0) || !std::isfinite(NumberOf(*height))) {
    entry.source().Fail(*height, "height in until of [[export]] must be a number above 0 (m)");
  }
  return {ExportTail::Kind::kHeight, NumberOf(*height)};
}

// The keys of one format given to another are refused by name.
void RefuseOtherFormatsKeys(const EventTable& entry, ExportFormat format) {
  struct FormatKey {
    std::string_view key;
    ExportFormat format;
  };
  static constexpr FormatKey kKeys[] = {
      {"grid_element", ExportFormat::kFlo2dInflow}, {"element", ExportFormat::kFlo2dInflow},
      {"cv", ExportFormat::kFlo2dInflow},           {"river", ExportFormat::kHecRasFlow},
      {"reach", ExportFormat::kHecRasFlow},         {"station", ExportFormat::kHecRasFlow}};
  for (const FormatKey& key : kKeys) {
    if (key.format == format) continue;
    if (const toml::node* node = entry.Find(key.key)) {
      entry.source().Fail(*node, std::string(key.key) + " in [[export]] is for format = \"" +
                                     std::string(ExportFormatName(key.format)) + "\"");
    }
  }
}

void ReadFlo2dKeys(const EventTable& entry, ExportEntry& out) {
  const toml::node& element =
      entry.Need("grid_element", "the number of the grid element that takes the inflow");
  out.gridElement = entry.Integer("grid_element", element);
  if (out.gridElement < 1) {
    entry.source().Fail(element, "grid_element in [[export]] must be a whole number from 1");
  }
  if (const toml::node* kind = entry.Find("element")) {
    const std::string text = entry.TextOf("element", *kind);
    if (text != "floodplain" && text != "channel") {
      entry.source().Fail(*kind, R"(element in [[export]] must be "floodplain" or "channel")");
    }
    out.channelElement = text == "channel";
  }
  if (const toml::node* cv = entry.Find("cv")) {
    const double value = cv->is_number() ? NumberOf(*cv) : -1;
    if (!(value > 0 && value < 1)) {
      entry.source().Fail(*cv,
                          "cv in [[export]] must be a number above 0 and below 1 (the "
                          "sediment concentration by volume)");
    }
    out.cv = value;
  }
}

// A HEC-RAS boundary's name: its field's width at the most, in printable
// ASCII (the field's width is bytes, and the model's own names are in its
// code page), and no comma, which ends a field.
std::string BoundaryName(const EventTable& entry, std::string_view key, std::size_t width) {
  const toml::node& node = entry.Need(key, "the boundary's " + std::string(key) + " name");
  std::string name = entry.TextOf(key, node);
  const bool printable = std::all_of(name.begin(), name.end(),
                                     [](char c) { return c >= ' ' && c <= '~' && c != ','; });
  if (name.size() > width || !printable) {
    entry.source().Fail(node, std::string(key) + " in [[export]] must be at most " +
                                  std::to_string(width) +
                                  " characters of printable ASCII without a comma: HEC-RAS "
                                  "reads it from a field of that width");
  }
  return name;
}

void ReadHecRasKeys(const EventTable& entry, ExportEntry& out) {
  if (HecRasInterval(out.step).empty()) {
    entry.source().Fail(*entry.Find("step"),
                        "step in [[export]] with format = \"hecras-u\" must be one of HEC-RAS's "
                        "intervals: 1, 2, 3, 4, 5, 6, 10, 15, 20, 30 s, 1, 2, 3, 4, 5, 6, 10, 12, "
                        "15, 20, 30 min, 1, 2, 3, 4, 6, 8, 12 h or 1 day, in seconds");
  }
  out.river = BoundaryName(entry, "river", 16);
  out.reach = BoundaryName(entry, "reach", 16);
  out.station = BoundaryName(entry, "station", 8);
}

ExportEntry ReadExport(const EventTable& entry, EventMode mode) {
  entry.RefuseUnknownKeys(kExportKeys);
  ExportEntry out;
  out.place = ReadPlace(entry, mode);
  out.format = ReadFormat(entry);
  RefuseOtherFormatsKeys(entry, out.format);
  out.file = entry.Text("file", "the export's file, relative to the output folder");
  out.width = PositiveNumber(entry, "width",
                             "m: the discharge is the width times the unit "
                             "discharge",
                             1e6, "1000000 (m)");
  out.step = PositiveNumber(entry, "step", "s between the rows", 86400, "86400 (s: one day)");
  out.until = ReadUntil(entry);
  if (out.format == ExportFormat::kFlo2dInflow) ReadFlo2dKeys(entry, out);
  if (out.format == ExportFormat::kHecRasFlow) ReadHecRasKeys(entry, out);
  return out;
}

}  // namespace

std::vector<ExportEntry> ReadExports(const EventTable& top, EventMode mode) {
  std::vector<ExportEntry> exports;
  const toml::node* node = top.Find("export");
  if (node == nullptr) return exports;
  if (!node->is_array_of_tables() && !(node->is_array() && node->as_array()->empty())) {
    top.WrongType("export", *node, "an array of tables ([[export]])");
  }
  for (const toml::node& element : *node->as_array()) {
    exports.push_back(
        ReadExport(EventTable(top.source(), *element.as_table(), "[[export]]"), mode));
  }
  return exports;
}

}  // namespace vardel::run
