#include "compare/figure.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "compare/compare_fixture.h"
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
  return FigureSvg(HydrographFigure({&model, &other}, &record, title));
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
  ASSERT_EQ(0, Shell("rsvg-convert -o '" + png + "' '" +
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
  EXPECT_EQ(800u, number(16));
  EXPECT_EQ(500u, number(20));
}

TEST(FigureTest, AxesAreRoundAndCoverTheData) {
  const Series model = FixtureModel(), record = FixtureRecord();
  const Figure figure = HydrographFigure({&model}, &record, "");
  EXPECT_EQ(0, figure.x.low);
  EXPECT_EQ(140, figure.x.high);
  EXPECT_EQ(20, figure.x.step);
  EXPECT_EQ(0, figure.y.low);
  EXPECT_EQ(2.5, figure.y.high);  // room above the peak of 2
  EXPECT_EQ("Time from inception (s)", figure.xLabel);
  EXPECT_EQ("Flow height (m)", figure.yLabel);
  ASSERT_EQ(2u, figure.data.size());
  EXPECT_EQ(Figure::Style::kOpenCircles, figure.data[1].style);
  EXPECT_EQ("rec.dat", figure.data[1].label);
}

}  // namespace
}  // namespace vardel::compare
