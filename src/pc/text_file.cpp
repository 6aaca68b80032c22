// Text files in the PC's manner (whole file read at open, CR LF or LF lines, Ctrl-Z ends the
// file, checked integers) and the picture's untyped block file. Written files go to a
// temporary file beside the target, renamed over it at Close, so an old file stays whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <set>

#include "pc/runtime.h"
#include "pc/runtime_internal.h"

namespace pc::runtime {

namespace {

constexpr char kCtrlZ = 26;

enum class Operation { Open, Create, Read, Write };

// The run time's error number for an operating-system failure.
int ErrorNumber(int error, Operation operation) {
  switch (error) {
    case ENOENT: return operation == Operation::Create ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case EMFILE:
    case ENFILE: return 4;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return kDiskWriteError;
    default: break;
  }
  switch (operation) {
    case Operation::Read: return kDiskReadError;
    case Operation::Write: return kDiskWriteError;
    default: return kAccessDenied;
  }
}

std::set<std::string>& UnfinishedTemporaries() {
  static std::set<std::string> names;
  return names;
}

void ForgetTemporary(TextFile& file) {
  if (file.out) std::fclose(file.out);
  if (!file.tempName.empty()) {
    ::unlink(file.tempName.c_str());
    UnfinishedTemporaries().erase(file.tempName);
  }
  file.out = nullptr;
  file.tempName.clear();
  file.writing = false;
}

[[noreturn]] void FailWrite(TextFile& file, int error) {
  ForgetTemporary(file);
  RunError(ErrorNumber(error, Operation::Write));
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Past one line end: CR LF, a lone LF or a lone CR.
void SkipLineEnd(TextFile& file) {
  const std::vector<char>& d = file.data;
  if (file.position < d.size() && d[file.position] == '\r') ++file.position;
  if (file.position < d.size() && d[file.position] == '\n') ++file.position;
}

char Peek(const TextFile& file) { return file.position < file.data.size() ? file.data[file.position] : kCtrlZ; }

void RequireReading(const TextFile& file) {
  if (!file.reading) RunError(file.writing ? 104 : kFileNotOpen);
}

void RequireWriting(const TextFile& file) {
  if (!file.writing) RunError(file.reading ? 105 : kFileNotOpen);
}

// A decimal token in 32 bits with an optional sign; anything else is not an integer.
bool ParseInteger(std::string_view token, long& value) {
  bool plus = !token.empty() && token.front() == '+';
  if (plus) token.remove_prefix(1);
  if (token.empty() || token.front() == '+' || (plus && token.front() == '-')) return false;
  int32_t parsed = 0;
  auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
  if (error != std::errc() || end != token.data() + token.size()) return false;
  value = parsed;
  return true;
}

std::string TemporaryPattern(const std::string& name) {
  std::filesystem::path target(name);
  std::filesystem::path dir = target.parent_path();
  std::string base(".");
  base.append(target.filename().string()).append(".tmp-XXXXXX");
  return (dir.empty() ? std::filesystem::path(base) : dir / base).string();
}

// The new file gets the old file's permissions, or the usual ones for a new file.
void SetPermissions(int fd, const std::string& name) {
  struct stat old {};
  if (::stat(name.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
    return;
  }
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

void SyncDirectoryOf(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(name).parent_path();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int ReadWhole(int fd, std::vector<char>& data) {
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrorNumber(errno, Operation::Read);
    if (got == 0) return 0;
    data.insert(data.end(), chunk, chunk + got);
  }
}

void CloseIfOpen(TextFile& file) {
  if (file.reading || file.writing) Close(file);
}

// Opens a plain file for reading. A directory, a pipe or a device is no file of the game's:
// opening a pipe must not wait for a writer, and a device could be read for ever.
int OpenRegularFile(const std::string& name, int& error) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = ErrorNumber(errno, Operation::Open);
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

}  // namespace

int OpenRead(TextFile& file, const std::string& name) {
  CloseIfOpen(file);
  file = TextFile{};
  file.name = name;
  int result = 0;
  int fd = OpenRegularFile(name, result);
  if (fd < 0) return result;
  result = ReadWhole(fd, file.data);
  ::close(fd);
  if (result != 0) {
    file.data.clear();
    return result;
  }
  file.reading = true;
  return 0;
}

void OpenWrite(TextFile& file, const std::string& name) {
  CloseIfOpen(file);
  file = TextFile{};
  file.name = name;
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) RunError(kAccessDenied);
  std::string pattern = TemporaryPattern(name);
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) RunError(ErrorNumber(errno, Operation::Create));
  file.tempName = pattern;
  UnfinishedTemporaries().insert(pattern);
  SetPermissions(fd, name);
  file.out = ::fdopen(fd, "wb");
  if (!file.out) {
    int fdopenError = errno;
    ::close(fd);
    FailWrite(file, fdopenError);
  }
  file.writing = true;
}

std::string ReadLine(TextFile& file) {
  RequireReading(file);
  std::string line;
  while (file.position < file.data.size()) {
    char c = file.data[file.position];
    if (c == kCtrlZ) return line;  // stays at the Ctrl-Z: the file has ended
    if (IsLineEnd(c)) break;
    line.push_back(c);
    ++file.position;
  }
  SkipLineEnd(file);
  return line;
}

long ReadInteger(TextFile& file) {
  RequireReading(file);
  while (file.position < file.data.size() && Peek(file) != kCtrlZ &&
         static_cast<unsigned char>(Peek(file)) <= 32)
    ++file.position;
  size_t start = file.position;
  while (file.position < file.data.size() && static_cast<unsigned char>(Peek(file)) > 32)
    ++file.position;
  if (start == file.position) return 0;  // end of file
  long value = 0;
  std::string_view token(file.data.data() + start, file.position - start);
  if (!ParseInteger(token, value)) RunError(kInvalidNumericFormat);
  return value;
}

void SkipLine(TextFile& file) {
  RequireReading(file);
  while (file.position < file.data.size() && Peek(file) != kCtrlZ && !IsLineEnd(Peek(file)))
    ++file.position;
  SkipLineEnd(file);
}

bool AtEof(const TextFile& file) {
  if (!file.reading) return true;
  return file.position >= file.data.size() || file.data[file.position] == kCtrlZ;
}

void WriteText(TextFile& file, std::string_view text) {
  RequireWriting(file);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.out) != text.size())
    FailWrite(file, errno);
}

void WriteInteger(TextFile& file, long value) { WriteText(file, std::to_string(value)); }

void WriteLineEnd(TextFile& file) { WriteText(file, "\r\n"); }

void Close(TextFile& file) {
  if (file.reading) {
    file.reading = false;
    file.data.clear();
    file.data.shrink_to_fit();
    file.position = 0;
    return;
  }
  RequireWriting(file);
  if (std::fflush(file.out) != 0 || ::fsync(::fileno(file.out)) != 0) FailWrite(file, errno);
  std::FILE* out = file.out;
  file.out = nullptr;
  if (std::fclose(out) != 0) FailWrite(file, errno);
  if (::rename(file.tempName.c_str(), file.name.c_str()) != 0) FailWrite(file, errno);
  UnfinishedTemporaries().erase(file.tempName);
  file.tempName.clear();
  file.writing = false;
  SyncDirectoryOf(file.name);
}

int OpenBlock(BlockFile& file, const std::string& name) {
  if (file.in) CloseBlock(file);
  file.name = name;
  int result = 0;
  int fd = OpenRegularFile(name, result);
  if (fd < 0) return result;
  std::FILE* in = ::fdopen(fd, "rb");
  if (!in) {
    result = ErrorNumber(errno, Operation::Open);
    ::close(fd);
    return result;
  }
  file.in = in;
  return 0;
}

long FileSize(BlockFile& file) {
  if (!file.in) RunError(kFileNotOpen);
  struct stat info {};
  if (::fstat(::fileno(file.in), &info) != 0) RunError(ErrorNumber(errno, Operation::Read));
  return static_cast<long>(info.st_size);
}

void BlockRead(BlockFile& file, void* buffer, size_t count) {
  if (!file.in) RunError(kFileNotOpen);
  if (count == 0) return;
  if (std::fread(buffer, 1, count, file.in) != count)
    RunError(std::ferror(file.in) ? ErrorNumber(errno, Operation::Read) : kDiskReadError);
}

void CloseBlock(BlockFile& file) {
  if (!file.in) RunError(kFileNotOpen);
  std::fclose(file.in);
  file.in = nullptr;
}

}  // namespace pc::runtime

namespace pc::detail {

void DiscardUnfinishedWrites() {
  for (const std::string& name : runtime::UnfinishedTemporaries()) ::unlink(name.c_str());
  runtime::UnfinishedTemporaries().clear();
}

}  // namespace pc::detail
