// SPDX-License-Identifier: GPL-2.0-or-later
// The 320x200 screen as an animated GIF: one frame per retrace the game drew, in the VGA's own
// colour indices and colour table, played at the game's pace.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace devices::gif {

// The VGA's colour table as 8-bit red, green, blue triples.
using Palette = std::array<uint8_t, 256 * 3>;

// The LZW code stream of `indices` (8-bit pixels) as GIF image data: the minimum code size,
// the sub-blocks and the block terminator.
std::vector<uint8_t> EncodeImageData(const std::vector<uint8_t>& indices);

class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer();

  // Starts the file, written through a new temporary file beside it that Close renames over
  // `path`; false when it cannot be created.
  bool Open(const std::filesystem::path& path, int width, int height);
  // A frame shown at emulated time `micros` (later than the frame before). Frames closer than a
  // GIF can time (browsers play delays under 2/100 s slowly) are merged into the next one, so
  // the whole animation lasts as long as the game took.
  void AddFrame(const std::vector<uint8_t>& pixels, const Palette& palette, int64_t micros);
  // Writes the last frame, lasting `endMicros` minus its time, and the trailer, and puts the
  // file in place; false when any write failed (nothing then replaces `path`).
  bool Close(int64_t endMicros);
  // Drops what was written: `path` stays as it was. A writer destroyed open does the same.
  void Discard();

 private:
  struct Frame {
    std::vector<uint8_t> pixels;
    Palette palette{};
  };
  void WriteHeader(const Palette& palette);
  void WriteFrame(const Frame& frame, int delayCentiseconds);
  void Put(const void* bytes, size_t count);
  void PutWord(int value);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_, temporary_;
  bool failed_ = false;
  int width_ = 0, height_ = 0;
  bool headerWritten_ = false;
  Palette globalPalette_{};
  std::vector<uint8_t> shown_;  // what a viewer shows after the frames written so far
  bool havePending_ = false;
  Frame pending_;
  int64_t writtenCentiseconds_ = 0;  // the written frames' delays, from the first frame
  int64_t firstMicros_ = 0;
};

}  // namespace devices::gif
