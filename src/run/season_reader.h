#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/event.h"
#include "run/event_table.h"

namespace vardel::run {

/// A season file: the events of one site's surges, run each as its own
/// event, and the table and statistics over them.
class SeasonPlan final {
 public:
  SeasonPlan(const std::string& fileName, std::shared_ptr<const toml::table> document);

  std::vector<std::string> events;  // the event files, in order (globs sorted)
  std::string table;                // the tidy table, relative to the output folder
  std::string svg;                  // the figure of K against volume; empty: none
  double width = 0;                 // m: the volumes are the width's (0: per metre)
  std::uint64_t seed = 1;           // the bootstrap over surges
  std::int64_t resamples = 1000;

  /// Whether the season gives an [uncertainty] table for events without one.
  bool HasUncertainty() const;
  /// The season's [uncertainty] as an event of `mode` with `hydrographs`
  /// reads it. Throws EventError at its place in the season file.
  UncertaintyPlan UncertaintyFor(EventMode mode,
                                 const std::vector<HydrographEntry>& hydrographs) const;

 private:
  EventSource source_;
  std::shared_ptr<const toml::table> document_;
};

/// The season of a file whose top level has [season], read and checked:
/// every event named exists (a glob matches at least one file), relative to
/// the season file's folder. Throws EventError. None when the file has no
/// [season] table: then it is an event file.
std::optional<SeasonPlan> ReadSeason(std::string_view text, std::string_view fileName);

}  // namespace vardel::run
