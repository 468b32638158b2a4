#include "cli/output_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/output_name.h"
#include "cli/temporary_guard.h"
#include "textio/file_descriptor.h"
#include "textio/visible_text.h"
#include "textio/write_all.h"

namespace vardel::cli {
namespace {

// A temporary file's data goes out in pieces of this size.
constexpr std::size_t kBufferSize = 64 * 1024;
// The longest name of one directory entry.
constexpr std::size_t kNameMax = NAME_MAX;
// What a temporary name adds to the part of the target's name it keeps: the
// leading dot and mkstemp's ".XXXXXX".
constexpr std::size_t kTemporaryAddition = 8;

[[noreturn]] void Fail(const std::string& target, int err) {
  throw OutputError(VisibleText(target) + ": cannot write: " + std::strerror(err));
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The absolute name of the file a name leads to, through any symbolic links;
// for a name of nothing yet, its directory's absolute name and the name.
std::string CanonicalName(const std::string& target) {
  char resolved[PATH_MAX];
  if (realpath(target.c_str(), resolved) != nullptr) return resolved;
  if (realpath(DirectoryOf(target).c_str(), resolved) == nullptr) return target;
  return std::string(resolved) + "/" + NameOf(target);
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

struct OutputFile::Staging {
  bool direct = false;  // written to the target itself by Commit
  std::string place;    // the name renamed over
  std::string temporary;
  std::unique_ptr<TemporaryGuard> guard;
  FileDescriptor fd;
  std::string buffer;
  std::optional<FileIdentity> identity;  // of the target, when it exists
};

OutputFile::OutputFile(std::string target)
    : target_(std::move(target)), staging_(std::make_unique<Staging>()) {
  Staging& s = *staging_;
  struct stat info {};
  const bool exists = stat(target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) Fail(target_, EISDIR);
  if (exists) s.identity = FileIdentity{info.st_dev, info.st_ino};
  if (exists && !S_ISREG(info.st_mode)) {
    s.direct = true;
    return;
  }
  s.place = CanonicalName(target_);
  const std::string name = NameOf(s.place);
  std::string pattern = DirectoryOf(s.place) + "/." +
                        name.substr(0, std::min(name.size(), kNameMax - kTemporaryAddition)) +
                        ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) Fail(target_, errno);
  s.fd = FileDescriptor(fd);
  s.temporary = pattern;
  s.guard = std::make_unique<TemporaryGuard>(s.temporary);
  const mode_t mode = exists ? static_cast<mode_t>(info.st_mode & 07777) : NewFileMode();
  if (fchmod(fd, mode) != 0) Fail(target_, errno);
  s.buffer.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
  if (staging_ && !staging_->temporary.empty()) unlink(staging_->temporary.c_str());
}

void OutputFile::Write(std::string_view text) {
  Staging& s = *staging_;
  if (s.direct) {
    s.buffer += text;
    return;
  }
  if (s.buffer.size() + text.size() > kBufferSize) {
    if (const int err = WriteAll(s.fd.get(), s.buffer); err != 0) Fail(target_, err);
    s.buffer.clear();
    if (text.size() > kBufferSize) {
      if (const int err = WriteAll(s.fd.get(), text); err != 0) Fail(target_, err);
      return;
    }
  }
  s.buffer += text;
}

void OutputFile::Finish() {
  Staging& s = *staging_;
  if (s.direct) return;
  if (const int err = WriteAll(s.fd.get(), s.buffer); err != 0) Fail(target_, err);
  s.buffer.clear();
  if (const int err = s.fd.Close(); err != 0) Fail(target_, err);
}

void OutputFile::PutInPlace() {
  Staging& s = *staging_;
  if (s.direct) {
    FileDescriptor fd(open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) Fail(target_, errno);
    if (const int err = WriteAll(fd.get(), s.buffer); err != 0) Fail(target_, err);
    if (const int err = fd.Close(); err != 0) Fail(target_, err);
    return;
  }
  if (rename(s.temporary.c_str(), s.place.c_str()) != 0) Fail(target_, errno);
  s.temporary.clear();
  s.guard->Release();
}

std::optional<FileIdentity> OutputFile::Identity() const { return staging_->identity; }

OutputSet::OutputSet(ExistingOutputs existing) : existing_(existing) {}
OutputSet::~OutputSet() = default;

void OutputSet::ProtectInput(const std::string& path) {
  if (std::optional<FileIdentity> identity = IdentityOf(path)) inputs_.push_back(*identity);
}

void OutputSet::RefuseInput(const std::string& target,
                            const std::optional<FileIdentity>& identity) const {
  if (identity && std::find(inputs_.begin(), inputs_.end(), *identity) != inputs_.end()) {
    throw OutputError(VisibleText(target) + ": is an input of this run; not overwritten");
  }
}

void OutputSet::RefuseUnwritable(std::span<const std::string> targets) const {
  for (const std::string& target : targets) {
    if (const std::optional<std::string> fault = OutputNameFault(target)) throw OutputError(*fault);
    RefuseInput(target, IdentityOf(target));
  }
}

void OutputSet::RefuseExisting(std::span<const std::string> targets) const {
  if (existing_ == ExistingOutputs::kReplaced) return;
  std::string found;
  int count = 0;
  for (const std::string& target : targets) {
    if (!NameExists(target)) continue;
    found += (found.empty() ? "" : ", ") + VisibleText(target);
    ++count;
  }
  if (count > 0) {
    throw OutputError(found + (count == 1 ? " exists" : " exist") + ": give --force to replace");
  }
}

void OutputSet::CheckTargets(std::span<const std::string> targets) const {
  RefuseUnwritable(targets);
  RefuseExisting(targets);
}

OutputFile& OutputSet::Open(const std::string& target) {
  const std::optional<FileIdentity> existing = IdentityOf(target);
  RefuseInput(target, existing);
  RefuseExisting(std::span(&target, 1));
  for (const std::unique_ptr<OutputFile>& output : outputs_) {
    // Two names of one file, or one new name spelled two ways.
    const bool sameFile = existing && output->Identity() == existing;
    if (sameFile || CanonicalName(output->target()) == CanonicalName(target)) {
      throw OutputError(VisibleText(target) + ": is written twice by this run");
    }
  }
  outputs_.push_back(std::unique_ptr<OutputFile>(new OutputFile(target)));
  return *outputs_.back();
}

void OutputSet::Add(const std::string& target, std::string_view contents) {
  Open(target).Write(contents);
}

void OutputSet::Commit() {
  for (const std::unique_ptr<OutputFile>& output : outputs_) output->Finish();
  for (const std::unique_ptr<OutputFile>& output : outputs_) output->PutInPlace();
  outputs_.clear();
}

}  // namespace vardel::cli
