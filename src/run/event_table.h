#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/toml_library.h"

namespace vardel::run {

/// The name of the top-level table in the messages.
inline constexpr std::string_view kTopLevel = "the top level";

/// A key as the messages quote it: 'peak_height'.
std::string Quoted(std::string_view text);

/// The event file being read, for the places of its mistakes.
class EventSource final {
 public:
  explicit EventSource(std::string_view fileName) : fileName_(fileName) {}

  /// Throws EventError: "FILE:LINE:COLUMN: what".
  [[noreturn]] void Fail(const toml::source_position& at, const std::string& what) const;
  [[noreturn]] void Fail(const toml::node& node, const std::string& what) const;

 private:
  std::string fileName_;
};

/// One table of the event file, named as its messages name it
/// ("[stations.a]"): its keys and values read with their checks, each
/// mistake thrown as an EventError at its place.
class EventTable final {
 public:
  EventTable(const EventSource& source, const toml::table& table, std::string name)
      : source_(source), table_(table), name_(std::move(name)) {}

  const toml::table& table() const { return table_; }
  const std::string& name() const { return name_; }
  const EventSource& source() const { return source_; }
  /// " in [stations.a]"; nothing at the top level.
  std::string In() const;

  /// Refuses the first key that is not one of `known`, naming the nearest.
  void RefuseUnknownKeys(std::span<const std::string_view> known) const;
  [[noreturn]] void UnknownKey(const toml::key& key, std::span<const std::string_view> known) const;
  [[noreturn]] void WrongType(std::string_view key, const toml::node& node,
                              std::string_view expected) const;

  /// The value of `key`, or none.
  const toml::node* Find(std::string_view key) const { return table_.get(key); }
  /// The value of `key`; missing, it is a mistake that says what was `expected`.
  const toml::node& Need(std::string_view key, std::string_view expected) const;
  EventTable SubTable(std::string_view key, std::string_view expected) const;

  /// A text that is not empty and holds no NUL.
  std::string Text(std::string_view key, std::string_view expected) const;
  std::string TextOf(std::string_view key, const toml::node& node) const;
  /// The text of `key`, or an empty one when it is not there.
  std::string OptionalText(std::string_view key) const;

  /// A finite number, read at double precision and rounded once to the
  /// single the model stores, as the dialogue reads a typed number.
  float SingleOf(std::string_view key, const toml::node& node) const;
  /// SingleOf a number that must be above 0: every input of the model.
  float Positive(std::string_view key, const toml::node& node) const;
  float Positive(std::string_view key, std::string_view expected) const;
  /// Positive, and below 1: a slope is a ratio, and 1 or more is per cent
  /// typed where the ratio belongs ("slope 20 is a ratio of 20, 2000 %: give 0.2").
  float Slope(std::string_view key, const toml::node& node) const;
  std::int64_t Integer(std::string_view key, const toml::node& node) const;

 private:
  const EventSource& source_;
  const toml::table& table_;
  std::string name_;
};

/// A number as written (an integer or a floating-point number), as a double.
double NumberOf(const toml::node& node);

}  // namespace vardel::run
