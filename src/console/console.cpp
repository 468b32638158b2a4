#include "console/console.h"

#include "console/reply_conversion.h"
#include "console/reply_editor.h"
#include "console/reply_view.h"
#include "errors/interruption.h"
#include "errors/program_end.h"
#include "textio/ascii.h"

namespace vardel {

void Console::ClearScreen() {
  BreakCheck();
  screen_.Clear();
  backend_.ScreenCleared();
}

void Console::MoveCursor(int row, int column) {
  BreakCheck();
  screen_.MoveCursor(row, column);
  backend_.CursorMoved();
}

void Console::SetColours(int foreground, int background) {
  BreakCheck();
  screen_.SetColours(Colours{foreground, background});
}

void Console::ShowText(std::string_view text) {
  BreakCheck();
  screen_.Write(text);
  backend_.TextShown(text);
}

void Console::ShowLine(std::string_view text) {
  ShowText(text);
  screen_.LineEnd();
  backend_.LineEnded();
}

void Console::ShowReversed(std::string_view text) {
  SetColours(kReverseColours);
  ShowText(text);
  SetColours(kNormalColours);
}

void Console::Beep() {
  BreakCheck();
  backend_.Bell();
}

InputEvent Console::NextInput(InputUnit unit) {
  for (;;) {
    BreakCheck();
    InputEvent event = unit == InputUnit::kWholeLine ? backend_.ReadReplyLine(screen_)
                                                     : backend_.WaitForKey(screen_);
    switch (event.kind) {
      case InputEvent::Kind::kSignal:
        continue;  // BreakCheck acts on it; a resize has been handled already
      case InputEvent::Kind::kEndOfInput:
        throw InputEnded{};
      default:
        return event;
    }
  }
}

KeyText Console::WaitForKey() {
  InputEvent event = NextInput(InputUnit::kKey);
  return event.text;
}

template <typename Converter>
auto Console::Ask(std::string_view prompt, Suffix suffix, Converter convert) {
  for (;;) {
    ShowText(prompt);
    if (suffix == Suffix::kQuestionMark) ShowText("? ");
    std::optional<std::string> reply = ReadReply();
    if (!reply) {
      ShowRefusal({});
      continue;
    }
    auto converted = convert(*reply);
    if (converted.accepted()) return converted.value;
    switch (converted.refusal) {
      case Refusal::kOverflow:
        ShowRefusal("Overflow");
        break;
      case Refusal::kTypeMismatch:
        ShowRefusal("Type mismatch");
        break;
      default:
        ShowRefusal({});
        break;
    }
  }
}

void Console::ShowRefusal(std::string_view message) {
  ShowLine();
  if (!message.empty()) ShowLine(message);
  ShowLine("Redo from start");
}

float Console::PromptNumber(std::string_view prompt, Suffix suffix) {
  return Ask(prompt, suffix, ConvertNumberReply);
}

std::int16_t Console::PromptInteger(std::string_view prompt, Suffix suffix) {
  return Ask(prompt, suffix, ConvertIntegerReply);
}

std::string Console::PromptText(std::string_view prompt, Suffix suffix) {
  return Ask(prompt, suffix, ConvertTextReply);
}

std::optional<std::string> Console::ReadReply() {
  if (!backend_.TakesWholeLines()) return EditReply();
  // A line-oriented source: the line's characters go through the same editor
  // keys as typed ones, and the reply is then shown as the editor leaves it.
  // A line that cannot be read is refused whole, none of its keys acting.
  InputEvent line = NextInput(InputUnit::kWholeLine);
  if (line.kind == InputEvent::Kind::kUnreadable) {
    ShowLine();
    return std::nullopt;
  }
  ReplyEditor editor;
  for (char ch : line.text) {
    ReplyEditor::Outcome outcome = editor.HandleKey(CharacterKey(ch));
    if (outcome == ReplyEditor::Outcome::kBreak) NoteBreak();
    if (outcome == ReplyEditor::Outcome::kEnter) break;
  }
  BreakCheck();
  ShowLine(editor.text());
  return editor.text();
}

std::string Console::EditReply() {
  ReplyEditor editor;
  ReplyView view(screen_);
  for (;;) {
    switch (editor.HandleKey(NextInput(InputUnit::kKey).text)) {
      case ReplyEditor::Outcome::kBell:
        backend_.Bell();
        break;
      case ReplyEditor::Outcome::kBreak:
        NoteBreak();
        BreakCheck();
        break;
      case ReplyEditor::Outcome::kEnter:
        // The line ends from where the cursor stood when Enter was pressed.
        view.PlaceCursor(editor.cursor(), editor.text().size());
        screen_.LineEnd();
        backend_.LineEnded();
        return editor.text();
      case ReplyEditor::Outcome::kEdited:
        view.Draw(editor.text(), editor.cursor());
        break;
    }
  }
}

std::string AskYesNo(Console& console, std::string_view prompt, Suffix suffix,
                     const std::function<void()>& showBefore) {
  for (;;) {
    if (showBefore) showBefore();
    std::string reply = console.PromptText(prompt, suffix);
    std::string letter = UpperCase(reply.substr(0, 1));
    if (letter == "Y" || letter == "N") return letter;
  }
}

}  // namespace vardel
