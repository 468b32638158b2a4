#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_descriptor.h"

namespace vardel::import {

/// The lines of a text file, read piece by piece, with their numbers. Lines
/// end in LF, CR LF or CR; a byte 26 ends the data. Raises ImportError,
/// naming the file, the line and the column, for a byte no text file holds
/// (NUL and the other control characters but tab, LF and CR) and for a line
/// longer than kLongestLine: so that a device of endless zeros or a binary
/// file ends in a message, with no more than one line kept.
class LineSource final {
 public:
  static constexpr std::size_t kLongestLine = 64 * 1024;

  /// Opens the file `name` (ImportError when it cannot be read).
  explicit LineSource(const std::string& name);
  /// The lines of `text`, shown under the name `name`.
  LineSource(std::string name, std::string_view text);

  /// The next line without its line end; false at the end of the data.
  bool Next(std::string_view& line);
  /// The number of the line Next gave last (1 for the first).
  std::uint32_t lineNumber() const { return lineNumber_; }
  const std::string& name() const { return name_; }

 private:
  bool Refill();
  [[noreturn]] void RaiseBadByte(std::size_t at, unsigned char byte) const;
  [[noreturn]] void RaiseReadError(int err) const;
  [[noreturn]] void RaiseLongLine() const;

  std::string name_;
  vardel::FileDescriptor fd_;
  std::vector<char> buffer_;
  std::string_view text_;  // the unread data: in buffer_, or the text given
  bool fromMemory_ = false;
  bool ended_ = false;            // no more data will come
  bool pendingLineFeed_ = false;  // a CR ended the last line: a LF right after it belongs to it
  std::uint32_t lineNumber_ = 0;
};

}  // namespace vardel::import
