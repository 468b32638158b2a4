#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textio/file_descriptor.h"
#include "textio/file_identity.h"
#include "textio/host_errors.h"
#include "textio/number_item.h"
#include "textio/print_spooler.h"
#include "textio/printer.h"

namespace vardel {

enum class OpenMode { kRead, kWrite, kAppend };

/// One open channel: a disk file read or written through a 512-byte buffer,
/// or the unbuffered printer.
class Channel final : public ItemSource {
 public:
  /// Opens a disk file; raises the host's error for it. A file opened for
  /// writing is emptied only when data first reaches it or at the close.
  static Channel OpenFile(const std::string& completeName, OpenMode mode);
  /// Opens the printer device for writing, or starts a job of the print
  /// spooler; raises 68 when it cannot.
  static Channel OpenPrinter(const PrinterSettings& printer);

  Channel(Channel&&) noexcept = default;
  Channel& operator=(Channel&&) noexcept = default;
  ~Channel() = default;

  OpenMode mode() const { return mode_; }
  /// The complete name of the file, or the printer's device.
  const std::string& name() const { return completeName_; }
  bool isPrinter() const { return printer_; }
  /// Whether this is the disk file `completeName` (or another name of it).
  bool IsFile(const std::string& completeName, const std::optional<FileIdentity>& identity) const;

  /// True once the data has ended; reads one byte ahead.
  bool AtEnd();
  int Peek() override;
  void Take() override;
  /// Notes that a number starts at the next byte, for numberStart.
  void MarkNumberStart() { numberStart_ = taken_; }
  /// Where the last number noted starts: a byte offset into the data.
  std::uint64_t numberStart() const { return numberStart_; }

  /// Sends the text and, when `lineEnd` is set, CR LF.
  void Write(std::string_view text, bool lineEnd);
  /// Writes what is buffered, empties a file not yet emptied, and closes;
  /// hands a spooler's job over and raises 68 when the spooler refuses it. The
  /// descriptor is released even when that raises; a break or a termination
  /// while the data waits for the file leaves the channel open instead.
  void Close();

 private:
  static constexpr std::size_t kBufferSize = 512;

  Channel(FileDescriptor fd, OpenMode mode, std::string completeName);
  std::size_t Refill();
  void AwaitData();
  void Collect(std::string_view bytes);
  void Flush();
  void ActOnSignal();
  void CutPending();
  FaultPlace Place() const;

  FileDescriptor fd_;
  OpenMode mode_;
  bool printer_ = false;
  std::string completeName_;
  std::optional<FileIdentity> identity_;
  std::array<char, kBufferSize> buffer_{};
  std::size_t fill_ = 0;      // bytes in the buffer
  std::size_t position_ = 0;  // next byte to read from the buffer
  std::uint64_t taken_ = 0;   // bytes of the data taken since the open
  std::uint64_t numberStart_ = 0;
  bool dataFlag_ = true;        // cleared for good at the end of the data
  bool waitsForData_ = false;   // a FIFO read: polled, so that any signal ends the wait
  std::optional<off_t> cutAt_;  // length the file takes when data first reaches it
  bool cutShort_ = false;       // a write waited and was ended by a break or a termination
  PrinterLine line_;
  std::optional<SpoolerJob> spooler_;  // the print job, while the printer is the spooler
};

}  // namespace vardel
