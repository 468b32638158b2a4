#include "textio/host_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "errors/basic_error.h"

namespace vardel {
namespace {

struct HostErrorRow {
  int err;
  ErrorCode disk;
  ErrorCode printer;
};

// Every errno the channels can meet and the error it becomes. A missing file
// is refined by RaiseFileError; anything not listed is a plain I/O error.
constexpr HostErrorRow kHostErrors[] = {
    {ENOENT, kFileNotFound, kDeviceUnavailable},
    {ENOTDIR, kPathNotFound, kDeviceUnavailable},
    {ENAMETOOLONG, kBadFileName, kDeviceUnavailable},
    {EINVAL, kBadFileName, kDeviceFault},
    {EILSEQ, kBadFileName, kDeviceFault},
    {ELOOP, kPathFileAccessError, kDeviceUnavailable},
    {EACCES, kPathFileAccessError, kDeviceUnavailable},
    {EPERM, kPathFileAccessError, kDeviceUnavailable},
    {EISDIR, kPathFileAccessError, kDeviceUnavailable},
    {EROFS, kPermissionDenied, kDeviceUnavailable},
    {ETXTBSY, kPermissionDenied, kDeviceUnavailable},
    {EBUSY, kPermissionDenied, kDeviceUnavailable},
    {EAGAIN, kPermissionDenied, kDeviceTimeout},
    {ETIMEDOUT, kDiskNotReady, kDeviceTimeout},
    {ENOMEDIUM, kDiskNotReady, kDeviceUnavailable},
    {EMFILE, kTooManyFiles, kTooManyFiles},
    {ENFILE, kTooManyFiles, kTooManyFiles},
    {ENOSPC, kDiskFull, kOutOfPaper},
    {EDQUOT, kDiskFull, kOutOfPaper},
    {EFBIG, kDiskFull, kDeviceFault},
    {EIO, kDeviceIoError, kDeviceFault},
    {EPIPE, kDeviceIoError, kDeviceFault},
    {ENXIO, kDeviceUnavailable, kDeviceUnavailable},
    {ENODEV, kDeviceUnavailable, kDeviceUnavailable},
    {ENOMEM, kOutOfMemory, kOutOfMemory},
};

bool IsDirectory(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

ErrorCode ErrorForErrno(int err, FaultPlace place) {
  for (const HostErrorRow& row : kHostErrors) {
    if (row.err == err) return place == FaultPlace::kDisk ? row.disk : row.printer;
  }
  return kDeviceIoError;
}

void RaiseFileError(int err, const std::string& path) {
  // The host says ENOENT both for a missing file and for a missing directory
  // on the way to it; the directory decides which.
  if (err == ENOENT && !IsDirectory(std::filesystem::path(path).parent_path())) {
    RaiseError(kPathNotFound);
  }
  RaiseError(ErrorForErrno(err));
}

}  // namespace vardel
