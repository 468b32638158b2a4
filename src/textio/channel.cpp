#include "textio/channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "errors/interruption.h"
#include "textio/ascii.h"
#include "textio/file_reading.h"
#include "textio/host_errors.h"

namespace vardel {
namespace {

constexpr off_t kMarkSearchLength = 128;  // an end-of-file mark is looked for this far back

int OpenFlags(OpenMode mode) {
  // No O_TRUNC: a file opened for writing keeps its contents until data
  // reaches it or the channel is closed.
  switch (mode) {
    case OpenMode::kWrite:
      return O_WRONLY | O_CREAT;
    case OpenMode::kAppend:
      return O_RDWR | O_CREAT;
    case OpenMode::kRead:
      break;
  }
  return O_RDONLY;
}

// The open of a FIFO waits for the other end, a device's for the device. The
// handlers are installed without SA_RESTART, so a signal makes the wait
// return, and a break or a termination then ends it.
// The first byte 26 among the last 128 bytes of the file, if there is one.
std::optional<off_t> FindEndOfFileMark(int fd, off_t size) {
  off_t start = std::max<off_t>(0, size - kMarkSearchLength);
  char tail[kMarkSearchLength];
  ssize_t got = pread(fd, tail, static_cast<std::size_t>(size - start), start);
  if (got < 0) RaiseError(ErrorForErrno(errno));
  const void* mark = std::memchr(tail, ascii::kEndOfData, static_cast<std::size_t>(got));
  if (mark == nullptr) return std::nullopt;
  return start + (static_cast<const char*>(mark) - tail);
}

}  // namespace

Channel::Channel(FileDescriptor fd, OpenMode mode, std::string completeName)
    : fd_(std::move(fd)), mode_(mode), completeName_(std::move(completeName)) {}

Channel Channel::OpenFile(const std::string& completeName, OpenMode mode) {
  // A FIFO opened for reading waits for its data rather than at the open, so
  // that the existence check of an output that another program reads goes
  // through. Appending to a FIFO is writing to it: opened for reading too, the
  // program would take in itself what nobody reads.
  int flags = OpenFlags(mode);
  struct stat named {};
  if (mode == OpenMode::kRead) flags |= O_NONBLOCK;
  if (mode == OpenMode::kAppend && stat(completeName.c_str(), &named) == 0 &&
      S_ISFIFO(named.st_mode)) {
    flags = OpenFlags(OpenMode::kWrite);
  }
  OpenedFile opened = vardel::OpenFile(completeName, flags, Interruptions::kChecked);
  if (opened.error != 0) RaiseFileError(opened.error, completeName);
  FileDescriptor fd = std::move(opened.fd);
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) RaiseError(ErrorForErrno(errno));
  if (S_ISDIR(info.st_mode)) RaiseError(kPathFileAccessError);
  Channel channel(std::move(fd), mode, completeName);
  channel.identity_ = FileIdentity{info.st_dev, info.st_ino};
  if (mode == OpenMode::kRead) {
    channel.waitsForData_ = S_ISFIFO(info.st_mode);
    // Anything else reads as it always did: a device may wait in its read.
    if (!channel.waitsForData_) {
      fcntl(channel.fd_.get(), F_SETFL, fcntl(channel.fd_.get(), F_GETFL) & ~O_NONBLOCK);
    }
  }
  if (!S_ISREG(info.st_mode)) return channel;  // a device or a pipe: no emptying, no seeking
  if (mode == OpenMode::kWrite) channel.cutAt_ = 0;
  if (mode == OpenMode::kAppend) {
    // Appending overwrites the mark; what stood after it was never data.
    channel.cutAt_ = FindEndOfFileMark(channel.fd_.get(), info.st_size);
    if (lseek(channel.fd_.get(), channel.cutAt_.value_or(info.st_size), SEEK_SET) < 0) {
      RaiseError(ErrorForErrno(errno));
    }
  }
  return channel;
}

Channel Channel::OpenPrinter(const PrinterSettings& printer) {
  // Each print job starts on a fresh page: a file standing for the printer is
  // written from its start.
  if (!printer.spooler.empty()) {
    std::optional<SpoolerJob> job = SpoolerJob::Start(printer.spooler);
    if (!job) RaiseError(kDeviceUnavailable);
    Channel channel(job->TakeInput(), OpenMode::kWrite, printer.spooler);
    channel.printer_ = true;
    channel.spooler_ = std::move(job);
    return channel;
  }
  int flags = O_WRONLY | O_TRUNC | (printer.createFile ? O_CREAT : 0);
  OpenedFile opened = vardel::OpenFile(printer.device, flags, Interruptions::kChecked);
  if (opened.error != 0) RaiseError(kDeviceUnavailable);
  Channel channel(std::move(opened.fd), OpenMode::kWrite, printer.device);
  channel.printer_ = true;
  return channel;
}

bool Channel::IsFile(const std::string& completeName,
                     const std::optional<FileIdentity>& identity) const {
  if (printer_) return false;
  return completeName == completeName_ || (identity && identity == identity_);
}

bool Channel::AtEnd() { return Peek() < 0; }

int Channel::Peek() {
  if (!dataFlag_) return -1;
  if (position_ == fill_) {
    fill_ = Refill();
    position_ = 0;
  }
  if (fill_ == 0 || buffer_[position_] == ascii::kEndOfData) {
    dataFlag_ = false;
    return -1;
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

void Channel::Take() {
  ++position_;
  ++taken_;
}

// A device may never end, a FIFO may wait for its writer: every refill looks
// at the break, and a signal ends a wait.
std::size_t Channel::Refill() {
  for (;;) {
    BreakCheck();
    if (waitsForData_) AwaitData();
    ssize_t got = ::read(fd_.get(), buffer_.data(), buffer_.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR && errno != EAGAIN) RaiseError(ErrorForErrno(errno));
  }
}

// Until the FIFO holds data or its writer has gone (a FIFO that never had a
// writer is waited for). Any signal writes to the wake-up pipe, so one that
// comes after the break check above still ends the wait.
void Channel::AwaitData() {
  for (;;) {
    pollfd watched[2] = {{fd_.get(), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    if (poll(watched, 2, -1) > 0 && watched[0].revents != 0) return;
    DrainSignalWakeups();
    BreakCheck();
  }
}

void Channel::Write(std::string_view text, bool lineEnd) {
  if (printer_) {
    // Unbuffered: each text goes out at once.
    Collect(line_.Render(text, lineEnd));
    Flush();
    return;
  }
  Collect(text);
  if (lineEnd) Collect(ascii::kLineEnd);
}

void Channel::Collect(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t count = std::min(bytes.size(), kBufferSize - fill_);
    std::copy_n(bytes.data(), count, buffer_.data() + fill_);
    fill_ += count;
    bytes.remove_prefix(count);
    if (fill_ == kBufferSize) Flush();
  }
}

// A break or a termination while the data waits for the file leaves the
// channel open with its data: the close at the end of the run tries again.
void Channel::Close() {
  if (mode_ != OpenMode::kRead) {
    // Cut short once, the close does not wait again: the file takes what it
    // takes at once.
    if (cutShort_) fcntl(fd_.get(), F_SETFL, fcntl(fd_.get(), F_GETFL) | O_NONBLOCK);
    try {
      Flush();
    } catch (const BasicError&) {
      fd_.Close();
      throw;
    }
  }
  struct Release {
    FileDescriptor& fd;
    ~Release() { fd.Close(); }
  } release{fd_};
  // A file opened for writing is left empty even when nothing was written; an
  // appended file keeps its mark then.
  if (mode_ == OpenMode::kWrite) CutPending();
  int err = fd_.Close();
  if (err != 0 && err != EINTR) RaiseError(ErrorForErrno(err, Place()));
  if (spooler_) {
    // A break or a termination while the spooler takes the job cancels it:
    // the close at the end of the run must not wait for it again.
    bool taken = false;
    try {
      taken = spooler_->Finish();
    } catch (...) {
      spooler_.reset();
      throw;
    }
    spooler_.reset();
    if (!taken) RaiseError(kDeviceUnavailable);
  }
}

// A failed write drops the buffer: what reached the file stays, the rest of
// the step is abandoned. A write that waits (a FIFO nobody reads, a stopped
// terminal) ends at a break or a termination with the rest kept.
void Channel::Flush() {
  if (fill_ == 0) return;
  CutPending();
  std::size_t sent = 0;
  while (sent < fill_) {
    ssize_t count = ::write(fd_.get(), buffer_.data() + sent, fill_ - sent);
    if (count > 0) {
      sent += static_cast<std::size_t>(count);
      continue;
    }
    int err = count < 0 ? errno : EIO;
    if (err == EINTR && !cutShort_) {
      std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(sent),
                buffer_.begin() + static_cast<std::ptrdiff_t>(fill_), buffer_.begin());
      fill_ -= std::exchange(sent, 0);
      ActOnSignal();
      continue;
    }
    fill_ = 0;
    // A file that keeps refusing data after a break is a device not ready.
    RaiseError(cutShort_ && (err == EAGAIN || err == EINTR) ? kDeviceTimeout
                                                            : ErrorForErrno(err, Place()));
  }
  fill_ = 0;
}

void Channel::ActOnSignal() {
  try {
    BreakCheck();
  } catch (...) {
    cutShort_ = true;
    throw;
  }
}

void Channel::CutPending() {
  if (!cutAt_) return;
  off_t length = *std::exchange(cutAt_, std::nullopt);
  if (ftruncate(fd_.get(), length) != 0) RaiseError(ErrorForErrno(errno));
}

FaultPlace Channel::Place() const { return printer_ ? FaultPlace::kPrinter : FaultPlace::kDisk; }

}  // namespace vardel
