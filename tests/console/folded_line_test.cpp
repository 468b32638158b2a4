#include "console/folded_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/reply_editor.h"
#include "textio/code_page.h"

namespace vardel {
namespace {

TEST(LastCharacterBoundaryTest, NeverCutsACharacter) {
  const struct {
    std::string text;
    std::size_t boundary;
  } cases[] = {
      {"abcd", 3},
      {"ab\xC3\xA9", 2},            // before é
      {"a\xE2\x82\xAC", 1},         // before the euro sign
      {"\xF0\x9F\x98\x80", 0},      // one character of four bytes
      {"a\xC3\xA9\xE2\x82", 3},     // before a cut sequence
      {"\x80\x80\x80\x80\x80", 4},  // lone continuation bytes are single bytes
      {"\xC3\x80\x80\x80\x80", 4},  // é's second byte is followed by lone ones
      {"abc", 2},
      {"a", 0},
      {"", 0},
  };
  for (const auto& [text, boundary] : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_EQ(boundary, LastCharacterBoundary(text));
    const std::string_view whole = text;
    const std::optional<std::string> head = Utf8ToCp437(whole.substr(0, boundary));
    const std::optional<std::string> tail = Utf8ToCp437(whole.substr(boundary));
    if (head && tail) {
      EXPECT_EQ(Utf8ToCp437(whole), *head + *tail);
    }
  }
}

// What the console makes of a line it is given whole.
std::optional<std::string> EditedWhole(std::string_view line, bool& broken) {
  std::optional<std::string> keys = Utf8ToCp437(line);
  if (!keys) return std::nullopt;
  ReplyEditor editor;
  for (char ch : *keys) {
    ReplyEditor::Outcome outcome = editor.HandleKey(CharacterKey(ch));
    if (outcome == ReplyEditor::Outcome::kBreak) broken = true;
    if (outcome == ReplyEditor::Outcome::kEnter) break;
  }
  return editor.text();
}

// The line folded a few bytes at a time, as the backend folds a long one,
// then its reply keys typed into the console's editor.
std::optional<std::string> EditedFolded(std::string_view line, bool& broken) {
  FoldedLine folded;
  std::string pending;
  for (char ch : line) {
    pending += ch;
    if (pending.size() <= 6) continue;
    const std::size_t cut = LastCharacterBoundary(pending);
    folded.Add(std::string_view(pending).substr(0, cut));
    pending.erase(0, cut);
  }
  folded.Add(pending);
  EXPECT_EQ(line.substr(0, 4), folded.start());
  const std::optional<std::string> keys = folded.ReplyKeys();
  if (!keys) return std::nullopt;
  return EditedWhole(*keys, broken);
}

TEST(FoldedLineTest, LeavesTheReplyTheWholeLineLeaves) {
  const std::string many(300, 'x');
  const std::string lines[] = {
      many + "\b\b",
      many + "\x1b" + "ab\x0b" + "c",                 // Esc, Home
      many + "\x12\x0b" + "ab",                       // insert mode, then Home
      "ab\tc\x1d\x1d\x05" + many,                     // Tab, Left, Ctrl+End
      "\xC3\xA9\xC3\xA9\x80\x80\x80\xE2\x82" + many,  // é, lone and cut bytes
      many + "\x03" + "ab",                           // Ctrl+C is kept for the console
      "12\r" + many + "\x03",                         // after Enter nothing acts
      many + "\xE2\x82\xAC" + many,                   // a character the code page lacks
      "\xE2\x82\xAC",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(::testing::PrintToString(line.substr(0, 12)));
    bool brokenWhole = false;
    bool brokenFolded = false;
    const std::optional<std::string> whole = EditedWhole(line, brokenWhole);
    const std::optional<std::string> folded = EditedFolded(line, brokenFolded);
    EXPECT_EQ(whole, folded);
    EXPECT_EQ(brokenWhole, brokenFolded);
  }
}

}  // namespace
}  // namespace vardel
