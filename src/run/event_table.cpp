#include "run/event_table.h"

#include <algorithm>
#include <cmath>

#include "cli/single_value.h"
#include "run/event_reader.h"
#include "run/level_text.h"
#include "run/nearest_name.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

std::string TypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

}  // namespace

// Built by appending: g++ 12 at -O3 takes a literal + a temporary string for
// an overlapping copy (-Wrestrict).
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += VisibleText(text);
  quoted += '\'';
  return quoted;
}

double NumberOf(const toml::node& node) {
  return node.is_integer() ? static_cast<double>(**node.as_integer()) : **node.as_floating_point();
}

void EventSource::Fail(const toml::source_position& at, const std::string& what) const {
  throw EventError(VisibleText(fileName_) + ":" + std::to_string(at.line) + ":" +
                   std::to_string(at.column) + ": " + what);
}

void EventSource::Fail(const toml::node& node, const std::string& what) const {
  Fail(node.source().begin, what);
}

std::string EventTable::In() const { return name_ == kTopLevel ? std::string() : " in " + name_; }

void EventTable::RefuseUnknownKeys(std::span<const std::string_view> known) const {
  for (auto&& [key, value] : table_) {
    if (std::find(known.begin(), known.end(), key.str()) == known.end()) UnknownKey(key, known);
  }
}

void EventTable::UnknownKey(const toml::key& key, std::span<const std::string_view> known) const {
  std::string what = "unknown key " + Quoted(key.str()) + In();
  const std::string_view nearest = NearestName(key.str(), known);
  if (!nearest.empty()) {
    what += "; did you mean " + Quoted(nearest) + "?";
  } else {
    what += name_ == kTopLevel ? "; the top-level keys are" : "; the keys of " + name_ + " are";
    for (std::size_t i = 0; i < known.size(); ++i) what += (i ? ", " : " ") + std::string(known[i]);
  }
  source_.Fail(key.source().begin, what);
}

void EventTable::WrongType(std::string_view key, const toml::node& node,
                           std::string_view expected) const {
  source_.Fail(node, std::string(key) + In() + " must be " + std::string(expected) + ", not " +
                         TypeName(node.type()));
}

const toml::node& EventTable::Need(std::string_view key, std::string_view expected) const {
  const toml::node* node = Find(key);
  if (node == nullptr) {
    source_.Fail(table_.source().begin,
                 "missing key " + Quoted(key) + In() + " (" + std::string(expected) + ")");
  }
  return *node;
}

EventTable EventTable::SubTable(std::string_view key, std::string_view expected) const {
  const toml::node& node = Need(key, expected);
  if (!node.is_table()) WrongType(key, node, "a table");
  // "[stations]" at the top level, "[stations.a]" below it (appended: see Quoted).
  std::string name =
      name_ == kTopLevel ? std::string("[") : name_.substr(0, name_.size() - 1) + ".";
  name += key;
  name += ']';
  return EventTable(source_, *node.as_table(), name);
}

std::string EventTable::Text(std::string_view key, std::string_view expected) const {
  return TextOf(key, Need(key, expected));
}

std::string EventTable::OptionalText(std::string_view key) const {
  const toml::node* node = Find(key);
  return node ? TextOf(key, *node) : std::string();
}

std::string EventTable::TextOf(std::string_view key, const toml::node& node) const {
  if (!node.is_string()) WrongType(key, node, "a string");
  std::string text = **node.as_string();
  if (text.empty()) source_.Fail(node, std::string(key) + In() + " is empty");
  if (text.find('\0') != std::string::npos) {
    source_.Fail(node, std::string(key) + In() + " holds a NUL character");
  }
  return text;
}

float EventTable::SingleOf(std::string_view key, const toml::node& node) const {
  if (!node.is_number()) WrongType(key, node, "a number");
  const double value = NumberOf(node);
  switch (cli::SingleFaultOf(value)) {
    case cli::SingleFault::kNotFinite:
      source_.Fail(node, std::string(key) + In() + " must be a finite number");
    case cli::SingleFault::kBeyondSingle:
      source_.Fail(node, std::string(key) + In() + " = " + DoubleText(value) +
                             " is beyond the range of a single");
    default:
      break;
  }
  return static_cast<float>(value);
}

float EventTable::Positive(std::string_view key, const toml::node& node) const {
  const float value = SingleOf(key, node);
  if (cli::PositiveSingleFaultOf(value) == cli::SingleFault::kNotAbove0) {
    source_.Fail(node, std::string(key) + In() + " must be above 0, not " + ShortestDecimal(value));
  }
  return value;
}

float EventTable::Slope(std::string_view key, const toml::node& node) const {
  const float value = Positive(key, node);
  if (value >= 1) {
    const std::string ratio = ShortestDecimal(value);
    source_.Fail(node, std::string(key) + " " + ratio + " is a ratio of " + ratio + ", " +
                           ShortestDecimal(value * 100) + " %: give " +
                           ShortestDecimal(value / 100));
  }
  return value;
}

float EventTable::Positive(std::string_view key, std::string_view expected) const {
  return Positive(key, Need(key, expected));
}

std::int64_t EventTable::Integer(std::string_view key, const toml::node& node) const {
  if (!node.is_integer()) WrongType(key, node, "a whole number");
  return **node.as_integer();
}

}  // namespace vardel::run
