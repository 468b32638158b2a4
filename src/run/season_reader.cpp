#include "run/season_reader.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>

#include "run/event_reader.h"
#include "run/uncertainty_reader.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

constexpr std::string_view kTopKeys[] = {"season", "uncertainty"};
constexpr std::string_view kSeasonKeys[] = {"events", "table", "svg", "width", "seed", "resamples"};

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  return std::string(path.substr(0, slash + 1));
}

bool IsPattern(const std::string& name) { return name.find_first_of("*?[") != std::string::npos; }

// The files a pattern names, sorted; none when it matches nothing.
std::vector<std::string> Matches(const std::string& pattern) {
  glob_t found{};
  std::vector<std::string> names;
  if (glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) names.emplace_back(found.gl_pathv[i]);
  }
  globfree(&found);
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ReadEvents(const EventTable& season, const std::string& folder) {
  const toml::node& node = season.Need("events", "the event files of the surges, or globs");
  if (!node.is_array() || node.as_array()->empty()) {
    season.source().Fail(node,
                         "events in [season] must be a list of event files or globs, "
                         "not empty");
  }
  std::vector<std::string> events;
  for (const toml::node& element : *node.as_array()) {
    const std::string name = season.TextOf("events", element);
    const std::string path = name.front() == '/' ? name : folder + name;
    if (IsPattern(name)) {
      const std::vector<std::string> matched = Matches(path);
      if (matched.empty()) {
        season.source().Fail(element,
                             "events in [season]: \"" + VisibleText(name) + "\" matches no file");
      }
      events.insert(events.end(), matched.begin(), matched.end());
    } else {
      if (!IsFile(path)) {
        season.source().Fail(element,
                             "events in [season]: \"" + VisibleText(name) + "\" is not a file");
      }
      events.push_back(path);
    }
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (std::find(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(i), events[i]) !=
        events.begin() + static_cast<std::ptrdiff_t>(i)) {
      season.source().Fail(node,
                           "events in [season] names \"" + VisibleText(events[i]) + "\" twice");
    }
  }
  if (events.size() < 2) {
    season.source().Fail(node,
                         "a season needs at least 2 events: its statistics are over "
                         "surges");
  }
  return events;
}

}  // namespace

SeasonPlan::SeasonPlan(const std::string& fileName, std::shared_ptr<const toml::table> document)
    : source_(fileName), document_(std::move(document)) {}

bool SeasonPlan::HasUncertainty() const { return document_->get("uncertainty") != nullptr; }

UncertaintyPlan SeasonPlan::UncertaintyFor(EventMode mode,
                                           const std::vector<HydrographEntry>& hydrographs) const {
  const EventTable top(source_, *document_, std::string(kTopLevel));
  return ReadUncertainty(top.SubTable("uncertainty", "the study of each surge"), mode, hydrographs);
}

std::optional<SeasonPlan> ReadSeason(std::string_view text, std::string_view fileName) {
  const EventSource source(fileName);
  auto document = std::make_shared<toml::table>();
  try {
    *document = toml::parse(text, fileName);
  } catch (const toml::parse_error& error) {
    source.Fail(error.source().begin, "not valid TOML: " + VisibleText(error.description()));
  }
  if (document->get("season") == nullptr) return std::nullopt;
  const EventTable top(source, *document, std::string(kTopLevel));
  top.RefuseUnknownKeys(kTopKeys);
  const EventTable season = top.SubTable("season", "the season's events");
  season.RefuseUnknownKeys(kSeasonKeys);
  SeasonPlan plan{std::string(fileName), document};
  plan.events = ReadEvents(season, FolderOf(fileName));
  plan.table = season.Text("table", "the season's table, relative to the output folder");
  plan.svg = season.OptionalText("svg");
  if (plan.svg == plan.table) {
    season.source().Fail(*season.Find("svg"), "svg in [season] names the table's file");
  }
  if (const toml::node* width = season.Find("width")) plan.width = season.Positive("width", *width);
  if (const toml::node* seed = season.Find("seed")) {
    const std::int64_t value = season.Integer("seed", *seed);
    if (value < 0) season.source().Fail(*seed, "seed in [season] must be 0 or more");
    plan.seed = static_cast<std::uint64_t>(value);
  }
  if (const toml::node* resamples = season.Find("resamples")) {
    plan.resamples = season.Integer("resamples", *resamples);
    if (plan.resamples < 100 || plan.resamples > 100'000) {
      season.source().Fail(*resamples, "resamples in [season] must be from 100 to 100000");
    }
  }
  return plan;
}

}  // namespace vardel::run
