#include "textio/number_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "errors/error_codes.h"
#include "support/error_of.h"

namespace vardel {
namespace {

constexpr const char* kLine = "#####.### ####.###";
constexpr const char* kRow =
    " ##.##    ##.##     ##.##      ###.#  ##.##   ##.## ####.#   #.####  ##.##";

struct TemplateCase {
  const char* numberTemplate;
  std::vector<float> values;
  const char* expected;
};

const TemplateCase kCases[] = {
    // Leading zero, sign, right justification.
    {kLine, {0.5f, 1.25f}, "    0.500    1.250"},
    {kLine, {123.4567f, -2.5f}, "  123.457   -2.500"},
    {kLine, {0.0f, 0.0f}, "    0.000    0.000"},
    {kLine, {-0.0f, -0.0f}, "    0.000    0.000"},
    {"#.###", {-0.5f}, "-.500"},
    {"#.###", {0.25f}, "0.250"},
    {".##", {0.25f}, ".25"},
    {"###", {-12.5f}, "-13"},
    {"###.", {7.0f}, "  7."},
    // A negative value rounded to zero keeps its sign.
    {kLine, {-0.0004f, 12345.678f}, "   -0.000 %12345.678"},
    {"#.###", {-0.0004f}, "-.000"},
    {"#.###", {-1e-30f}, "-.000"},
    // Half away from zero on the exact value of the single.
    {kLine, {0.0005f, -0.0005f}, "    0.001   -0.001"},
    {"##.##", {0.875f}, " 0.88"},
    {"##.##", {-0.875f}, "-0.88"},
    {"##.##", {0.005f}, " 0.00"},
    {"##.##", {2.675f}, " 2.67"},
    {"#.###", {1.0005f}, "1.000"},
    {"####.#", {125.25f}, " 125.3"},
    {"#.###", {0.9996f}, "1.000"},
    // Up to 4 positions too many: "%" and the fixed form, wider than the field.
    {kLine, {123456.7f, 9999.9996f}, "%123456.703 %10000.000"},
    {"##.##", {-10.0f}, "%-10.00"},
    {"#.###", {9.9996f}, "%10.000"},
    {"###.#", {-99.96f}, "%-100.0"},
    {"#####.###", {123456789.0f}, "%123456792.000"},
    {".##", {-0.5f}, "%-.50"},
    // More: the scientific form.
    {kLine, {1e10f, -1e10f}, "% 1000.000E+07 %-100.000E+08"},
    {"#####.###", {1234567890.0f}, "% 1234.568E+06"},
    {"#####.###", {-123456789.0f}, "%-1234.568E+05"},
    {"#####.###", {-12345678.0f}, "%-12345678.000"},
    {"###", {9999999.0f}, "%9999999"},
    {"###", {99999999.0f}, "% 10E+07"},
    {"#", {-99999.0f}, "%-1E+05"},
    {".##", {123456.0f}, "% .12E+06"},
    {"##.##", {std::numeric_limits<float>::max()}, "% 3.40E+38"},
    // Literal text around the fields, trailing text always written.
    {"Intercept is:                ####.###     ",
     {-1.2345f},
     "Intercept is:                  -1.235     "},
    {"Correlation coefficient (r):    #.###   ",
     {0.9996f},
     "Correlation coefficient (r):    1.000   "},
    {"Correlation coefficient (r):     #.#### ",
     {0.5f},
     "Correlation coefficient (r):     0.5000 "},
    {kRow,
     {2.5f, 1.234f, 0.875f, 150.0f, 1.5f, 37.5f, 125.25f, 0.6667f, 10.0f},
     "  2.50     1.23      0.88      150.0   1.50   37.50  125.3   0.6667  10.00"},
    // A "." not next to a "#" is literal; a field ends at its second ".".
    {"a. ## .b", {5.0f}, "a.  5 .b"},
    {"##.#.#", {1.25f, 0.5f}, " 1.3.5"},
    {"#..", {3.0f}, "3.."},
    // More values than fields restart the template; fewer end before the empty field.
    {"x=## ", {1.0f, 2.0f, 3.0f}, "x= 1 x= 2 x= 3 "},
    {"<##|##>", {1.0f, 2.0f, 3.0f}, "< 1| 2>< 3|"},
    {kLine, {1.0f}, "    1.000 "},
    {"a ## b", {}, "a "},
    // The widest field.
    {"###########.############", {0.1f}, "          0.100000001490"},
};

TEST(FormatWithTemplateTest, LaysOutValuesInTheTemplate) {
  for (const TemplateCase& c : kCases) {
    SCOPED_TRACE(std::string("template \"") + c.numberTemplate + "\", first value " +
                 (c.values.empty() ? "none" : std::to_string(c.values[0])));
    EXPECT_EQ(c.expected, FormatWithTemplate(c.numberTemplate, c.values));
  }
}

TEST(FormatWithTemplateTest, InitializerListMatchesSpan) {
  const float values[] = {3.5f, -7.25f};
  EXPECT_EQ(FormatWithTemplate(kLine, values), FormatWithTemplate(kLine, {3.5f, -7.25f}));
}

int ErrorOf(const char* numberTemplate, float value) {
  return testing::ErrorOf([&] { FormatWithTemplate(numberTemplate, {value}); });
}

TEST(FormatWithTemplateTest, RefusesTemplatesWithoutAUsableField) {
  const char* const kRefused[] = {
      "",
      "no field here",
      ". .",
      "#########################",     // 25 positions
      "############.############",     // 25 with the point
      "## ##########.##############",  // a later field too wide
  };
  for (const char* numberTemplate : kRefused) {
    EXPECT_EQ(kIllegalFunctionCall, ErrorOf(numberTemplate, 1.0f)) << '"' << numberTemplate << '"';
  }
  EXPECT_EQ(0, ErrorOf("########################", 1.0f));
  EXPECT_EQ(0, ErrorOf("###########.############", 1.0f));
}

TEST(FormatWithTemplateTest, RefusesValuesThatAreNotFinite) {
  EXPECT_EQ(kIllegalFunctionCall, ErrorOf(kLine, std::numeric_limits<float>::infinity()));
  EXPECT_EQ(kIllegalFunctionCall, ErrorOf(kLine, -std::numeric_limits<float>::infinity()));
  EXPECT_EQ(kIllegalFunctionCall, ErrorOf(kLine, std::nanf("")));
}

}  // namespace
}  // namespace vardel
