#include "import/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "import/import_error.h"
#include "textio/ascii.h"
#include "textio/file_reading.h"
#include "textio/visible_text.h"

namespace vardel::import {
namespace {

// Pieces of this size are read at a time; a line may be longer than a piece
// up to kLongestLine.
constexpr std::size_t kPieceSize = 1 << 20;

}  // namespace

LineSource::LineSource(const std::string& name) : name_(name) {
  OpenedFile opened = OpenFile(name, O_RDONLY);
  if (opened.error != 0) RaiseReadError(opened.error);
  fd_ = std::move(opened.fd);
  struct stat info {};
  if (fstat(fd_.get(), &info) != 0) RaiseReadError(errno);
  if (S_ISDIR(info.st_mode)) RaiseReadError(EISDIR);
  buffer_.resize(kPieceSize + kLongestLine);
}

LineSource::LineSource(std::string name, std::string_view text)
    : name_(std::move(name)), text_(text), fromMemory_(true), ended_(true) {}

void LineSource::RaiseReadError(int err) const {
  throw ImportError(VisibleText(name_) + ": cannot read: " + std::strerror(err));
}

void LineSource::RaiseBadByte(std::size_t at, unsigned char byte) const {
  static const char* const kHex = "0123456789abcdef";
  std::string shown = "0x";
  shown += kHex[byte >> 4];
  shown += kHex[byte & 15];
  throw ImportError(VisibleText(name_) + ": line " + std::to_string(lineNumber_ + 1) + ", column " +
                    std::to_string(at + 1) + ": byte " + shown + ": not a text file");
}

void LineSource::RaiseLongLine() const {
  throw ImportError(VisibleText(name_) + ": line " + std::to_string(lineNumber_ + 1) +
                    ": longer than " + std::to_string(kLongestLine) + " bytes: not a logger file");
}

// Moves the unread part to the front and reads behind it; false when the
// file has ended. A read that a signal interrupts is done again: a signal
// that ends the program ends it by its default action.
bool LineSource::Refill() {
  if (ended_) return false;
  const std::size_t kept = text_.size();
  if (kept > 0) std::memmove(buffer_.data(), text_.data(), kept);
  const std::size_t room = buffer_.size() - kept;
  ssize_t got = -1;
  do {
    got = ::read(fd_.get(), buffer_.data() + kept, room < kPieceSize ? room : kPieceSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) RaiseReadError(errno);
  if (got == 0) ended_ = true;
  text_ = std::string_view(buffer_.data(), kept + static_cast<std::size_t>(got));
  return got > 0;
}

bool LineSource::Next(std::string_view& line) {
  std::size_t at = 0;
  for (;;) {
    // The LF of a CR LF split between two pieces.
    if (pendingLineFeed_ && !text_.empty()) {
      pendingLineFeed_ = false;
      if (text_.front() == '\n') text_.remove_prefix(1);
    }
    for (; at < text_.size(); ++at) {
      const auto byte = static_cast<unsigned char>(text_[at]);
      if (byte >= 0x20 || byte == '\t') continue;
      if (byte == static_cast<unsigned char>(ascii::kEndOfData)) {
        // The data ends at the mark; the line before it is the last.
        if (at > kLongestLine) RaiseLongLine();
        ended_ = true;
        line = text_.substr(0, at);
        text_ = {};
        if (at == 0) return false;
        ++lineNumber_;
        return true;
      }
      if (byte != '\n' && byte != '\r') RaiseBadByte(at, byte);
      if (at > kLongestLine) RaiseLongLine();
      ++lineNumber_;
      line = text_.substr(0, at);
      text_.remove_prefix(at + 1);
      if (byte == '\r') {
        if (!text_.empty() && text_.front() == '\n') {
          text_.remove_prefix(1);
        } else if (text_.empty()) {
          pendingLineFeed_ = true;
        }
      }
      return true;
    }
    if (at > kLongestLine) RaiseLongLine();
    if (fromMemory_ || !Refill()) break;
  }
  if (text_.empty()) return false;
  // The last line, without a line end.
  ++lineNumber_;
  line = text_;
  text_ = {};
  return true;
}

}  // namespace vardel::import
