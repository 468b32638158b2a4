#include "cli/options.h"

#include <algorithm>

#include "textio/visible_text.h"

namespace vardel::cli {
namespace {

// The parse of one command line; every argument is read once, in order.
class Parser {
 public:
  Parser(std::span<const OptionRule> options, int argc, const char* const* argv)
      : options_(options), argc_(argc), argv_(argv) {}

  ParseResult Run();

 private:
  // Each returns false when the parse has ended (result_ says how).
  bool ReadLong(std::string_view argument);
  bool ReadShortGroup(std::string_view argument);
  bool Take(const OptionRule& option, std::string value, std::string spelled);
  bool TakeValues(const OptionRule& option, std::string value, std::string spelled,
                  const std::string& missing);
  bool Fail(std::string message);
  bool NextArgument(std::string& value);

  const std::span<const OptionRule> options_;
  const int argc_;
  const char* const* argv_;
  int next_ = 1;
  Arguments arguments_;
  std::variant<std::monostate, Special, UsageError> ended_;
};

bool Parser::Fail(std::string message) {
  ended_ = UsageError{std::move(message)};
  return false;
}

bool Parser::NextArgument(std::string& value) {
  if (next_ >= argc_) return false;
  value = argv_[next_++];
  return true;
}

bool Parser::Take(const OptionRule& option, std::string value, std::string spelled) {
  if (option.id == kHelpId) {
    ended_ = Special::kHelp;
    return false;
  }
  if (option.id == kVersionId) {
    ended_ = Special::kVersion;
    return false;
  }
  arguments_.options.push_back({option.id, std::move(value), std::move(spelled), {}});
  return true;
}

// An option's value (and its second one), once it has been found; `missing`
// is the message for a command line that ends before them.
bool Parser::TakeValues(const OptionRule& option, std::string value, std::string spelled,
                        const std::string& missing) {
  std::string second;
  if (option.value == Value::kTwo && !NextArgument(second)) return Fail(missing);
  if (!Take(option, std::move(value), std::move(spelled))) return false;
  arguments_.options.back().second = std::move(second);
  return true;
}

bool Parser::ReadLong(std::string_view argument) {
  const std::string_view text = argument.substr(2);
  const std::size_t equals = text.find('=');
  const std::string_view name = text.substr(0, equals);
  const OptionRule* found = nullptr;
  std::string possibilities;
  bool ambiguous = false;
  for (const OptionRule& option : options_) {
    if (option.longName.empty() || !option.longName.starts_with(name)) continue;
    if (option.longName == name) {
      found = &option;
      ambiguous = false;
      break;
    }
    possibilities += " '--" + VisibleText(option.longName) + "'";
    if (found != nullptr && found->id != option.id) ambiguous = true;
    if (found == nullptr) found = &option;
  }
  if (found == nullptr) return Fail("unrecognized option '" + VisibleText(argument) + "'");
  if (ambiguous) {
    return Fail("option '" + VisibleText(argument) +
                "' is ambiguous; possibilities:" + possibilities);
  }
  const std::string full = "--" + std::string(found->longName);
  if (found->value == Value::kNone) {
    if (equals != std::string_view::npos) {
      return Fail("option '" + full + "' doesn't allow an argument");
    }
    return Take(*found, {}, full);
  }
  const std::string missing = found->value == Value::kTwo
                                  ? "option '" + full + "' requires two arguments"
                                  : "option '" + full + "' requires an argument";
  std::string value;
  if (equals != std::string_view::npos) {
    value = text.substr(equals + 1);
  } else if (!NextArgument(value)) {
    return Fail(missing);
  }
  return TakeValues(*found, std::move(value), full, missing);
}

bool Parser::ReadShortGroup(std::string_view argument) {
  for (std::size_t at = 1; at < argument.size(); ++at) {
    const char letter = argument[at];
    const auto option = std::find_if(options_.begin(), options_.end(), [&](const OptionRule& o) {
      return o.shortName != 0 && o.shortName == letter;
    });
    const std::string shown = VisibleText(std::string_view(&argument[at], 1));
    if (option == options_.end()) return Fail("invalid option -- '" + shown + "'");
    const std::string spelled = std::string("-") + letter;
    if (option->value == Value::kNone) {
      if (!Take(*option, {}, spelled)) return false;
      continue;
    }
    const std::string missing = option->value == Value::kTwo
                                    ? "option requires two arguments -- '" + shown + "'"
                                    : "option requires an argument -- '" + shown + "'";
    std::string value(argument.substr(at + 1));
    if (value.empty() && !NextArgument(value)) return Fail(missing);
    return TakeValues(*option, std::move(value), spelled, missing);
  }
  return true;
}

ParseResult Parser::Run() {
  bool optionsEnded = false;
  while (next_ < argc_) {
    const std::string_view argument = argv_[next_++];
    bool goOn = true;
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      arguments_.operands.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument[1] == '-') {
      goOn = ReadLong(argument);
    } else {
      goOn = ReadShortGroup(argument);
    }
    if (!goOn) break;
  }
  if (const auto* special = std::get_if<Special>(&ended_)) return *special;
  if (auto* error = std::get_if<UsageError>(&ended_)) return std::move(*error);
  return std::move(arguments_);
}

}  // namespace

bool Arguments::Has(int id) const {
  return std::any_of(options.begin(), options.end(),
                     [id](const GivenOption& option) { return option.id == id; });
}

std::vector<std::string> Arguments::ValuesOf(int id) const {
  std::vector<std::string> values;
  for (const GivenOption& option : options) {
    if (option.id == id) values.push_back(option.value);
  }
  return values;
}

ParseResult ParseArguments(std::span<const OptionRule> options, int argc, const char* const* argv) {
  return Parser(options, argc, argv).Run();
}

std::string UsageErrorText(std::string_view program, std::string_view message) {
  std::string text(program);
  text += ": ";
  text += message;
  text += "\nTry '";
  text += program;
  text += " --help' for more information.\n";
  return text;
}

std::string OptionHelp(std::span<const OptionRule> options, std::size_t docColumn) {
  std::string text;
  for (const OptionRule& rule : options) {
    if (!rule.heading.empty()) text.append(rule.heading).append("\n");
    std::string line =
        rule.shortName != 0 ? std::string("  -") + rule.shortName + ", --" : "      --";
    line.append(rule.longName);
    if (!rule.valueName.empty()) line.append(" ").append(rule.valueName);
    line.append(line.size() + 2 <= docColumn ? docColumn - line.size() : 2, ' ');
    std::string_view doc = rule.doc;
    for (;;) {
      const std::size_t end = doc.find('\n');
      text.append(line).append(doc.substr(0, end)).append("\n");
      if (end == std::string_view::npos) break;
      doc.remove_prefix(end + 1);
      line.assign(docColumn, ' ');
    }
  }
  return text;
}

}  // namespace vardel::cli
