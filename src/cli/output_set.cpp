#include "cli/output_set.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/directory_locks.h"
#include "cli/output_name.h"
#include "cli/retried_call.h"
#include "cli/temporary_guard.h"
#include "textio/file_descriptor.h"
#include "textio/visible_text.h"
#include "textio/write_all.h"

namespace vardel::cli {
namespace {

// An output stays in memory up to this size; beyond it, it goes to a file
// of no name in its pieces of this size.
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

std::optional<FileIdentity> StandardOutputIdentity() {
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

int WriteInterruptibly(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = RetriedAfterSignals([&] {
      return static_cast<int>(::write(fd, bytes.data(), std::min(bytes.size(), kBufferSize)));
    });
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The signals that could end the process between two renames of a commit.
sigset_t CommitSignals() {
  sigset_t set;
  sigfillset(&set);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&set, fault);
  }
  return set;
}

// Holds back the signals of CommitSignals while it lives.
class SignalsHeld final {
 public:
  SignalsHeld() {
    const sigset_t set = CommitSignals();
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

// Copies the whole of `from` to `to`; 0, or the errno of the failure.
int CopyFile(int from, int to) {
  std::string piece(kBufferSize, '\0');
  for (off_t at = 0;;) {
    const ssize_t got = pread(from, piece.data(), piece.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (const int err =
            WriteAll(to, std::string_view(piece).substr(0, static_cast<std::size_t>(got)));
        err != 0) {
      return err;
    }
    at += got;
  }
}

bool RenameRefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

}  // namespace

struct OutputFile::Staging {
  Kind kind = Kind::kFile;
  std::string place;  // the absolute name put in place
  mode_t mode = 0;
  std::string buffer;
  FileDescriptor spill;   // the data beyond the buffer, in a file of no name
  std::string temporary;  // a name of the data, once staged
  std::unique_ptr<TemporaryGuard> guard;
  std::optional<FileIdentity> staged;  // the temporary's identity
  enum class Done { kNothing, kMade, kExchanged } done = Done::kNothing;
};

OutputFile::OutputFile(std::string target, std::string place, Kind kind, mode_t mode)
    : target_(std::move(target)), staging_(std::make_unique<Staging>()) {
  staging_->kind = kind;
  staging_->place = std::move(place);
  staging_->mode = mode;
}

OutputFile::~OutputFile() {
  if (staging_ && !staging_->temporary.empty()) unlink(staging_->temporary.c_str());
}

void OutputFile::Write(std::string_view text) {
  Staging& s = *staging_;
  if (s.kind != Kind::kFile || s.buffer.size() + text.size() <= kBufferSize) {
    s.buffer += text;
    return;
  }
  if (s.spill.get() < 0) Spill();
  if (const int err = WriteAll(s.spill.get(), s.buffer); err != 0) Fail(target_, err);
  s.buffer.clear();
  if (text.size() > kBufferSize) {
    if (const int err = WriteAll(s.spill.get(), text); err != 0) Fail(target_, err);
    return;
  }
  s.buffer += text;
}

// A file of no name beside the target, or where the file system has none,
// a temporary one (named, and removed by a signal).
void OutputFile::Spill() {
  Staging& s = *staging_;
  s.spill =
      FileDescriptor(open(DirectoryOf(s.place).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, s.mode));
  if (s.spill.get() >= 0) return;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(target_, errno);
  s.spill = MakeTemporary();
}

FileDescriptor OutputFile::MakeTemporary() {
  Staging& s = *staging_;
  const std::string name = NameOf(s.place);
  std::string pattern = DirectoryOf(s.place) + "/." +
                        name.substr(0, std::min(name.size(), kNameMax - kTemporaryAddition)) +
                        ".XXXXXX";
  FileDescriptor fd(mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.get() < 0) Fail(target_, errno);
  s.temporary = pattern;
  s.guard = std::make_unique<TemporaryGuard>(s.temporary);
  return fd;
}

// Gives the data a temporary name beside the target: the file of no name
// is linked there, or a small output written out.
void OutputFile::Stage() {
  Staging& s = *staging_;
  if (!s.temporary.empty()) {  // spilled to a named temporary already
    FileDescriptor fd = std::move(s.spill);
    if (const int err = WriteAll(fd.get(), s.buffer); err != 0) Fail(target_, err);
    std::string().swap(s.buffer);
    Seal(fd);
    return;
  }
  FileDescriptor fd = MakeTemporary();
  if (s.spill.get() >= 0) {
    if (const int err = WriteAll(s.spill.get(), s.buffer); err != 0) Fail(target_, err);
    s.buffer.clear();
    const std::string anonymous = "/proc/self/fd/" + std::to_string(s.spill.get());
    // The name mkstemp made is taken over by the data's own file.
    unlink(s.temporary.c_str());
    if (linkat(AT_FDCWD, anonymous.c_str(), AT_FDCWD, s.temporary.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      fd = std::move(s.spill);
    } else {
      // No /proc: the data is copied to the temporary name instead.
      fd = FileDescriptor(
          open(s.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, s.mode));
      if (fd.get() < 0) Fail(target_, errno);
      if (const int err = CopyFile(s.spill.get(), fd.get()); err != 0) Fail(target_, err);
      s.spill.Close();
    }
  } else {
    if (const int err = WriteAll(fd.get(), s.buffer); err != 0) Fail(target_, err);
    std::string().swap(s.buffer);
  }
  Seal(fd);
}

// The staged file's mode and identity, and its data written (the close).
void OutputFile::Seal(FileDescriptor& fd) {
  Staging& s = *staging_;
  struct stat info {};
  if (fchmod(fd.get(), s.mode) != 0 || fstat(fd.get(), &info) != 0) Fail(target_, errno);
  s.staged = FileIdentity{info.st_dev, info.st_ino};
  if (const int err = fd.Close(); err != 0) Fail(target_, err);
}

// A device, a FIFO or standard output gets its data, the run waiting for
// a FIFO's reader.
void OutputFile::WriteInto() {
  Staging& s = *staging_;
  if (s.kind == Kind::kStandardOutput) {
    if (const int err = WriteInterruptibly(STDOUT_FILENO, s.buffer); err != 0) Fail(target_, err);
    return;
  }
  const std::string& target = target_;
  FileDescriptor fd(
      RetriedAfterSignals([&] { return open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }));
  if (fd.get() < 0) Fail(target_, errno);
  if (const int err = WriteInterruptibly(fd.get(), s.buffer); err != 0) Fail(target_, err);
  if (const int err = fd.Close(); err != 0) Fail(target_, err);
}

// Puts the staged file at its place: never over a file when they are kept;
// over one by exchanging the two, so that an undo can put it back. False
// when a file that is kept has the name.
bool OutputFile::PutInPlace(ExistingOutputs existing) {
  Staging& s = *staging_;
  const char* from = s.temporary.c_str();
  const char* to = s.place.c_str();
  struct stat info {};
  const bool present = lstat(to, &info) == 0;
  if (present && S_ISDIR(info.st_mode)) Fail(target_, EISDIR);
  if (present && existing == ExistingOutputs::kReplaced) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
      s.done = Staging::Done::kExchanged;
      return true;
    }
    if (!RenameRefused(errno)) Fail(target_, errno);
    // A file system without exchange: the old file keeps a second name.
    const std::string old = s.temporary + "~";
    if (link(to, old.c_str()) != 0 || rename(from, to) != 0) Fail(target_, errno);
    s.temporary = old;
    s.guard = std::make_unique<TemporaryGuard>(s.temporary);
    s.done = Staging::Done::kExchanged;
    return true;
  }
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) {
      if (existing == ExistingOutputs::kRefused) return false;
      return PutInPlace(existing);  // it came meanwhile: replaced as any other
    }
    if (!RenameRefused(errno)) Fail(target_, errno);
    if (link(from, to) != 0) {
      if (errno == EEXIST && existing == ExistingOutputs::kRefused) return false;
      if (errno == EEXIST) return PutInPlace(existing);
      Fail(target_, errno);
    }
    unlink(from);
  }
  s.temporary.clear();
  s.guard.reset();
  s.done = Staging::Done::kMade;
  return true;
}

// Takes back what PutInPlace did: the old file back at the name, or the new
// one gone (when the name still leads to it).
void OutputFile::Undo() {
  Staging& s = *staging_;
  if (s.done == Staging::Done::kExchanged) {
    if (renameat2(AT_FDCWD, s.temporary.c_str(), AT_FDCWD, s.place.c_str(), RENAME_EXCHANGE) != 0) {
      rename(s.temporary.c_str(), s.place.c_str());
      s.temporary.clear();
    }
  } else if (s.done == Staging::Done::kMade) {
    struct stat info {};
    if (lstat(s.place.c_str(), &info) == 0 && s.staged &&
        FileIdentity{info.st_dev, info.st_ino} == *s.staged) {
      unlink(s.place.c_str());
    }
  }
  s.done = Staging::Done::kNothing;
}

// The commit stands: a file replaced goes.
void OutputFile::Settle() {
  Staging& s = *staging_;
  if (!s.temporary.empty()) unlink(s.temporary.c_str());
  s.temporary.clear();
  s.guard.reset();
}

std::size_t OutputSet::IdentityHash::operator()(const FileIdentity& identity) const noexcept {
  return std::hash<dev_t>()(identity.device) * 31 + std::hash<ino_t>()(identity.inode);
}

OutputSet::OutputSet(ExistingOutputs existing) : existing_(existing) {}
OutputSet::~OutputSet() = default;

void OutputSet::ProtectInput(const std::string& path) {
  if (std::optional<FileIdentity> identity = IdentityOf(path)) inputs_.insert(*identity);
}

void OutputSet::RefuseInput(const std::string& target,
                            const std::optional<FileIdentity>& identity) const {
  if (identity && inputs_.contains(*identity)) {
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
    // Standard output's file is written into, never replaced.
    const std::optional<FileIdentity> identity = IdentityOf(target);
    if (!NameExists(target) || (identity && identity == StandardOutputIdentity())) continue;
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
  struct stat info {};
  const bool exists = stat(target.c_str(), &info) == 0;
  const std::optional<FileIdentity> identity =
      exists ? std::optional(FileIdentity{info.st_dev, info.st_ino}) : std::nullopt;
  RefuseInput(target, identity);
  RefuseExisting(std::span(&target, 1));
  if (exists && S_ISDIR(info.st_mode)) Fail(target, EISDIR);
  // Two names of one file, or one new name spelled two ways.
  std::string place = CanonicalName(target);
  if ((identity && targets_.contains(*identity)) || places_.contains(place)) {
    throw OutputError(VisibleText(target) + ": is written twice by this run");
  }
  OutputFile::Kind kind = OutputFile::Kind::kFile;
  if (identity && identity == StandardOutputIdentity()) {
    kind = OutputFile::Kind::kStandardOutput;
  } else if (exists && !S_ISREG(info.st_mode)) {
    kind = OutputFile::Kind::kDevice;
  } else if (access((DirectoryOf(place) + "/.").c_str(), W_OK) != 0) {
    Fail(target, errno);
  }
  const mode_t mode = exists ? static_cast<mode_t>(info.st_mode & 07777) : NewFileMode();
  if (identity) targets_.insert(*identity);
  places_.insert(place);
  outputs_.push_back(
      std::unique_ptr<OutputFile>(new OutputFile(target, std::move(place), kind, mode)));
  return *outputs_.back();
}

void OutputSet::Add(const std::string& target, std::string_view contents) {
  Open(target).Write(contents);
}

void OutputSet::Commit() {
  // Whatever ends the commit, its temporary files go with the outputs.
  try {
    CommitAll();
  } catch (...) {
    outputs_.clear();
    throw;
  }
  outputs_.clear();
}

void OutputSet::CommitAll() {
  std::vector<OutputFile*> files;
  std::vector<std::string> directories;
  for (const std::unique_ptr<OutputFile>& output : outputs_) {
    if (output->staging_->kind != OutputFile::Kind::kFile) continue;
    files.push_back(output.get());
    directories.push_back(DirectoryOf(output->staging_->place));
  }
  const DirectoryLocks locks(directories);
  for (OutputFile* file : files) file->Stage();
  for (const std::unique_ptr<OutputFile>& output : outputs_) {
    if (output->staging_->kind != OutputFile::Kind::kFile) output->WriteInto();
  }
  {
    const SignalsHeld held;
    for (std::size_t i = 0; i < files.size(); ++i) {
      bool placed = false;
      try {
        placed = files[i]->PutInPlace(existing_);
      } catch (const OutputError&) {
        for (std::size_t j = i; j-- > 0;) files[j]->Undo();
        throw;
      }
      if (!placed) {
        for (std::size_t j = i; j-- > 0;) files[j]->Undo();
        throw OutputError(VisibleText(files[i]->target()) +
                          ": was written by another program meanwhile; not replaced");
      }
    }
    for (OutputFile* file : files) file->Settle();
  }
}

}  // namespace vardel::cli
