#include "console/terminal_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace vardel {
namespace {

TEST(TerminalKeysTest, TypedCharactersGiveTheirKeys) {
  const struct {
    char32_t typed;
    std::optional<KeyText> key;
  } cases[] = {
      {U'a', CharacterKey('a')},
      {13, CharacterKey(13)},             // Enter, with the terminal in nonl mode
      {10, CharacterKey(10)},             // Ctrl+J
      {8, CharacterKey(8)},               // Ctrl+H
      {127, CharacterKey(8)},             // Backspace as most terminals send it
      {27, CharacterKey(27)},             // a lone Esc
      {0, CharacterKey('\0')},            // Ctrl+@: a character, not an extended key
      {U'\u00e9', CharacterKey('\x82')},  // é
      {U'\u2591', CharacterKey('\xb0')},  // light shade
      {U'\u20ac', std::nullopt},          // the euro sign: not in the code page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.typed));
    std::optional<KeyCode> key = KeyForCharacter(c.typed);
    ASSERT_EQ(key.has_value(), c.key.has_value());
    if (key) {
      EXPECT_EQ(key->Text(), *c.key);
    }
  }
}

// Keys read from a terminal without terminfo: one key from the front of what
// came, an escape sequence taken whole so that none of it reaches a reply.
TEST(TerminalKeysTest, TheFirstKeyOfSentBytesIsTakenWhole) {
  const struct {
    std::string_view sent;
    KeyText key;
    std::size_t length;
  } cases[] = {
      {"x2\n", CharacterKey('x'), 1},
      {"\033[D", ExtendedKey(scan::kLeft), 3},
      {"\033[1;5Dabc", ExtendedKey(scan::kCtrlLeft), 6},  // longer than \033[1~'s prefix
      {"\033OP", ExtendedKey(scan::kF1), 3},
      {"\033", CharacterKey('\033'), 1},
      {"\033x", CharacterKey('\033'), 1},
      {"\033[99;9zq", {}, 7},  // a sequence the table lacks: dropped whole
      {"\xc3\xa9!", CharacterKey('\x82'), 2},
      {"\xe2\x82\xac", {}, 3},  // the euro sign: not in the code page
      {"\x7f", CharacterKey(8), 1},
      {"\xe9", CharacterKey('\xe9'), 1},  // no UTF-8: the byte as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.sent)));
    SentKey sent = TakeSentKey(c.sent);
    EXPECT_EQ(c.key, sent.key);
    EXPECT_EQ(c.length, sent.length);
  }
}

TEST(TerminalKeysTest, EachSequenceAndCapabilityMeansOneKey) {
  std::set<std::string_view> capabilities;
  std::map<std::string_view, KeyText> keyOfSequence;
  for (const TerminalKey& entry : TerminalKeys()) {
    SCOPED_TRACE(entry.capability);
    EXPECT_TRUE(capabilities.insert(entry.capability).second);
    const KeyText key = entry.key.Text();
    EXPECT_TRUE(IsExtended(key) || key == CharacterKey(8) || key == CharacterKey(13));
    for (std::string_view sequence : entry.fallbacks) {
      if (sequence.empty()) continue;
      EXPECT_EQ(sequence[0], '\033');
      auto [found, added] = keyOfSequence.try_emplace(sequence, key);
      EXPECT_TRUE(added || found->second == key) << "sequence " << sequence.substr(1);
    }
  }
}

TEST(TerminalKeysTest, EditorKeysAreInTheTable) {
  std::map<std::string_view, KeyText> keyOf;
  for (const TerminalKey& entry : TerminalKeys()) keyOf[entry.capability] = entry.key.Text();
  EXPECT_EQ(keyOf["kLFT5"], ExtendedKey(scan::kCtrlLeft));
  EXPECT_EQ(keyOf["kRIT5"], ExtendedKey(scan::kCtrlRight));
  EXPECT_EQ(keyOf["kEND5"], ExtendedKey(scan::kCtrlEnd));
  EXPECT_EQ(keyOf["khome"], ExtendedKey(scan::kHome));
  EXPECT_EQ(keyOf["kich1"], ExtendedKey(scan::kInsert));
  EXPECT_EQ(keyOf["kdch1"], ExtendedKey(scan::kDelete));
  EXPECT_EQ(keyOf["kf10"], ExtendedKey(68));
  EXPECT_EQ(keyOf["kf12"], ExtendedKey(scan::kF12));
  EXPECT_EQ(keyOf["kbs"], CharacterKey(8));
  EXPECT_EQ(keyOf["kent"], CharacterKey(13));
}

}  // namespace
}  // namespace vardel
