#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_backend.h"
#include "console/key.h"
#include "console/screen.h"

namespace vardel {

/// What a prompt is followed by before the reply: nothing, or "? " as after
/// a question.
enum class Suffix { kNone, kQuestionMark };

/// The one console of the run: the 80 x 25 screen, its cursor and colours,
/// prompted questions and single-key waits. Every operation first lets a
/// pending break act (BreakCheck); waits act on it as soon as it arrives.
class Console final {
 public:
  explicit Console(ConsoleBackend& backend) : backend_(backend) {}

  void ClearScreen();
  void MoveCursor(int row, int column);
  void SetColours(int foreground, int background);
  void SetColours(Colours colours) { SetColours(colours.foreground, colours.background); }
  /// Writes the text at the cursor; the cursor stays right behind it.
  void ShowText(std::string_view text);
  /// ShowText, then a line end.
  void ShowLine(std::string_view text = {});
  /// ShowText in reverse video; the normal colours follow.
  void ShowReversed(std::string_view text);

  /// Prompted questions: the prompt, its suffix, an edited reply, and
  /// "Redo from start" until the reply converts.
  float PromptNumber(std::string_view prompt, Suffix suffix);
  std::int16_t PromptInteger(std::string_view prompt, Suffix suffix);
  std::string PromptText(std::string_view prompt, Suffix suffix);

  /// The key text of the next key pressed; nothing is shown.
  KeyText WaitForKey();
  /// Sounds the bell.
  void Beep();

  /// Drops every key typed so far.
  void DiscardTypedKeys() { backend_.DiscardTypedKeys(); }
  /// Shows the screen as it stands now, without waiting.
  void Refresh() { backend_.Refresh(screen_); }

  const Screen& screen() const { return screen_; }

 private:
  /// The reply, or none when the line given for it cannot be read.
  std::optional<std::string> ReadReply();
  std::string EditReply();
  enum class InputUnit { kKey, kWholeLine };
  InputEvent NextInput(InputUnit unit);
  void ShowRefusal(std::string_view message);
  template <typename Converter>
  auto Ask(std::string_view prompt, Suffix suffix, Converter convert);

  ConsoleBackend& backend_;
  Screen screen_;
};

/// The yes-or-no idiom: asks with PromptText until the first character of the
/// reply, upper-cased, is "Y" or "N", and returns that letter. `showBefore`
/// runs before every asking (lines shown again with the prompt).
std::string AskYesNo(Console& console, std::string_view prompt, Suffix suffix,
                     const std::function<void()>& showBefore = {});

}  // namespace vardel
