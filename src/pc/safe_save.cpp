// SPDX-License-Identifier: GPL-2.0-or-later
// The safe save: the temporary file beside the target (made new, locked while it lives), the
// links followed to the file they name, the permissions DOS knew, the syncs, and the temporary
// files of writes that never finished, removed by this run at its end or by a later one.
#include "pc/safe_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "pc/private/file_access.h"
#include "pc/private/runtime_internal.h"
#include "pc/private/text_file_writing.h"
#include "pc/runtime.h"

namespace pc::safe_save {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr size_t kTemporarySuffix = 6;  // mkostemp's XXXXXX
// A temporary file removed by another program between its making and its locking is made
// again; more than a few such losses in a row is no race but a directory being emptied.
constexpr int kCreateAttempts = 8;

// ".NAME.tmp-" for the file NAME: the hidden name its temporary files begin with.
std::string TemporaryPrefix(const fs::path& target) {
  return std::string(".").append(target.filename().string()).append(kTemporaryMark);
}

std::string TemporaryPattern(const std::string& name) {
  const fs::path target(name);
  const std::string base = TemporaryPrefix(target) + std::string(kTemporarySuffix, 'X');
  return (target.parent_path().empty() ? fs::path(base) : target.parent_path() / base).string();
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `name` still names the open file `fd`: no other program removed it on the way.
bool StillNamed(int fd, const std::string& name) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(name.c_str(), &named) == 0 &&
         SameFile(open, named);
}

// One leftover: removed when no program holds its lock (and it is still the file looked at).
void RemoveIfUnheld(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      StillNamed(fd, path.string()))
    ::unlink(path.c_str());
  ::close(fd);
}

void SyncDirectoryOf(const std::string& name) {
  const fs::path dir = fs::path(name).parent_path();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int CreateTemporary(const std::string& target, std::string& temporary) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string pattern = TemporaryPattern(target);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    // Locked, the file is ours for good; a remover that came before the lock took the name.
    if (::flock(fd, LOCK_EX) == 0 && StillNamed(fd, pattern)) {
      temporary = pattern;
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

int Commit(int fd, const std::string& temporary, const std::string& target) {
  if (::fsync(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) return errno;
  SyncDirectoryOf(target);
  return 0;
}

int CommitNew(int fd, const std::string& temporary, const std::string& target) {
  const int error = ::fsync(fd) != 0 || ::link(temporary.c_str(), target.c_str()) != 0 ? errno : 0;
  ::unlink(temporary.c_str());
  if (error == 0) SyncDirectoryOf(target);
  return error;
}

void RemoveLeftovers(const std::string& target) {
  const fs::path path(target);
  const std::string prefix = TemporaryPrefix(path);
  const fs::path dir = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  for (fs::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string found = entry->path().filename().string();
    if (found.size() == prefix.size() + kTemporarySuffix && found.starts_with(prefix))
      RemoveIfUnheld(entry->path());
  }
}

bool FollowLinks(const std::string& name, std::string& target) {
  constexpr int kMaxLinks = 40;
  fs::path path(name);
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) {
      target = path.string();
      return true;
    }
    const fs::path next = fs::read_symlink(path, error);
    if (error) return false;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return false;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace pc::safe_save

namespace pc::runtime {

namespace {

// The temporary files of this run's writes not yet renamed: removed if the run ends first.
std::set<std::string>& UnfinishedTemporaries() {
  static std::set<std::string> names;
  return names;
}

// DOS's run time cannot open a file marked read-only for writing: access denied, and the file
// stays as it was. A file without any write permission bit is that file here, whoever runs the
// game, root included (who could otherwise write anything); a file the player may not write
// (someone else's) is refused the same way rather than replaced through its directory.
void RefuseReadOnly(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return;  // a new file
  if (S_ISDIR(info.st_mode) || (info.st_mode & 0222) == 0) RunError(kAccessDenied);
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    RunError(ErrorNumber(errno, FileOperation::Open));
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A directory the player cannot write may still hold a data file he can: that file is then
// rewritten in place, as DOS always does, and a failure on the way can leave it incomplete.
int OpenInPlace(const std::string& target, int temporaryError) {
  if (!IsRegularFile(target)) RunError(ErrorNumber(temporaryError, FileOperation::Create));
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) RunError(ErrorNumber(errno, FileOperation::Create));
  return fd;
}

// The new file gets the old file's permissions, or the usual ones for a new file.
void SetPermissions(int fd, const std::string& name) {
  struct stat old {};
  ::fchmod(fd, ::stat(name.c_str(), &old) == 0 ? old.st_mode & 07777 : safe_save::NewFileMode());
}

}  // namespace

// The temporary file beside the target, or the target itself where none can be made for want
// of permission; every other failure is the run-time error.
int OpenForWriting(const std::string& name, WriteTarget& write) {
  write = WriteTarget{};
  if (!safe_save::FollowLinks(name, write.target)) RunError(kPathNotFound);
  RefuseReadOnly(write.target);
  const int fd = safe_save::CreateTemporary(write.target, write.temporary);
  if (fd < 0) {
    const int error = errno;
    if (error != EACCES && error != EPERM) RunError(ErrorNumber(error, FileOperation::Create));
    return OpenInPlace(write.target, error);
  }
  UnfinishedTemporaries().insert(write.temporary);
  SetPermissions(fd, write.target);
  return fd;
}

int FinishWriting(int fd, WriteTarget& write) {
  if (write.temporary.empty()) return ::fsync(fd) == 0 ? 0 : errno;  // written in place
  if (const int error = safe_save::Commit(fd, write.temporary, write.target); error != 0)
    return error;
  UnfinishedTemporaries().erase(write.temporary);
  write.temporary.clear();
  return 0;
}

void AbandonWriting(WriteTarget& write) {
  if (write.temporary.empty()) return;
  ::unlink(write.temporary.c_str());
  UnfinishedTemporaries().erase(write.temporary);
  write.temporary.clear();
}

void RemoveLeftTemporaries(const std::string& name) {
  std::string target;
  if (safe_save::FollowLinks(name, target)) safe_save::RemoveLeftovers(target);
}

}  // namespace pc::runtime

namespace pc::detail {

void DiscardUnfinishedWrites() {
  for (const std::string& name : runtime::UnfinishedTemporaries()) ::unlink(name.c_str());
  runtime::UnfinishedTemporaries().clear();
}

}  // namespace pc::detail
