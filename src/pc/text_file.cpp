// Text files in the PC's manner (read a buffer at a time, CR LF or LF lines, Ctrl-Z ends the
// file, checked integers) and the picture's untyped block file. Written files go to a
// temporary file beside the target, renamed over it at Close, so an old file stays whole
// (in place only where the directory takes no new file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <set>

#include "pc/text_file.h"
#include "pc/runtime.h"
#include "pc/private/runtime_internal.h"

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

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The first CR, LF or Ctrl-Z in [begin, end), or end. Three memchr calls: a gigantic line is
// passed over at the speed of memory.
const char* FindLineEnd(const char* begin, const char* end) {
  for (char c : {'\r', '\n', kCtrlZ})
    if (const void* found = std::memchr(begin, c, static_cast<size_t>(end - begin)))
      end = static_cast<const char*>(found);
  return end;
}

const char* FindBlank(const char* begin, const char* end) { return std::find_if(begin, end, IsBlank); }

// Where a number may start: past blanks, tabs, line ends and the other controls, not past a
// Ctrl-Z.
const char* FindTokenStart(const char* begin, const char* end) {
  return std::find_if(begin, end, [](char c) { return c == kCtrlZ || !IsBlank(c); });
}

// True when the buffer holds an unread byte, reading the next part of the file if need be.
// A read that fails stops the program, as every failing file operation does.
bool Refill(TextFile& file) {
  if (file.position < file.filled) return true;
  if (file.drained) return false;
  ssize_t got = 0;
  do got = ::read(file.in.fd(), file.buffer.data(), file.buffer.size());
  while (got < 0 && errno == EINTR);
  if (got < 0) RunError(ErrorNumber(errno, Operation::Read));
  file.position = 0;
  file.filled = static_cast<size_t>(got);
  file.drained = got == 0;
  return got > 0;
}

// The next byte without taking it; past the end of the file a Ctrl-Z, which ends it.
char Peek(TextFile& file) { return Refill(file) ? file.buffer[file.position] : kCtrlZ; }

using Finder = const char* (*)(const char* begin, const char* end);

// Takes the bytes before the one that `find` finds (or the end of the file) and keeps the first
// `limit` of them in `kept`: a line of any length costs one pass and no more memory.
void TakeUntil(TextFile& file, std::string& kept, size_t limit, Finder find) {
  while (Refill(file)) {
    const char* begin = file.buffer.data() + file.position;
    const char* end = file.buffer.data() + file.filled;
    const char* stop = find(begin, end);
    const size_t taken = static_cast<size_t>(stop - begin);
    kept.append(begin, std::min(taken, limit - std::min(limit, kept.size())));
    file.position += taken;
    if (stop != end) return;
  }
}

void PassOver(TextFile& file, Finder find) {
  std::string nothing;
  TakeUntil(file, nothing, 0, find);
}

// Past one line end: CR LF, a lone LF or a lone CR.
void SkipLineEnd(TextFile& file) {
  if (Peek(file) == '\r') ++file.position;
  if (Peek(file) == '\n') ++file.position;
}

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

constexpr const char* kTemporaryMark = ".tmp-";
constexpr size_t kTemporarySuffix = 6;  // mkstemp's XXXXXX

// ".NAME.tmp-" for the file NAME: the hidden name its temporary files begin with.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return std::string(".").append(target.filename().string()).append(kTemporaryMark);
}

std::string TemporaryPattern(const std::string& name) {
  std::filesystem::path target(name);
  std::filesystem::path dir = target.parent_path();
  std::string base = TemporaryPrefix(target) + std::string(kTemporarySuffix, 'X');
  return (dir.empty() ? std::filesystem::path(base) : dir / base).string();
}

// The file a name stands for, its symbolic links followed (a relative link from the link's own
// directory), so that a save replaces the link's target and keeps the link. False after as
// many links as the system itself follows.
bool FollowLinks(const std::string& name, std::string& target) {
  constexpr int kMaxLinks = 40;
  std::filesystem::path path(name);
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
      target = path.string();
      return true;
    }
    std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) return false;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return false;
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
    RunError(ErrorNumber(errno, Operation::Open));
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A directory the player cannot write may still hold a data file he can: that file is then
// rewritten in place, as DOS always does, and a failure on the way can leave it incomplete.
int OpenInPlace(const std::string& target, int temporaryError) {
  if (!IsRegularFile(target)) RunError(ErrorNumber(temporaryError, Operation::Create));
  int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) RunError(ErrorNumber(errno, Operation::Create));
  return fd;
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

// The temporary file beside the target, or the target itself where none can be made for want
// of permission; every other failure is the run-time error.
int OpenForWriting(TextFile& file) {
  std::string pattern = TemporaryPattern(file.target);
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    const int error = errno;
    if (error != EACCES && error != EPERM) RunError(ErrorNumber(error, Operation::Create));
    return OpenInPlace(file.target, error);
  }
  file.tempName = pattern;
  UnfinishedTemporaries().insert(pattern);
  SetPermissions(fd, file.target);
  return fd;
}

void SyncDirectoryOf(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(name).parent_path();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

ReadHandle::~ReadHandle() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenRead(TextFile& file, const std::string& name) {
  CloseIfOpen(file);
  file = TextFile{};
  file.name = name;
  int result = 0;
  int fd = OpenRegularFile(name, result);
  if (fd < 0) return result;
  file.in = ReadHandle(fd);
  file.reading = true;
  return 0;
}

void OpenWrite(TextFile& file, const std::string& name) {
  CloseIfOpen(file);
  file = TextFile{};
  file.name = name;
  if (!FollowLinks(name, file.target)) RunError(kPathNotFound);
  RefuseReadOnly(file.target);
  int fd = OpenForWriting(file);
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
  TakeUntil(file, line, kMaxLineLength, FindLineEnd);
  SkipLineEnd(file);  // a Ctrl-Z stays: the file has ended
  return line;
}

long ReadInteger(TextFile& file) {
  RequireReading(file);
  PassOver(file, FindTokenStart);
  // One character more than a string holds tells a token too long to be a number.
  std::string token;
  TakeUntil(file, token, kMaxLineLength + 1, FindBlank);
  if (token.empty()) return 0;  // end of file
  long value = 0;
  if (token.size() > kMaxLineLength || !ParseInteger(token, value)) RunError(kInvalidNumericFormat);
  return value;
}

void SkipLine(TextFile& file) {
  RequireReading(file);
  PassOver(file, FindLineEnd);
  SkipLineEnd(file);
}

bool AtEof(TextFile& file) { return !file.reading || Peek(file) == kCtrlZ; }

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
    file.in = ReadHandle();
    file.filled = file.position = 0;
    file.drained = false;
    return;
  }
  RequireWriting(file);
  if (std::fflush(file.out) != 0 || ::fsync(::fileno(file.out)) != 0) FailWrite(file, errno);
  std::FILE* out = file.out;
  file.out = nullptr;
  if (std::fclose(out) != 0) FailWrite(file, errno);
  file.writing = false;
  if (file.tempName.empty()) return;  // written in place
  if (::rename(file.tempName.c_str(), file.target.c_str()) != 0) FailWrite(file, errno);
  UnfinishedTemporaries().erase(file.tempName);
  file.tempName.clear();
  SyncDirectoryOf(file.target);
}

void RemoveLeftTemporaries(const std::string& name) {
  std::string target;
  if (!FollowLinks(name, target)) return;
  const std::filesystem::path path(target);
  const std::string prefix = TemporaryPrefix(path);
  const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string found = entry->path().filename().string();
    if (found.size() == prefix.size() + kTemporarySuffix && found.starts_with(prefix) &&
        entry->symlink_status(error).type() == std::filesystem::file_type::regular)
      ::unlink(entry->path().c_str());
  }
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
