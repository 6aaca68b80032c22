// SPDX-License-Identifier: GPL-2.0-or-later
// Text files in the PC's manner: read a buffer at a time, CR LF or LF lines, Ctrl-Z ends the
// file, checked integers. A written file goes through the safe save (safe_save.cpp).
#include "pc/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "pc/private/file_access.h"
#include "pc/private/text_file_writing.h"
#include "pc/runtime.h"

namespace pc::runtime {

namespace {

constexpr char kCtrlZ = 26;

void ForgetTemporary(TextFile& file) {
  if (file.out) std::fclose(file.out);
  file.out = nullptr;
  AbandonWriting(file.write);
  file.writing = false;
}

[[noreturn]] void FailWrite(TextFile& file, int error) {
  ForgetTemporary(file);
  RunError(ErrorNumber(error, FileOperation::Write));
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

const char* FindBlank(const char* begin, const char* end) {
  return std::find_if(begin, end, IsBlank);
}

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
  if (got < 0) RunError(ErrorNumber(errno, FileOperation::Read));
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
  if (!file.reading) RunError(file.writing ? kFileNotOpenForInput : kFileNotOpen);
}

void RequireWriting(const TextFile& file) {
  if (!file.writing) RunError(file.reading ? kFileNotOpenForOutput : kFileNotOpen);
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

void CloseIfOpen(TextFile& file) {
  if (file.reading || file.writing) Close(file);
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
  const int fd = OpenForWriting(name, file.write);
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
  if (std::fflush(file.out) != 0) FailWrite(file, errno);
  // Renamed before it is closed: the temporary file's lock keeps it from other programs'
  // clean-up until it has its name. Synced first, its close cannot lose what it holds.
  if (const int error = FinishWriting(::fileno(file.out), file.write); error != 0)
    FailWrite(file, error);
  std::fclose(file.out);
  file.out = nullptr;
  file.writing = false;
}

}  // namespace pc::runtime
