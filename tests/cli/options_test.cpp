#include "cli/options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vardel::cli {
namespace {

enum { kOutput, kForce, kFormat, kFormatted, kBetween };

constexpr std::array kOptions = {
    OptionRule{"output", 'o', Value::kRequired, kOutput},
    OptionRule{"force", 'f', Value::kNone, kForce},
    OptionRule{"format", 0, Value::kRequired, kFormat},
    OptionRule{"formatted", 0, Value::kNone, kFormatted},
    OptionRule{"between", 'b', Value::kTwo, kBetween},
    OptionRule{"help", 'h', Value::kNone, kHelpId},
    kVersionOption,
};

ParseResult Parse(std::vector<std::string> words) {
  std::vector<const char*> argv = {"program"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  return ParseArguments(kOptions, static_cast<int>(argv.size()), argv.data());
}

// Each option as "id=value", then the operands, for comparing in one line.
std::string Shape(const ParseResult& result) {
  if (const auto* error = std::get_if<UsageError>(&result)) return "error: " + error->message;
  if (const auto* special = std::get_if<Special>(&result)) {
    return *special == Special::kHelp ? "help" : "version";
  }
  const auto& arguments = std::get<Arguments>(result);
  std::string shape;
  for (const GivenOption& option : arguments.options) {
    shape += std::to_string(option.id) + "=" + option.value;
    if (!option.second.empty()) shape += "," + option.second;
    shape += " ";
  }
  for (const std::string& operand : arguments.operands) shape += "[" + operand + "]";
  return shape;
}

TEST(OptionsTest, ReadsAsGetoptLongDoes) {
  const struct {
    std::vector<std::string> words;
    std::string shape;
  } kCases[] = {
      {{}, ""},
      {{"a", "-o", "x", "b"}, "0=x [a][b]"},
      {{"-ox", "-f"}, "0=x 1= "},
      {{"-fo", "x"}, "1= 0=x "},
      {{"--output=x", "--output", "y"}, "0=x 0=y "},
      {{"--out", "x", "--fo"},
       "error: option '--fo' is ambiguous; possibilities: '--force' "
       "'--format' '--formatted'"},
      {{"--forc"}, "1= "},
      {{"--format", "t"}, "2=t "},  // an exact name beats the longer ones
      {{"--formatt"}, "3= "},
      {{"--", "-f", "--help"}, "[-f][--help]"},
      {{"-", "a"}, "[-][a]"},
      {{"--output="}, "0= "},
      {{"a", "--help", "--bogus"}, "help"},
      {{"--bogus", "--help"}, "error: unrecognized option '--bogus'"},
      {{"--bogus=1"}, "error: unrecognized option '--bogus=1'"},
      {{"--vers"}, "version"},
      {{"-h"}, "help"},
      {{"-x"}, "error: invalid option -- 'x'"},
      {{"-o"}, "error: option requires an argument -- 'o'"},
      {{"--output"}, "error: option '--output' requires an argument"},
      {{"--force=yes"}, "error: option '--force' doesn't allow an argument"},
      {{"--\x1b]0;x\a"}, "error: unrecognized option '--\\x1B]0;x\\x07'"},
      // An option of two values takes the next two arguments, whatever they are.
      {{"--between", "a", "-f", "c"}, "4=a,-f [c]"},
      {{"--bet=a", "b"}, "4=a,b "},
      {{"-ba", "b", "-bc", "d"}, "4=a,b 4=c,d "},
      {{"--between", "a"}, "error: option '--between' requires two arguments"},
      {{"-b", "a"}, "error: option requires two arguments -- 'b'"},
  };
  for (const auto& c : kCases) {
    std::string words;
    for (const std::string& word : c.words) words += word + " ";
    EXPECT_EQ(c.shape, Shape(Parse(c.words))) << words;
  }
}

TEST(OptionsTest, UsageErrorTextPointsToHelp) {
  EXPECT_EQ("prog: invalid option -- 'x'\nTry 'prog --help' for more information.\n",
            UsageErrorText("prog", "invalid option -- 'x'"));
}

TEST(OptionsTest, ValuesInOrder) {
  const Arguments arguments = std::get<Arguments>(Parse({"-oa", "-f", "--output", "b"}));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), arguments.ValuesOf(kOutput));
  EXPECT_TRUE(arguments.Has(kForce));
  EXPECT_FALSE(arguments.Has(kFormat));
}

}  // namespace
}  // namespace vardel::cli
