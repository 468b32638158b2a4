#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "compare/compare_fixture.h"
#include "compare/hydrograph_figure.h"
#include "plot/figure_svg.h"
#include "support/temp_directory.h"

namespace vardel::compare {
namespace {

using testing::FixtureModel;
using testing::FixtureOther;
using testing::FixtureRecord;
using testing::GoldenFile;

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FixtureSvg(const std::string& title = "Fixture <&>") {
  const Series model = FixtureModel(), other = FixtureOther(), record = FixtureRecord();
  FigureChoices choices;
  choices.title = title;
  return plot::FigureSvg(
      HydrographFigure({{&model, &other}, &record, nullptr, nullptr}, choices, {}));
}

TEST(FigureTest, FixtureBytes) { EXPECT_EQ(GoldenFile("fixture_figure.svg"), FixtureSvg()); }

// The figure is read by XML tools: every text escaped, also what XML cannot hold.
TEST(FigureTest, WellFormedWhateverTheTexts) {
  ::vardel::testing::TempDirectory directory;
  const std::string svg = FixtureSvg("<b> & \"quotes\" 'too' \x01 \xff\xfe end");
  EXPECT_NE(std::string::npos,
            svg.find("&lt;b&gt; &amp; &quot;quotes&quot; &apos;too&apos; ? ?? end"));
  directory.Write("texts.svg", svg);
  directory.Write("fixture.svg", FixtureSvg());
  // Byte sequences that look like UTF-8 to a lead-byte check but are none,
  // or name characters that XML cannot hold.
  const struct {
    const char* name;
    const char* bytes;
  } kNotXml[] = {{"surrogate.svg", "\xed\xa0\x80"},
                 {"fffe.svg", "\xef\xbf\xbe"},
                 {"ffff.svg", "\xef\xbf\xbf"},
                 {"overlong.svg", "\xe0\x80\xaf"},
                 {"beyond.svg", "\xf4\x90\x80\x80"}};
  for (const auto& text : kNotXml) {
    directory.Write(text.name, FixtureSvg(std::string("title ") + text.bytes + " end"));
  }
  for (const char* name : {"texts.svg", "fixture.svg", "surrogate.svg", "fffe.svg", "ffff.svg",
                           "overlong.svg", "beyond.svg"}) {
    EXPECT_EQ(0, Shell("xmllint --noout '" + (directory.path() / name).string() + "'")) << name;
  }
}

TEST(FigureTest, RendersToAPngOfItsSize) {
  ::vardel::testing::TempDirectory directory;
  directory.Write("fixture.svg", FixtureSvg());
  const std::string png = (directory.path() / "fixture.png").string();
  // 254 dots an inch are 10 a millimetre: the default 90 mm by 60 mm.
  ASSERT_EQ(0, Shell("rsvg-convert -d 254 -p 254 -o '" + png + "' '" +
                     (directory.path() / "fixture.svg").string() + "'"));
  // The PNG header's first chunk holds the width and the height, big-endian.
  const std::string bytes = directory.Read("fixture.png");
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ("\x89PNG", bytes.substr(0, 4));
  auto number = [&](std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  EXPECT_EQ(900u, number(16));
  EXPECT_EQ(600u, number(20));
}

TEST(FigureTest, CurvesAsLinesAndTheRecordAsBlackPoints) {
  const Series model = FixtureModel(), record = FixtureRecord();
  const plot::Figure figure = HydrographFigure({{&model}, &record, nullptr, nullptr}, {}, {});
  EXPECT_EQ("Time from inception (s)", figure.xTitle.Text());
  ASSERT_EQ(1u, figure.panels.size());
  const plot::Panel& panel = figure.panels.front();
  EXPECT_EQ("Flow height (m)", panel.yTitle.Text());
  EXPECT_TRUE(panel.includesZero);
  ASSERT_EQ(2u, panel.series.size());
  EXPECT_EQ(plot::Mark::kLine, panel.series[0].mark);
  EXPECT_EQ(0, panel.series[0].slot);
  EXPECT_EQ(plot::Mark::kPoints, panel.series[1].mark);
  EXPECT_EQ(plot::kNeutralSlot, panel.series[1].slot);
  EXPECT_EQ("rec.dat", panel.series[1].label);
}

}  // namespace
}  // namespace vardel::compare

namespace vardel::compare {
namespace {

// The clock axis's title gives the dates of the times shown, both when they
// pass midnight, whatever time range is asked for.
TEST(FigureTest, ClockAxisNamesTheDatesItShows) {
  const Series model = FixtureModel(), record = FixtureRecord();  // 0 to 130 s
  struct Case {
    double from, to;  // TimeRange::Kind::kGiven when from < to
    std::string title;
  };
  const Case cases[] = {
      {0, 0, "Clock time from 2025-08-14 to 2025-08-15"},
      {0, 50, "Clock time on 2025-08-14"},
      {70, 130, "Clock time on 2025-08-15"},
      {0, 3 * 86400.0, "Clock time from 2025-08-14 to 2025-08-17"},
  };
  for (const Case& c : cases) {
    FigureChoices choices;
    choices.clock = ClockOf(2025, 8, 14, 23, 59, 0, 0, 120);
    if (c.from < c.to) choices.timeRange = {TimeRange::Kind::kGiven, c.from, c.to};
    const plot::Figure figure =
        HydrographFigure({{&model}, &record, nullptr, nullptr}, choices, {});
    EXPECT_EQ(c.title, figure.xTitle.name) << c.from << ":" << c.to;
    EXPECT_EQ("+02:00", figure.xTitle.unit);
  }
}

}  // namespace
}  // namespace vardel::compare
