// The [[export]] tables as read: each value checked against what its format
// can hold, each mistake at its line and column.
#include <gtest/gtest.h>

#include <string>

#include "run/event_reader.h"
#include "support/event_text.h"

namespace vardel::run {
namespace {

using testing::MessageOf;
using testing::With;

const std::string kEvent = R"(slope = 0.2
[stations]
distance = 450
mean_velocity = 6.7
attempt_k = 0.5
[stations.a]
peak_height = 3.12
record = "station-a.dat"
[stations.b]
peak_height = 1.93
[[export]]
below_a = 1000
format = "hecras-u"
river = "Torrent"
reach = "Fan"
station = "3200"
width = 10
step = 60
until = { height = 0.05 }
file = "bridge.u01"
)";

TEST(ExportReaderTest, ExportGivesItsValues) {
  const Event event = ReadEvent(kEvent, "event.toml");
  ASSERT_EQ(1u, event.exports.size());
  const ExportEntry& entry = event.exports.front();
  EXPECT_EQ(HydrographPlace::Kind::kBelowStationA, entry.place.kind);
  EXPECT_EQ(1000, entry.place.distance);
  EXPECT_EQ(ExportFormat::kHecRasFlow, entry.format);
  EXPECT_EQ(10, entry.width);
  EXPECT_EQ(60, entry.step);
  EXPECT_EQ(ExportTail::Kind::kHeight, entry.until.kind);
  EXPECT_EQ(0.05, entry.until.value);
  EXPECT_EQ("Torrent", entry.river);
  EXPECT_EQ("bridge.u01", entry.file);
}

TEST(ExportReaderTest, EachMistakeIsNamedWithItsLineAndColumn) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {With(kEvent, "format", "format = \"flo2d\""),
       "event.toml:13:10: format in [[export]] must be \"csv\", \"flo2d-inflow\", \"hecras-u\", "
       "\"debrisframe-csv\" or \"ravaflow\", not \"flo2d\""},
      {With(kEvent, "width", "width = 0"),
       "event.toml:17:9: width in [[export]] must be a finite number above 0 and at most "
       "1000000 (m)"},
      // Beyond these the rows' times and discharges leave what a file's numbers can say.
      {With(kEvent, "step", "step = 1e300"),
       "event.toml:18:8: step in [[export]] must be a finite number above 0 and at most "
       "86400 (s: one day)"},
      {With(kEvent, "width", "width = 1e307"),
       "event.toml:17:9: width in [[export]] must be a finite number above 0 and at most "
       "1000000 (m)"},
      {With(kEvent, "step", "step = 7"),
       "event.toml:18:8: step in [[export]] with format = \"hecras-u\" must be one of HEC-RAS's "
       "intervals: 1, 2, 3, 4, 5, 6, 10, 15, 20, 30 s, 1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30 min, "
       "1, 2, 3, 4, 6, 8, 12 h or 1 day, in seconds"},
      {With(kEvent, "until", "until = { volume_share = 1 }"),
       "event.toml:19:26: volume_share in [[export]] must be a number above 0 and below 1 (the "
       "whole volume takes an endless tail)"},
      {With(kEvent, "until", "until = { volume_share = 0.9, height = 1 }"),
       "event.toml:19:9: until in [[export]] takes one of volume_share (the share of the event's "
       "volume, below 1) and height (m)"},
      {With(kEvent, "until", "until = { volume = 0.9 }"),
       "event.toml:19:11: unknown key 'volume' in the until of [[export]]; the keys of the "
       "until of [[export]] are volume_share, height"},
      {With(kEvent, "river", "river = \"A river of more than sixteen\""),
       "event.toml:14:9: river in [[export]] must be at most 16 characters of printable ASCII "
       "without a comma: HEC-RAS reads it from a field of that width"},
      {With(kEvent, "station = ", "station = \"1,5\""),
       "event.toml:16:11: station in [[export]] must be at most 8 characters of printable ASCII "
       "without a comma: HEC-RAS reads it from a field of that width"},
      // A field's width is bytes, and a control character breaks its line.
      {With(kEvent, "river", "river = \"Rüfe\""),
       "event.toml:14:9: river in [[export]] must be at most 16 characters of printable ASCII "
       "without a comma: HEC-RAS reads it from a field of that width"},
      {With(kEvent, "reach", "reach = \"Fan\\tapex\""),
       "event.toml:15:9: reach in [[export]] must be at most 16 characters of printable ASCII "
       "without a comma: HEC-RAS reads it from a field of that width"},
      {With(kEvent, "river", "grid_element = 3"),
       "event.toml:14:16: grid_element in [[export]] is for format = \"flo2d-inflow\""},
      {With(With(kEvent, "format", "format = \"flo2d-inflow\""), "river", "cv = 1"),
       "event.toml:15:9: reach in [[export]] is for format = \"hecras-u\""},
      {With(kEvent, "file", ""),
       "event.toml:11:1: missing key 'file' in [[export]] (the export's file, relative to the "
       "output folder)"},
      {With(kEvent, "below_a", "at = \"c\""),
       "event.toml:12:6: at in [[export]] must be \"a\" or \"b\", not \"c\""},
      {With(kEvent, "width", "widht = 10"),
       "event.toml:17:1: unknown key 'widht' in [[export]]; did you mean 'width'?"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message, MessageOf(c.text));
}

TEST(ExportReaderTest, Flo2dKeysAreChecked) {
  std::string flo2d = With(kEvent, "format", "format = \"flo2d-inflow\"");
  for (const char* key : {"river", "reach", "station = "}) flo2d = With(flo2d, key, "");
  flo2d = With(flo2d, "step", "step = 5\ngrid_element = 12\nelement = \"channel\"\ncv = 0.45");
  const Event event = ReadEvent(flo2d, "event.toml");
  EXPECT_EQ(12, event.exports.front().gridElement);
  EXPECT_TRUE(event.exports.front().channelElement);
  EXPECT_EQ(0.45, event.exports.front().cv);
  EXPECT_EQ(
      "event.toml:18:6: cv in [[export]] must be a number above 0 and below 1 (the "
      "sediment concentration by volume)",
      MessageOf(With(flo2d, "cv", "cv = 1.2")));
  EXPECT_EQ("event.toml:17:11: element in [[export]] must be \"floodplain\" or \"channel\"",
            MessageOf(With(flo2d, "element = \"channel\"", "element = \"river\"")));
  EXPECT_EQ("event.toml:16:16: grid_element in [[export]] must be a whole number from 1",
            MessageOf(With(flo2d, "grid_element", "grid_element = 0")));
}

TEST(ExportReaderTest, HydrographTableAloneTakesMorePoints) {
  const std::string table =
      kEvent + "[[hydrograph]]\nat = \"b\"\npoints = 32765\ncsv = \"b.csv\"\n";
  EXPECT_EQ(32765, ReadEvent(table, "event.toml").hydrographs.back().points);
  EXPECT_EQ("event.toml:23:10: points in [[hydrograph]] must be from 1 to 32765, not 32766",
            MessageOf(With(table, "points = 32765", "points = 32766")));
  EXPECT_EQ(
      "event.toml:23:10: points in [[hydrograph]] must be from 1 to 150, not 151 (the "
      "dialogue's files hold 150; csv alone takes up to 32765)",
      MessageOf(With(table, "points = 32765", "points = 151\nfile = \"b.dat\"")));
  const std::string study = table + "[uncertainty]\nmembers = 10\nslope = { sd = 0.005 }\n";
  EXPECT_EQ(
      "event.toml:23:10: points in [[hydrograph]] of an event with a [uncertainty] must be "
      "from 1 to 150: its members draw each hydrograph as the dialogue does",
      MessageOf(study));
}

TEST(ExportReaderTest, StudyOrSweepWithoutHydrographsIsRead) {
  // The check of long tables in studies reads [[hydrograph]] only when the
  // event has some.
  const std::string base = With(kEvent, "[[export]]", "");
  const std::string cut = base.substr(0, base.find("below_a"));
  EXPECT_EQ("(read)", MessageOf(cut + "[sweep]\ntable = \"s.tsv\"\nslope = [0.2, 0.3]\n"));
  EXPECT_EQ("(read)", MessageOf(cut + "[uncertainty]\nmembers = 10\nslope = { sd = 0.005 }\n"));
}

TEST(ExportReaderTest, TimeOriginIsAnOffsetDateTime) {
  const std::string timed = "time_origin = 2025-08-14T16:38:10.4+02:00\n" + kEvent;
  const Event event = ReadEvent(timed, "event.toml");
  ASSERT_TRUE(event.timeOrigin);
  EXPECT_EQ(TimeOrigin::At::kPeakA, event.timeOrigin->at);
  EXPECT_EQ("2025-08-14T16:38:10.400+02:00", ClockText(event.timeOrigin->clock));
  const std::string expected =
      "event.toml:1:15: time_origin must be a date and time with its offset from UTC, written "
      "bare as TOML writes one (time_origin = 2025-08-14T16:38:10.4+02:00, or Z for UTC)";
  EXPECT_EQ(expected, MessageOf(With(timed, "time_origin", "time_origin = 2025-08-14T16:38:10")));
  EXPECT_EQ(expected,
            MessageOf(With(timed, "time_origin", "time_origin = \"2025-08-14T16:38:10Z\"")));
  EXPECT_EQ(
      "event.toml:1:18: time_origin_at must be \"a_peak\" (station A's peak) or "
      "\"inception\" (the theoretical point of inception)",
      MessageOf("time_origin_at = \"b_peak\"\n" + timed));
  EXPECT_EQ("event.toml:1:18: time_origin_at needs time_origin",
            MessageOf("time_origin_at = \"inception\"\n" + kEvent));
}

}  // namespace
}  // namespace vardel::run
