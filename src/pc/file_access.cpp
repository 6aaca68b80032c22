// SPDX-License-Identifier: GPL-2.0-or-later
// What the run time's files share: the run-time error number of an operating-system failure,
// and the opening of a plain file for reading.
#include "pc/private/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/runtime.h"

namespace pc::runtime {

int ErrorNumber(int error, FileOperation operation) {
  switch (error) {
    case ENOENT: return operation == FileOperation::Create ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kDiskWriteError;
    default: break;
  }
  switch (operation) {
    case FileOperation::Read: return kDiskReadError;
    case FileOperation::Write: return kDiskWriteError;
    default: return kAccessDenied;
  }
}

int OpenRegularFile(const std::string& name, int& error) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = ErrorNumber(errno, FileOperation::Open);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = kAccessDenied;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace pc::runtime
