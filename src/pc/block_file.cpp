// SPDX-License-Identifier: GPL-2.0-or-later
// The untyped block file: a plain file opened for reading, its size, and reads of exactly as
// many bytes as asked.
#include "pc/block_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/private/file_access.h"
#include "pc/runtime.h"

namespace pc::runtime {

int OpenBlock(BlockFile& file, const std::string& name) {
  if (file.in) CloseBlock(file);
  file.name = name;
  int result = 0;
  const int fd = OpenRegularFile(name, result);
  if (fd < 0) return result;
  std::FILE* in = ::fdopen(fd, "rb");
  if (!in) {
    result = ErrorNumber(errno, FileOperation::Open);
    ::close(fd);
    return result;
  }
  file.in = in;
  return 0;
}

long FileSize(BlockFile& file) {
  if (!file.in) RunError(kFileNotOpen);
  struct stat info {};
  if (::fstat(::fileno(file.in), &info) != 0) RunError(ErrorNumber(errno, FileOperation::Read));
  return static_cast<long>(info.st_size);
}

void BlockRead(BlockFile& file, void* buffer, size_t count) {
  if (!file.in) RunError(kFileNotOpen);
  if (count == 0) return;
  if (std::fread(buffer, 1, count, file.in) != count)
    RunError(std::ferror(file.in) ? ErrorNumber(errno, FileOperation::Read) : kDiskReadError);
}

void CloseBlock(BlockFile& file) {
  if (!file.in) RunError(kFileNotOpen);
  std::fclose(file.in);
  file.in = nullptr;
}

}  // namespace pc::runtime
