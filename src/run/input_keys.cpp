#include "run/input_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "run/event_inputs.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

struct InputKeyFinder {
  const EventSource& source;
  std::span<const std::string_view> ownKeys;
  std::string_view noun;
  std::array<const toml::node*, kEventInputCount> given{};

  bool Own(std::string_view name) const {
    return std::find(ownKeys.begin(), ownKeys.end(), name) != ownKeys.end();
  }

  void Read(const EventTable& table, const std::string& prefix) {
    std::vector<std::string_view> known;
    if (prefix.empty()) known.assign(ownKeys.begin(), ownKeys.end());
    known.insert(known.end(), kEventInputNames.begin(), kEventInputNames.end());
    for (auto&& [key, value] : table.table()) {
      const std::string name = prefix + std::string(key.str());
      if (prefix.empty() && Own(name)) continue;
      const int index = InputIndex(name);
      if (index >= 0) {
        if (given[index] != nullptr) {
          source.Fail(key.source().begin,
                      "the " + std::string(noun) + " " + Quoted(name) + " is given twice");
        }
        given[index] = &value;
        continue;
      }
      const bool nests = value.is_table() && (name == "stations" || name == "model" ||
                                              name == "stations.a" || name == "stations.b");
      if (nests) {
        Read(EventTable(source, *value.as_table(), table.name()), name + ".");
        continue;
      }
      table.UnknownKey(key, known);
    }
  }
};

}  // namespace

std::array<const toml::node*, kEventInputCount> FindInputKeys(
    const EventTable& table, std::span<const std::string_view> ownKeys, std::string_view noun) {
  InputKeyFinder finder{table.source(), ownKeys, noun, {}};
  finder.Read(table, "");
  return finder.given;
}

void RefuseInputOfOtherMode(const EventSource& source, EventInput input, EventMode mode,
                            const toml::node& node, std::string_view noun) {
  if (InputBelongsTo(input, mode)) return;
  source.Fail(node, "the " + std::string(noun) + " " +
                        Quoted(kEventInputNames[static_cast<std::size_t>(input)]) + " needs " +
                        (mode == EventMode::kRecorded ? "an own-parameter event ([model])"
                                                      : "a recorded event ([stations])"));
}

bool StrictSettle(const EventTable& table) {
  const toml::node* node = table.Find("settle");
  if (node == nullptr) return false;
  const std::string settle = table.TextOf("settle", *node);
  if (settle != "cycle" && settle != "strict") {
    table.source().Fail(*node, "settle" + table.In() + R"( must be "cycle" or "strict", not ")" +
                                   VisibleText(settle) + "\"");
  }
  return settle == "strict";
}

}  // namespace vardel::run
