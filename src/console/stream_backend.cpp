#include "console/stream_backend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "console/single_key_mode.h"
#include "console/terminal_keys.h"
#include "errors/interruption.h"
#include "textio/ascii.h"
#include "textio/code_page.h"
#include "textio/write_all.h"

namespace vardel {

StreamBackend::StreamBackend(int input, int output)
    : input_(input),
      output_(output),
      interactive_(isatty(input) && isatty(output)),
      keyboard_(isatty(input)) {}

StreamBackend::~StreamBackend() { Flush(); }

void StreamBackend::TextShown(std::string_view text) {
  pendingOutput_ += Cp437ToUtf8(text);
  if (!text.empty()) lineHasText_ = true;
}

void StreamBackend::LineEnded() {
  pendingOutput_ += '\n';
  lineHasText_ = false;
}

void StreamBackend::BreakLine() {
  if (lineHasText_) LineEnded();
}

void StreamBackend::Flush() {
  // After a lost piece the rest is dropped too: a transcript with a hole in it
  // would pass for a whole one. The run goes on; its files are still written.
  if (outputError_ == 0) outputError_ = WriteAll(output_, pendingOutput_);
  pendingOutput_.clear();
}

StreamBackend::InputLine StreamBackend::NextLine() {
  Flush();
  for (;;) {
    // Only the bytes that came since the last look are searched.
    const std::size_t end = inputBuffer_.find('\n', searched_);
    if (end != std::string::npos || (inputEnded_ && (!inputBuffer_.empty() || folding_))) {
      return TakeLine(end);
    }
    searched_ = inputBuffer_.size();
    if (inputBuffer_.size() > kLongestKeptLine) FoldLineStart();
    // A signal that came with the end of the input is acted on first.
    if (SignalPending()) {
      DrainSignalWakeups();
      return {InputEvent::Kind::kSignal, {}, {}};
    }
    if (inputEnded_) return {InputEvent::Kind::kEndOfInput, {}, {}};
    ReadMoreInput();
  }
}

StreamBackend::InputLine StreamBackend::TakeLine(std::size_t end) {
  InputLine line{InputEvent::Kind::kLine, inputBuffer_.substr(0, end), std::exchange(folding_, {})};
  inputBuffer_.erase(0, end == std::string::npos ? end : end + 1);
  searched_ = 0;
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  if (line.folded) line.folded->Add(std::exchange(line.text, {}));
  return line;
}

// The line's last bytes stay in the buffer: a carriage return there may yet
// turn out to be the line's end.
void StreamBackend::FoldLineStart() {
  const std::size_t cut = LastCharacterBoundary(inputBuffer_);
  if (!folding_) folding_.emplace();
  folding_->Add(std::string_view(inputBuffer_).substr(0, cut));
  inputBuffer_.erase(0, cut);
  searched_ = inputBuffer_.size();
}

void StreamBackend::ForgetLine() {
  searched_ = 0;
  folding_.reset();
}

void StreamBackend::ReadMoreInput() {
  pollfd fds[2] = {{input_, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  if (poll(fds, 2, -1) < 0) {
    if (errno != EINTR) inputEnded_ = true;
    return;
  }
  // A resize or a continue means nothing here; its wake-up must not be
  // seen again and again.
  if (fds[1].revents != 0) DrainSignalWakeups();
  if (fds[0].revents == 0) return;
  char chunk[4096];
  ssize_t got = read(input_, chunk, sizeof chunk);
  if (got > 0) {
    inputBuffer_.append(chunk, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    inputEnded_ = true;
  }
}

// A terminal sends a key when it is pressed; what else it sent stays for the
// questions after the wait.
InputEvent StreamBackend::NextTypedKey() {
  SingleKeyMode mode(input_);
  Flush();
  for (;;) {
    if (TakeContinued()) mode.Reapply();
    if (SignalPending()) {
      DrainSignalWakeups();
      return {InputEvent::Kind::kSignal, {}};
    }
    while (!inputBuffer_.empty()) {
      SentKey sent = TakeSentKey(inputBuffer_);
      inputBuffer_.erase(0, sent.length);
      ForgetLine();
      // The terminal turns Enter into a line feed.
      if (sent.key == CharacterKey(ascii::kLineFeed))
        sent.key = CharacterKey(ascii::kCarriageReturn);
      if (!sent.key.empty()) return {InputEvent::Kind::kKey, sent.key};
    }
    if (inputEnded_) return {InputEvent::Kind::kEndOfInput, {}};
    ReadMoreInput();
  }
}

void StreamBackend::DiscardTypedKeys() {
  if (!keyboard_) return;
  tcflush(input_, TCIFLUSH);
  inputBuffer_.clear();
  ForgetLine();
}

InputEvent StreamBackend::WaitForKey(const Screen&) {
  if (keyboard_) return NextTypedKey();
  for (;;) {
    InputLine line = NextLine();
    if (line.kind != InputEvent::Kind::kLine) return {line.kind, {}};
    const std::string_view start = line.folded ? line.folded->start() : line.text;
    if (start.empty()) return {InputEvent::Kind::kKey, KeyText(1, '\r')};
    // A first character that the code page lacks is refused as a terminal
    // refuses its key (with the bell, which the transcript leaves out): the
    // line is used up and the wait goes on.
    if (std::optional<char> key = FirstCharacterToCp437(start)) {
      return {InputEvent::Kind::kKey, KeyText(1, *key)};
    }
  }
}

InputEvent StreamBackend::ReadReplyLine(const Screen&) {
  InputLine line = NextLine();
  if (line.kind != InputEvent::Kind::kLine) return {line.kind, {}};
  std::optional<std::string> reply =
      line.folded ? line.folded->ReplyKeys() : Utf8ToCp437(line.text);
  if (!reply) return {InputEvent::Kind::kUnreadable, {}};
  return {InputEvent::Kind::kLine, std::move(*reply)};
}

void StreamBackend::Finish(const Screen&) {
  BreakLine();
  Flush();
}

}  // namespace vardel
