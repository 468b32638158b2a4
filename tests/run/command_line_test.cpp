#include "run/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "run/event_keys.h"
#include "support/man_page.h"

namespace vardel::run {
namespace {

// Every option and every key of an event file is named in the man page.
TEST(RunManPageTest, NamesEveryOptionAndEveryKey) {
  const std::string page = testing::ManPage("vardel-run");
  EXPECT_EQ(std::vector<std::string>{}, testing::OptionsMissingFrom(RunOptionRules(), page));
  std::vector<std::string> missing;
  for (const EventTableKeys& table : kEventTableKeys) {
    for (std::string_view key : table.keys) {
      const std::string name(key);
      // As a term (".B key", ".BR key ,"), in an example ("key = ...") or as
      // a table ("[key]", "[stations.key]").
      const std::regex named("(^|\\n)\\.BR? \"?" + name + "\"?( |\\n)|(^|[\\n{ ,\"])" + name +
                             "\"? = |[.\\[]" + name + "\\]");
      if (!std::regex_search(page, named))
        missing.push_back(name + " of " + std::string(table.table));
    }
  }
  EXPECT_EQ(std::vector<std::string>{}, missing);
}

}  // namespace
}  // namespace vardel::run
