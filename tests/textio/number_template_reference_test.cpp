// Checks the number templates against a slow, exact model of the layout: the exact
// decimal expansion of each single from its significand and binary exponent, rounded
// to 16 significant digits, then laid out digit place by digit place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/single_bits.h"
#include "textio/digit_string.h"
#include "textio/number_template.h"

namespace vardel {
namespace {

// ---- Exact decimal expansion -------------------------------------------------------

// A natural number in base 10^9 limbs, least significant first.
using BigNumber = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimbBase = 1'000'000'000;

BigNumber Multiply(BigNumber number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    number.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
  return number;
}

std::string ToDecimalText(const BigNumber& number) {
  std::string text = std::to_string(number.back());
  for (auto limb = number.rbegin() + 1; limb != number.rend(); ++limb) {
    char part[16];
    std::snprintf(part, sizeof part, "%09u", *limb);
    text += part;
  }
  return text;
}

// powers[k] = base^k for k = 0 .. count - 1.
std::vector<BigNumber> PowerTable(std::uint32_t base, int count) {
  std::vector<BigNumber> powers{BigNumber{1}};
  while (static_cast<int>(powers.size()) < count) {
    powers.push_back(Multiply(powers.back(), base));
  }
  return powers;
}

// value = 0.digits x 10^N, digits without leading or trailing zeros; zero has none.
struct Decimal {
  std::string digits;
  int N = 0;
  bool negative = false;
};

// A finite single is m x 2^e with m below 2^24 and e from -149 to 104; for e < 0
// that is m x 5^-e / 10^-e.
Decimal ExactDecimal(float value) {
  static const std::vector<BigNumber> kPowersOf5 = PowerTable(5, 150);
  static const std::vector<BigNumber> kPowersOf2 = PowerTable(2, 105);
  const auto bits = testing::Bits(value);
  const int biased = static_cast<int>(bits >> 23 & 0xff);
  std::uint32_t m = bits & 0x7fffff;
  int e = -149;
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  Decimal result;
  if (m == 0) {
    return result;
  }
  result.negative = (bits >> 31) != 0;
  const BigNumber scaled = Multiply(e < 0 ? kPowersOf5[-e] : kPowersOf2[e], m);
  result.digits = ToDecimalText(scaled);
  result.N = static_cast<int>(result.digits.size()) - std::max(-e, 0);
  result.digits.erase(result.digits.find_last_not_of('0') + 1);
  return result;
}

// Rounds to nearest at `count` significant digits, an exact tie to an even last digit.
Decimal RoundSignificant(Decimal number, std::size_t count) {
  if (number.digits.size() <= count) {
    return number;
  }
  const std::string dropped = number.digits.substr(count);
  number.digits.resize(count);
  const bool tie = dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
  const bool up = dropped[0] > '5' || (dropped[0] == '5' && !tie) ||
                  (tie && (number.digits.back() - '0') % 2 == 1);
  if (up) {
    int i = static_cast<int>(count) - 1;
    for (; i >= 0 && number.digits[i] == '9'; --i) {
      number.digits[i] = '0';
    }
    if (i < 0) {
      number.digits.insert(number.digits.begin(), '1');
      ++number.N;
    } else {
      ++number.digits[i];
    }
  }
  number.digits.erase(number.digits.find_last_not_of('0') + 1);
  return number;
}

// ---- Layout by digit places ---------------------------------------------------------

// The digits of a number by decimal place: place j holds the digit of 10^j.
class Places {
 public:
  static constexpr int kLowest = -90;
  static constexpr int kHighest = 45;

  explicit Places(const Decimal& number) {
    for (std::size_t i = 0; i < number.digits.size(); ++i) {
      At(number.N - 1 - static_cast<int>(i)) = number.digits[i] - '0';
    }
  }

  int& At(int place) { return digits_[place - kLowest]; }
  int Digit(int place) const { return digits_[place - kLowest]; }

  int Highest() const {  // below kLowest when zero
    int place = kHighest;
    while (place >= kLowest && Digit(place) == 0) {
      --place;
    }
    return place;
  }

  // Keeps the places from `lowestKept` up, half up on the digit just below it.
  void RoundAt(int lowestKept) {
    bool up = Digit(lowestKept - 1) >= 5;
    for (int place = kLowest; place < lowestKept; ++place) {
      At(place) = 0;
    }
    for (int place = lowestKept; up; ++place) {
      up = ++At(place) == 10;
      if (up) {
        At(place) = 0;
      }
    }
  }

  std::string Text(int from, int to) const {  // places from..to, descending
    std::string text;
    for (int place = from; place >= to; --place) {
      text += static_cast<char>('0' + Digit(place));
    }
    return text;
  }

 private:
  std::array<int, kHighest - kLowest + 1> digits_{};
};

struct Shape {
  int p;
  int q;
  bool point;
};

std::string ScientificText(const Shape& shape, const Decimal& number) {
  int d = std::max(shape.p - 1, 0);
  if (d + shape.q == 0) {
    d = 1;
  }
  Places places(number);
  places.RoundAt(places.Highest() - (d + shape.q) + 1);
  const int lead = places.Highest();
  const int exponent = lead + 1 - d;
  std::string text = number.negative ? "%-" : "% ";
  text += places.Text(lead, lead - d + 1);
  if (shape.point) {
    text += "." + places.Text(lead - d, lead - d - shape.q + 1);
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

// `number` is the single's value rounded to 16 significant digits.
std::string ReferenceField(const Shape& shape, const Decimal& number) {
  Places places(number);
  places.RoundAt(-shape.q);
  const int lead = places.Highest();
  std::string integer = lead >= 0 ? places.Text(lead, 0) : "";
  const std::string sign = number.negative ? "-" : "";
  const int needed = static_cast<int>(integer.size() + sign.size());
  const std::string fraction = shape.point ? "." + places.Text(-1, -shape.q) : "";
  if (needed > shape.p + 4) {
    return ScientificText(shape, number);
  }
  if (needed > shape.p) {
    return "%" + sign + integer + fraction;
  }
  if (integer.empty() && needed < shape.p) {
    integer = "0";
  }
  const std::string text = sign + integer + fraction;
  const std::size_t width = shape.p + (shape.point ? 1 + shape.q : 0);
  return std::string(width - text.size(), ' ') + text;
}

// ---- Values --------------------------------------------------------------------------

constexpr Shape kShapes[] = {
    {5, 3, true}, {4, 3, true}, {2, 2, true}, {3, 1, true},  {4, 1, true},
    {1, 4, true}, {1, 3, true}, {0, 2, true}, {3, 0, false}, {11, 12, true},
};

std::string ShapeText(const Shape& shape) {
  return std::string(shape.p, '#') + (shape.point ? "." + std::string(shape.q, '#') : "");
}

float RandomFiniteFloat(std::mt19937_64& random) {
  for (;;) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) {
      return value;
    }
  }
}

// Magnitudes from about 2^-20 to 2^34, where the fields show digits.
float RandomModerateFloat(std::mt19937_64& random) {
  const auto bits = static_cast<std::uint32_t>(random());
  const std::uint32_t biased = 107 + static_cast<std::uint32_t>(random() % 55);
  return std::bit_cast<float>((bits & 0x807fffffu) | biased << 23);
}

void AddWithNeighbours(std::vector<float>& values, float value, int ulps) {
  float below = value;
  float above = value;
  values.push_back(value);
  values.push_back(-value);
  for (int i = 0; i < ulps; ++i) {
    below = std::nextafter(below, 0.0f);
    above = std::nextafter(above, 1e38f);
    values.insert(values.end(), {below, above, -below, -above});
  }
}

// Values whose exact expansion has 17 significant digits ending in 5: odd m x 2^-k
// with m x 5^k of 17 digits. They decide how the 16-digit string breaks a tie.
void AddSeventeenDigitTies(std::vector<float>& values, std::mt19937_64& random) {
  for (int k = 13; k <= 24; ++k) {
    const double lowest = std::ceil(1e16 / std::pow(5.0, k));
    const double highest = std::min(1e17 / std::pow(5.0, k), 16777215.0);
    for (int i = 0; i < 300 && lowest < highest; ++i) {
      auto m = static_cast<std::uint32_t>(lowest + std::fmod(double(random()), highest - lowest));
      m |= 1;
      values.push_back(std::ldexp(static_cast<float>(m), -k));
    }
  }
}

std::vector<float> TestValues() {
  std::mt19937_64 random(20240611);
  std::vector<float> values;
  for (int i = 0; i < 120000; ++i) {
    values.push_back(RandomFiniteFloat(random));
    values.push_back(RandomModerateFloat(random));
  }
  // Ties of the fields' last places: j/10^q + half a unit, and their neighbours.
  for (int q = 0; q <= 4; ++q) {
    for (int i = 0; i < 3000; ++i) {
      const double j = static_cast<double>(random() % 2000000);
      AddWithNeighbours(values, static_cast<float>((j + 0.5) / std::pow(10.0, q)), 1);
    }
  }
  // Around every power of ten, where integer digits are added and fields overflow.
  for (int j = -8; j <= 13; ++j) {
    for (int q = 0; q <= 4; ++q) {
      const double power = std::pow(10.0, j);
      const double half = 0.5 / std::pow(10.0, q);
      for (double edge : {power, power - half, power + half}) {
        if (edge > 0) {
          AddWithNeighbours(values, static_cast<float>(edge), 3);
        }
      }
    }
  }
  AddSeventeenDigitTies(values, random);
  return values;
}

struct TestValue {
  float value;
  Decimal digits;  // the exact value rounded to 16 significant digits
};

const std::vector<TestValue>& Values() {
  static const std::vector<TestValue> kValues = [] {
    std::vector<TestValue> values;
    for (float value : TestValues()) {
      values.push_back({value, RoundSignificant(ExactDecimal(value), 16)});
    }
    return values;
  }();
  return kValues;
}

std::string Describe(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (0x%08x)", value, testing::Bits(value));
  return text;
}

// ---- Tests ---------------------------------------------------------------------------

TEST(NumberTemplateReferenceTest, DigitStringIsTheExactValueRoundedTo16Digits) {
  int failures = 0;
  for (const auto& [value, expected] : Values()) {
    const DigitString actual = MakeDigitString(value);
    const std::string digits(actual.digits.data(), actual.count);
    if (digits != expected.digits || (actual.count > 0 && actual.decimalExponent != expected.N) ||
        actual.negative != expected.negative) {
      ADD_FAILURE() << Describe(value) << ": " << digits << " E" << actual.decimalExponent
                    << ", exact " << expected.digits << " E" << expected.N;
      if (++failures == 20) {
        return;
      }
    }
  }
}

TEST(NumberTemplateReferenceTest, EveryFieldShapeMatchesTheExactLayout) {
  for (const Shape& shape : kShapes) {
    const std::string field = ShapeText(shape);
    SCOPED_TRACE("field \"" + field + "\"");
    int failures = 0;
    for (const auto& [value, digits] : Values()) {
      const std::string expected = ReferenceField(shape, digits);
      const std::string actual = FormatWithTemplate(field, {value});
      if (actual != expected) {
        ADD_FAILURE() << Describe(value) << ": \"" << actual << "\", expected \"" << expected
                      << '"';
        if (++failures == 10) {
          break;
        }
      }
    }
  }
}

// The lines of the program's own templates: every field replaced in place.
TEST(NumberTemplateReferenceTest, ProgramTemplatesReplaceEachField) {
  const char* const kTemplates[] = {
      "#####.### ####.###",
      "Intercept is:                ####.###     ",
      "Correlation coefficient (r):    #.###   ",
      " ##.##    ##.##     ##.##      ###.#  ##.##   ##.## ####.#   #.####  ##.##",
      "Intercept is:                 ####.### ",
      "Correlation coefficient (r):     #.#### ",
  };
  const std::regex fieldPattern(R"(#+(\.#*)?|\.#+)");
  std::mt19937_64 random(7);
  for (const std::string numberTemplate : kTemplates) {
    SCOPED_TRACE('"' + numberTemplate + '"');
    for (int line = 0; line < 2000; ++line) {
      std::vector<float> values;
      std::string expected;
      auto rest = numberTemplate.cbegin();
      for (std::sregex_iterator it(numberTemplate.begin(), numberTemplate.end(), fieldPattern), end;
           it != end; ++it) {
        const std::string field = it->str();
        const std::size_t point = field.find('.');
        const Shape shape{
            static_cast<int>(std::min(point, field.size())),
            point == std::string::npos ? 0 : static_cast<int>(field.size() - point - 1),
            point != std::string::npos};
        values.push_back(line % 2 == 0 ? RandomModerateFloat(random) : RandomFiniteFloat(random));
        expected.append(rest, numberTemplate.cbegin() + it->position());
        expected += ReferenceField(shape, RoundSignificant(ExactDecimal(values.back()), 16));
        rest = numberTemplate.cbegin() + it->position() + it->length();
      }
      expected.append(rest, numberTemplate.cend());
      ASSERT_EQ(expected, FormatWithTemplate(numberTemplate, values));
    }
  }
}

}  // namespace
}  // namespace vardel
