// SPDX-License-Identifier: GPL-2.0-or-later
// The run time's text files in the PC's manner: read a buffer at a time, written safely beside
// the target (safe_save.h). A failing operation is a run-time error.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace pc::runtime {

// The descriptor of a file open for reading, closed when its owner goes, so that a run-time
// error in the middle of a file leaves nothing open.
class ReadHandle {
 public:
  ReadHandle() = default;
  explicit ReadHandle(int fd) : fd_(fd) {}
  ReadHandle(ReadHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ReadHandle& operator=(ReadHandle&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~ReadHandle();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// What one read of a text file takes from the disk: a file of any size costs this much memory.
inline constexpr size_t kTextBufferSize = 16384;
// A line read keeps at most this many characters, like every string of the game.
inline constexpr size_t kMaxLineLength = 255;

// A text file being written: the file written (its name with the links followed) and the
// temporary file beside it ("" when the file is rewritten in place).
struct WriteTarget {
  std::string target;
  std::string temporary;
};

// A text file in the PC's manner. Reading: lines end at CR LF or a lone LF, Ctrl-Z (26) ends
// the file, and the file is read a buffer at a time. Writing goes to a temporary file beside
// the target (a symbolic link followed to its file), which Close renames over it; where the
// directory takes no new file, the target is rewritten in place.
struct TextFile {
  std::string name;
  ReadHandle in;
  std::array<char, kTextBufferSize> buffer;  // when reading: the part of the file read last
  size_t filled = 0;                         // bytes of it that hold the file
  size_t position = 0;                       // the next of them to read
  bool drained = false;                      // the file has nothing more to give
  bool reading = false;
  bool writing = false;
  std::FILE* out = nullptr;
  WriteTarget write;  // the file written (the name with its links followed), its temporary
};

// 0 = opened; otherwise the run time's error number (2 = file not found, 5 = access denied...).
int OpenRead(TextFile& file, const std::string& name);
// Creates or empties the file; a failure stops the program with the run-time I/O error. A
// file marked read-only (no write permission bit at all) is access denied, error 5.
void OpenWrite(TextFile& file, const std::string& name);
// Removes the temporary files that a write killed before its Close left beside the file.
void RemoveLeftTemporaries(const std::string& name);
// The characters up to the line end, the first 255 of them; at end of file an empty string. A
// read that fails is run-time error 100, here and in the other reading operations.
std::string ReadLine(TextFile& file);
// Skips every character up to code 32 (Ctrl-Z excepted), then takes one token up to the next
// such character; at end of file 0; a token that is not an integer (one longer than a string
// is among them) is run-time error 106.
long ReadInteger(TextFile& file);
// Skips the rest of the current line.
void SkipLine(TextFile& file);
bool AtEof(TextFile& file);
void WriteText(TextFile& file, std::string_view text);
void WriteInteger(TextFile& file, long value);
void WriteLineEnd(TextFile& file);
// Writing: flushes, syncs and renames the finished file over the old one (a file written in
// place is only flushed and synced).
void Close(TextFile& file);

}  // namespace pc::runtime
