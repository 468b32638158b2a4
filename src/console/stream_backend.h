#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_backend.h"
#include "console/folded_line.h"

namespace vardel {

/// The console on plain streams, for when standard input or output is not a
/// terminal: what the program shows goes to the output as plain text in the
/// order written, and every reply or key is one line of the input. A clear or
/// a cursor move ends the transcript's line when text stands on it, so that
/// texts from different places of the screen never run together.
class StreamBackend final : public ConsoleBackend {
 public:
  /// Reads `input` and writes `output` (file descriptors).
  StreamBackend(int input, int output);
  ~StreamBackend() override;

  void TextShown(std::string_view text) override;
  void LineEnded() override;
  void ScreenCleared() override { BreakLine(); }
  void CursorMoved() override { BreakLine(); }
  void Bell() override {}
  bool TakesWholeLines() const override { return true; }
  /// A key is the first character of the next line; an empty line is Enter.
  /// From a terminal it is one key as it is pressed.
  InputEvent WaitForKey(const Screen& screen) override;
  /// The next line in the single-byte form; kUnreadable when it holds a
  /// character that the code page lacks.
  InputEvent ReadReplyLine(const Screen& screen) override;
  /// Drops what a terminal has been sent so far (answers from a file or a
  /// pipe are kept).
  void DiscardTypedKeys() override;
  void Refresh(const Screen&) override { Flush(); }
  void Finish(const Screen& screen) override;
  bool Interactive() const override { return interactive_; }
  int OutputError() const override { return outputError_; }

 private:
  /// A line of the input is kept whole up to this length (a reply holds 255
  /// characters, at most 765 bytes); a longer one is folded as it comes.
  static constexpr std::size_t kLongestKeptLine = 4096;

  /// An input line without its line end: as it came, or folded.
  struct InputLine {
    InputEvent::Kind kind = InputEvent::Kind::kLine;  // or kSignal, kEndOfInput
    std::string text;
    std::optional<FoldedLine> folded;
  };

  void BreakLine();
  void Flush();
  /// The next input line; kSignal or kEndOfInput when no line can be had now.
  InputLine NextLine();
  InputLine TakeLine(std::size_t end);
  /// Folds the start of a line that has grown too long to keep.
  void FoldLineStart();
  /// Something other than NextLine has taken bytes of the buffer.
  void ForgetLine();
  InputEvent NextTypedKey();
  /// Waits for more input or a signal, and adds what came to the buffer.
  void ReadMoreInput();

  int input_;
  int output_;
  bool interactive_;
  bool keyboard_;  // the input is a terminal
  bool lineHasText_ = false;
  bool inputEnded_ = false;
  int outputError_ = 0;
  std::string pendingOutput_;
  std::string inputBuffer_;
  std::size_t searched_ = 0;           // bytes of the buffer known to hold no line feed
  std::optional<FoldedLine> folding_;  // the start of the line now read
};

}  // namespace vardel
