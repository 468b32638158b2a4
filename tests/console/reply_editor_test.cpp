#include "console/reply_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardel {
namespace {

const KeyText kLeft = ExtendedKey(scan::kLeft);
const KeyText kRight = ExtendedKey(scan::kRight);
const KeyText kHome = ExtendedKey(scan::kHome);
const KeyText kEnd = ExtendedKey(scan::kEnd);
const KeyText kDel = ExtendedKey(scan::kDelete);
const KeyText kIns = ExtendedKey(scan::kInsert);
const KeyText kCtrlLeft = ExtendedKey(scan::kCtrlLeft);
const KeyText kCtrlRight = ExtendedKey(scan::kCtrlRight);
const KeyText kCtrlEnd = ExtendedKey(scan::kCtrlEnd);
const KeyText kUp = ExtendedKey(scan::kUp);
const KeyText kF1 = ExtendedKey(scan::kF1);

KeyText Ch(char ch) { return CharacterKey(ch); }

struct EditCase {
  const char* name;
  std::vector<KeyText> keys;  // typed after the reply "abc def"
  std::string reply;
  std::size_t cursor;
  int bells;
};

TEST(ReplyEditorTest, EditingKeys) {
  const EditCase cases[] = {
      {"overwrite in the middle", {kHome, Ch('X')}, "Xbc def", 1, 0},
      {"insert mode", {kHome, kIns, Ch('X'), Ch('Y')}, "XYabc def", 2, 0},
      {"Ctrl+R toggles insert", {kHome, Ch('\x12'), Ch('X')}, "Xabc def", 1, 0},
      {"movement returns to overwrite", {kHome, kIns, kRight, Ch('X')}, "aXc def", 2, 0},
      {"backspace keeps insert", {kHome, kRight, kIns, Ch('\b'), Ch('X')}, "Xbc def", 1, 0},
      {"backspace at the start deletes under", {kHome, Ch('\b')}, "bc def", 0, 0},
      {"del", {kHome, kDel, kDel}, "c def", 0, 0},
      {"del at the end", {kDel}, "abc def", 7, 0},
      {"left and code 29", {kLeft, Ch('\x1d'), Ch('X')}, "abc dXf", 6, 0},
      {"right adds a blank at the end", {kRight, Ch('\x1c')}, "abc def  ", 9, 0},
      {"word left", {kCtrlLeft}, "abc def", 4, 0},
      {"word left twice", {kCtrlLeft, Ch('\x02')}, "abc def", 0, 0},
      {"word right", {kHome, kCtrlRight}, "abc def", 4, 0},
      {"word right at the last word", {kHome, Ch('\x06'), Ch('\x06')}, "abc def", 7, 0},
      {"home and Ctrl+K, end and Ctrl+N",
       {Ch('\x0b'), Ch('1'), Ch('\x0e'), Ch('2')},
       "1bc def2",
       8,
       0},
      {"Ctrl+End", {kHome, kRight, kCtrlEnd}, "a", 1, 0},
      {"Ctrl+E", {kLeft, kLeft, Ch('\x05')}, "abc d", 5, 0},
      {"Esc clears", {Ch('\x1b'), Ch('z')}, "z", 1, 0},
      {"Ctrl+U clears", {Ch('\x15')}, "", 0, 0},
      {"tab to the next multiple of 8", {kHome, kRight, Ch('\t')}, "a       ", 8, 0},
      {"tab in insert mode", {kHome, kIns, Ch('\t')}, "        abc def", 8, 0},
      {"Ctrl+J leaves insert", {kHome, kIns, Ch('\n'), Ch('X')}, "Xbc def", 1, 0},
      {"Ctrl+T does nothing", {Ch('\x14')}, "abc def", 7, 0},
      {"up arrow rings", {kUp}, "abc def", 7, 1},
      {"codes 0 7 12 30 31 ring",
       {Ch('\0'), Ch('\a'), Ch('\f'), Ch('\x1e'), Ch('\x1f')},
       "abc def",
       7,
       5},
      {"function keys do nothing", {kF1}, "abc def", 7, 0},
      {"other control codes are stored", {Ch('\x01')}, "abc def\x01", 8, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyEditor editor;
    for (char ch : std::string("abc def")) editor.HandleKey(Ch(ch));
    int bells = 0;
    for (const KeyText& key : c.keys)
      if (editor.HandleKey(key) == ReplyEditor::Outcome::kBell) ++bells;
    EXPECT_EQ(c.reply, editor.text());
    EXPECT_EQ(c.cursor, editor.cursor());
    EXPECT_EQ(c.bells, bells);
  }
}

TEST(ReplyEditorTest, EnterAndBreakEndTheKeyLoop) {
  ReplyEditor editor;
  editor.HandleKey(ExtendedKey(scan::kInsert));
  EXPECT_EQ(ReplyEditor::Outcome::kEnter, editor.HandleKey(Ch('\r')));
  EXPECT_FALSE(editor.insertMode());
  EXPECT_EQ(ReplyEditor::Outcome::kBreak, editor.HandleKey(Ch('\x03')));
}

TEST(ReplyEditorTest, ReplyIsBoundTo255Characters) {
  ReplyEditor editor;
  for (int i = 0; i < 255; ++i) ASSERT_EQ(ReplyEditor::Outcome::kEdited, editor.HandleKey(Ch('x')));
  EXPECT_EQ(ReplyEditor::Outcome::kBell, editor.HandleKey(Ch('y')));
  EXPECT_EQ(ReplyEditor::Outcome::kBell, editor.HandleKey(kRight));
  EXPECT_EQ(ReplyEditor::Outcome::kBell, editor.HandleKey(Ch('\t')));
  EXPECT_EQ(255u, editor.text().size());
  // A refused Right arrow leaves the insert mode as it was, too.
  editor.HandleKey(kIns);
  EXPECT_EQ(ReplyEditor::Outcome::kBell, editor.HandleKey(kRight));
  EXPECT_TRUE(editor.insertMode());
  editor.HandleKey(kIns);
  // Overwriting within the reply is still allowed.
  editor.HandleKey(kHome);
  EXPECT_EQ(ReplyEditor::Outcome::kEdited, editor.HandleKey(Ch('y')));
  editor.HandleKey(kIns);
  EXPECT_EQ(ReplyEditor::Outcome::kBell, editor.HandleKey(Ch('z')));
  EXPECT_EQ('y', editor.text()[0]);
  EXPECT_EQ(255u, editor.text().size());
}

}  // namespace
}  // namespace vardel
