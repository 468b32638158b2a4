#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/file_descriptor.h"

namespace vardel {

/// What an open or a read that a signal interrupts does before it is done
/// again.
enum class Interruptions : std::uint8_t {
  kRetried,  // nothing: a signal that ends the program ends it by its default action
  kChecked,  // BreakCheck: a break or a termination noted by the handlers ends the wait
};

/// A file opened, or the errno of the open that failed.
struct OpenedFile {
  FileDescriptor fd;
  int error = 0;  // 0 when fd is open
};

/// Opens `path` with `flags` (close-on-exec and never as the controlling
/// terminal added; a new file gets 0666 less the umask).
OpenedFile OpenFile(const std::string& path, int flags,
                    Interruptions interruptions = Interruptions::kRetried);

/// The bytes of a whole file read up to a cap, or why not.
struct WholeFile {
  enum class Outcome : std::uint8_t {
    kRead,       // bytes holds the file
    kFailed,     // the open, the fstat or a read failed with `error`
    kDirectory,  // the name is a directory
    kTooLarge,   // the file holds more than the cap; bytes holds its start
  };
  Outcome outcome = Outcome::kRead;
  int error = 0;
  std::string bytes;
};

/// Reads the file `path` to its end, or until it has given more than `cap`
/// bytes.
WholeFile ReadWholeFile(const std::string& path, std::size_t cap,
                        Interruptions interruptions = Interruptions::kRetried);

}  // namespace vardel
