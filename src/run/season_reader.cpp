#include "run/season_reader.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>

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

// The file a path names, whatever way it is spelled ("a/../b/event.toml").
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::vector<std::string> ReadEvents(const EventTable& season, std::string_view fileName) {
  const std::string folder = FolderOf(fileName);
  const std::optional<FileIdentity> itself = IdentityOf(std::string(fileName));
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
      std::vector<std::string> matched = Matches(path);
      // The season file is no surge of its own: a glob beside it leaves it out.
      std::erase_if(
          matched, [&](const std::string& match) { return itself && IdentityOf(match) == itself; });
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
      if (itself && IdentityOf(path) == itself) {
        season.source().Fail(
            element, "events in [season]: \"" + VisibleText(name) + "\" is the season file itself");
      }
      events.push_back(path);
    }
  }
  std::vector<std::optional<FileIdentity>> identities;
  for (const std::string& event : events) {
    const std::optional<FileIdentity> identity = IdentityOf(event);
    const auto same = std::find(identities.begin(), identities.end(), identity);
    if (identity && same != identities.end()) {
      const std::string& first = events[static_cast<std::size_t>(same - identities.begin())];
      season.source().Fail(
          node,
          "events in [season] names \"" + VisibleText(event) + "\"" +
              (first == event ? " twice" : ", the file of \"" + VisibleText(first) + "\", again"));
    }
    identities.push_back(identity);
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
  plan.events = ReadEvents(season, fileName);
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
