#include "textio/file_matches.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "errors/basic_error.h"
#include "errors/error_codes.h"
#include "textio/host_errors.h"

namespace vardel {
namespace {

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool IsMissing(int err) { return err == ENOENT || err == ENOTDIR; }

std::vector<std::string> NamedFile(const std::string& completeName) {
  struct stat info {};
  if (lstat(completeName.c_str(), &info) != 0) {
    if (IsMissing(errno)) return {};
    RaiseError(ErrorForErrno(errno));
  }
  if (S_ISDIR(info.st_mode)) RaiseError(kPathFileAccessError);
  return {completeName};
}

}  // namespace

std::vector<std::string> FilesMatching(const std::string& completeName) {
  std::filesystem::path path(completeName);
  std::string pattern = path.filename().string();
  if (!HasWildcard(pattern)) return NamedFile(completeName);
  std::string directory = path.parent_path().string();
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) {
    if (IsMissing(errno)) return {};
    RaiseError(ErrorForErrno(errno));
  }
  std::vector<std::string> files;
  while (const dirent* entry = readdir(listing.get())) {
    if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD | FNM_NOESCAPE) != 0) continue;
    std::string file = (path.parent_path() / entry->d_name).string();
    struct stat info {};
    if (lstat(file.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  return files;
}

void CheckMayDelete(const std::string& file) {
  std::string directory = std::filesystem::path(file).parent_path().string();
  if (access(directory.c_str(), W_OK) != 0) RaiseError(ErrorForErrno(errno));
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0) RaiseError(ErrorForErrno(errno));
  if (!S_ISREG(info.st_mode)) return;
  // A file without any write permission is read-only even for the superuser,
  // who could otherwise delete it unasked.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) RaiseError(kPathFileAccessError);
  if (access(file.c_str(), W_OK) != 0) RaiseError(ErrorForErrno(errno));
}

}  // namespace vardel
