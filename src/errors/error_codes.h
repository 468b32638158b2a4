#pragma once

#include <cstdint>
#include <string_view>

namespace vardel {

// Every numbered error the program can meet, with its message. The enum and
// the message lookup are both generated from this one table.
#define VARDEL_ERROR_TABLE(X)                            \
  X(kIllegalFunctionCall, 5, "Illegal function call")    \
  X(kOverflow, 6, "Overflow")                            \
  X(kOutOfMemory, 7, "Out of memory")                    \
  X(kSubscriptOutOfRange, 9, "Subscript out of range")   \
  X(kDivisionByZero, 11, "Division by zero")             \
  X(kTypeMismatch, 13, "Type mismatch")                  \
  X(kOutOfStringSpace, 14, "Out of string space")        \
  X(kDeviceTimeout, 24, "Device timeout")                \
  X(kDeviceFault, 25, "Device fault")                    \
  X(kOutOfPaper, 27, "Out of paper")                     \
  X(kBadFileNameOrNumber, 52, "Bad file name or number") \
  X(kFileNotFound, 53, "File not found")                 \
  X(kBadFileMode, 54, "Bad file mode")                   \
  X(kFileAlreadyOpen, 55, "File already open")           \
  X(kDeviceIoError, 57, "Device I/O error")              \
  X(kDiskFull, 61, "Disk full")                          \
  X(kInputPastEndOfFile, 62, "Input past end of file")   \
  X(kBadFileName, 64, "Bad file name")                   \
  X(kTooManyFiles, 67, "Too many files")                 \
  X(kDeviceUnavailable, 68, "Device unavailable")        \
  X(kPermissionDenied, 70, "Permission denied")          \
  X(kDiskNotReady, 71, "Disk not ready")                 \
  X(kDiskMediaError, 72, "Disk-media error")             \
  X(kPathFileAccessError, 75, "Path/File access error")  \
  X(kPathNotFound, 76, "Path not found")

/// A numbered error, 1 to 255.
enum ErrorCode : std::int16_t {
#define VARDEL_ERROR_ENUM(name, number, text) name = number,
  VARDEL_ERROR_TABLE(VARDEL_ERROR_ENUM)
#undef VARDEL_ERROR_ENUM
};

/// The message of an error number; "Unprintable error" for a number with no
/// text of its own.
std::string_view ErrorText(int code);

}  // namespace vardel
