#include "run/objective_reader.h"

#include <algorithm>

#include "run/nearest_name.h"
#include "run/text_table.h"
#include "textio/shortest_decimal.h"
#include "textio/visible_text.h"

namespace vardel::run {
namespace {

std::string NamesInWords() {
  std::string text;
  for (std::size_t i = 0; i < kObjectiveNames.size(); ++i) {
    text += (i == 0                            ? "\""
             : i + 1 == kObjectiveNames.size() ? " or \""
                                               : ", \"") +
            std::string(kObjectiveNames[i]) + "\"";
  }
  return text;
}

Objective ObjectiveAt(const EventTable& stations, std::string_view key, const toml::node& node) {
  const std::string name = stations.TextOf(key, node);
  const auto* found = std::find(kObjectiveNames.begin(), kObjectiveNames.end(), name);
  if (found != kObjectiveNames.end()) {
    return static_cast<Objective>(found - kObjectiveNames.begin());
  }
  std::string text = std::string(key) + stations.In() + " must be " + NamesInWords() + ", not \"" +
                     VisibleText(name) + "\"";
  const std::string_view nearest = NearestName(name, kObjectiveNames);
  if (!nearest.empty()) text += " (did you mean \"" + std::string(nearest) + "\"?)";
  stations.source().Fail(node, text);
}

bool CalibrationAlone(const Event& event) {
  return event.objectives.empty() ||
         (event.objectives.size() == 1 && event.objectives.front() == Objective::kLogLog);
}

void ReadSearchRange(const EventTable& stations, Event& event) {
  const toml::node* node = stations.Find("k_search");
  if (node == nullptr) return;
  const toml::array* range = node->as_array();
  if (range == nullptr || range->size() != 2) {
    stations.WrongType("k_search", *node, "[from, to], the range of K that a search covers");
  }
  const double from = stations.Positive("k_search", *range->get(0));
  const double to = stations.Positive("k_search", *range->get(1));
  if (!(from < to)) {
    stations.source().Fail(*node, "k_search" + stations.In() +
                                      " must be [from, to] with from below to, not [" +
                                      ShortestDecimal(static_cast<float>(from)) + ", " +
                                      ShortestDecimal(static_cast<float>(to)) + "]");
  }
  if (CalibrationAlone(event)) {
    stations.source().Fail(*node, "k_search" + stations.In() +
                                      " is the range of an objective's search: give objective "
                                      "(other than \"loglog\") or objectives");
  }
  event.kSearch = {from, to};
}

}  // namespace

void ReadObjectives(const EventTable& stations, Event& event) {
  const toml::node* one = stations.Find("objective");
  const toml::node* many = stations.Find("objectives");
  if (one != nullptr && many != nullptr) {
    stations.source().Fail(*many, "objectives" + stations.In() +
                                      " compares objectives, objective chooses one: give one "
                                      "of them");
  }
  if (one != nullptr) event.objectives = {ObjectiveAt(stations, "objective", *one)};
  if (many != nullptr) {
    const toml::array* list = many->as_array();
    if (list == nullptr) stations.WrongType("objectives", *many, "a list of objectives' names");
    if (list->size() < 2) {
      stations.source().Fail(*many, "objectives" + stations.In() +
                                        " compares two or more objectives; for one, give "
                                        "objective = \"...\"");
    }
    for (const toml::node& element : *list) {
      const Objective objective = ObjectiveAt(stations, "objectives", element);
      if (std::find(event.objectives.begin(), event.objectives.end(), objective) !=
          event.objectives.end()) {
        stations.source().Fail(
            element, "objectives" + stations.In() + " names \"" +
                         std::string(kObjectiveNames[static_cast<int>(objective)]) + "\" twice");
      }
      event.objectives.push_back(objective);
    }
  }
  ReadSearchRange(stations, event);
}

void RefuseObjectivesInStudies(const EventTable& top, const Event& event) {
  if (CalibrationAlone(event) || (!event.sweep && !event.uncertainty)) return;
  const toml::node& stations = *top.Find("stations");
  const toml::node* at = stations.as_table()->get("objective");
  if (at == nullptr) at = stations.as_table()->get("objectives");
  top.source().Fail(
      *at, std::string(at == stations.as_table()->get("objective") ? "objective" : "objectives") +
               " in [stations] is for a run without a " +
               (event.sweep ? "[sweep]" : "[uncertainty]") +
               ": the members of a study calibrate K as the dialogue does");
}

}  // namespace vardel::run
