// SPDX-License-Identifier: GPL-2.0-or-later
// The GIF writer: LZW-coded frames, each only the rectangle that changed, with a colour table
// of its own only when the game changed the VGA's.
#include "devices/gif_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace devices::gif {

namespace {

constexpr int kMinCodeSize = 8;
constexpr int kClearCode = 1 << kMinCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kLastCode = 4095;       // codes are at most 12 bits wide
constexpr int kShortestDelay = 2;     // centiseconds: shorter delays are played slowly
constexpr int kLongestDelay = 65535;  // what the delay's 16 bits hold

// Codes packed least significant bit first into sub-blocks of at most 255 bytes.
class CodePacker {
 public:
  explicit CodePacker(std::vector<uint8_t>& out) : out_(out) {}
  void Put(int code, int width) {
    bits_ |= static_cast<uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      Byte(static_cast<uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish() {
    if (count_ > 0) Byte(static_cast<uint8_t>(bits_ & 0xFF));
    if (!block_.empty()) Flush();
    out_.push_back(0);  // block terminator
  }

 private:
  void Byte(uint8_t b) {
    block_.push_back(b);
    if (block_.size() == 255) Flush();
  }
  void Flush() {
    out_.push_back(static_cast<uint8_t>(block_.size()));
    out_.insert(out_.end(), block_.begin(), block_.end());
    block_.clear();
  }
  std::vector<uint8_t>& out_;
  std::vector<uint8_t> block_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// The string table: the code of (prefix code, next byte), 0 when not yet in it.
class StringTable {
 public:
  StringTable() : codes_(static_cast<size_t>(kLastCode + 1) * 256) {}
  void Clear() { std::fill(codes_.begin(), codes_.end(), 0); }
  uint16_t& At(int prefix, uint8_t next) {
    return codes_[static_cast<size_t>(prefix) * 256 + next];
  }

 private:
  std::vector<uint16_t> codes_;
};

struct Rectangle {
  int left = 0, top = 0, width = 1, height = 1;
};

// The smallest rectangle holding every pixel where `now` differs from `before` (one pixel
// when none does: a frame must still carry its delay).
Rectangle ChangedRectangle(const std::vector<uint8_t>& before, const std::vector<uint8_t>& now,
                           int width, int height) {
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = before.data() + static_cast<size_t>(y) * width;
    const uint8_t* b = now.data() + static_cast<size_t>(y) * width;
    if (std::memcmp(a, b, static_cast<size_t>(width)) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < width; ++x) {
      if (a[x] == b[x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (bottom < 0) return Rectangle{};
  return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

std::vector<uint8_t> EncodeImageData(const std::vector<uint8_t>& indices) {
  std::vector<uint8_t> out{static_cast<uint8_t>(kMinCodeSize)};
  CodePacker packer(out);
  StringTable table;
  int width = kMinCodeSize + 1;
  int lastAssigned = kEndCode;
  packer.Put(kClearCode, width);
  if (indices.empty()) {
    packer.Put(kEndCode, width);
    packer.Finish();
    return out;
  }
  int prefix = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const uint8_t next = indices[i];
    uint16_t& known = table.At(prefix, next);
    if (known != 0) {
      prefix = known;
      continue;
    }
    packer.Put(prefix, width);
    known = static_cast<uint16_t>(++lastAssigned);
    if (lastAssigned >= (1 << width)) ++width;
    if (lastAssigned == kLastCode) {
      packer.Put(kClearCode, width);
      table.Clear();
      width = kMinCodeSize + 1;
      lastAssigned = kEndCode;
    }
    prefix = next;
  }
  packer.Put(prefix, width);
  packer.Put(kClearCode, width);
  packer.Put(kEndCode, kMinCodeSize + 1);
  packer.Finish();
  return out;
}

namespace {

// A temporary file of our own beside `path`: made new (O_EXCL), never through a planted link.
std::FILE* CreateBeside(const std::filesystem::path& path, std::filesystem::path& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path.parent_path() / ("." + path.filename().string() + ".tmp-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(attempt));
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (std::FILE* file = ::fdopen(fd, "wb")) return file;
      ::close(fd);
      break;
    }
    if (errno != EEXIST) break;
  }
  temporary.clear();
  return nullptr;
}

}  // namespace

Writer::~Writer() { Discard(); }

void Writer::Discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

bool Writer::Open(const std::filesystem::path& path, int width, int height) {
  Discard();
  failed_ = headerWritten_ = havePending_ = false;
  writtenCentiseconds_ = firstMicros_ = 0;
  path_ = path;
  file_ = CreateBeside(path, temporary_);
  width_ = width;
  height_ = height;
  shown_.assign(static_cast<size_t>(width) * height, 0);
  return file_ != nullptr;
}

void Writer::Put(const void* bytes, size_t count) {
  if (file_ == nullptr || failed_) return;
  if (std::fwrite(bytes, 1, count, file_) != count) failed_ = true;
}

void Writer::PutWord(int value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF),
                            static_cast<uint8_t>((value >> 8) & 0xFF)};
  Put(bytes, 2);
}

void Writer::WriteHeader(const Palette& palette) {
  Put("GIF89a", 6);
  PutWord(width_);
  PutWord(height_);
  const uint8_t screen[3] = {0xF7, 0, 0};  // a global table of 256 colours, 8 bits each
  Put(screen, 3);
  Put(palette.data(), palette.size());
  const uint8_t loop[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                            'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  Put(loop, sizeof loop);
  globalPalette_ = palette;
  headerWritten_ = true;
}

void Writer::WriteFrame(const Frame& frame, int delayCentiseconds) {
  if (!headerWritten_) WriteHeader(frame.palette);
  const bool ownPalette = frame.palette != globalPalette_;
  // A frame over an unchanged picture needs only what changed, unless its colours are new.
  const Rectangle r = ownPalette ? Rectangle{0, 0, width_, height_}
                                 : ChangedRectangle(shown_, frame.pixels, width_, height_);
  const uint8_t control[4] = {0x21, 0xF9, 4, 0x04};  // leave the frame in place
  Put(control, 4);
  PutWord(delayCentiseconds);
  const uint8_t controlEnd[2] = {0, 0};
  Put(controlEnd, 2);
  const uint8_t descriptor = 0x2C;
  Put(&descriptor, 1);
  PutWord(r.left);
  PutWord(r.top);
  PutWord(r.width);
  PutWord(r.height);
  const uint8_t packed = ownPalette ? 0x87 : 0x00;
  Put(&packed, 1);
  if (ownPalette) Put(frame.palette.data(), frame.palette.size());
  std::vector<uint8_t> part;
  part.reserve(static_cast<size_t>(r.width) * r.height);
  for (int y = r.top; y < r.top + r.height; ++y) {
    const auto row = frame.pixels.begin() + static_cast<ptrdiff_t>(y) * width_;
    part.insert(part.end(), row + r.left, row + r.left + r.width);
  }
  const std::vector<uint8_t> data = EncodeImageData(part);
  Put(data.data(), data.size());
  shown_ = frame.pixels;
}

void Writer::AddFrame(const std::vector<uint8_t>& pixels, const Palette& palette, int64_t micros) {
  if (!havePending_) {
    pending_ = Frame{pixels, palette};
    firstMicros_ = micros;
    havePending_ = true;
    return;
  }
  if (pixels == pending_.pixels && palette == pending_.palette) return;  // still the same
  const int64_t reached = (micros - firstMicros_ + 5000) / 10000;
  const int64_t delay = reached - writtenCentiseconds_;
  if (delay >= kShortestDelay) {
    WriteFrame(pending_, static_cast<int>(std::min<int64_t>(delay, kLongestDelay)));
    writtenCentiseconds_ = reached;
  }
  // A frame too short to time gives way to the next one, which starts when it would have.
  pending_ = Frame{pixels, palette};
}

bool Writer::Close(int64_t endMicros) {
  if (file_ == nullptr) return false;
  if (havePending_) {
    const int64_t reached = (endMicros - firstMicros_ + 5000) / 10000;
    const int64_t delay = std::max<int64_t>(kShortestDelay, reached - writtenCentiseconds_);
    WriteFrame(pending_, static_cast<int>(std::min<int64_t>(delay, kLongestDelay)));
  } else {  // nothing was shown: one black frame, since a GIF holds at least one image
    WriteFrame(Frame{std::vector<uint8_t>(shown_.size(), 0), Palette{}}, kShortestDelay);
  }
  const uint8_t trailer = 0x3B;
  Put(&trailer, 1);
  const bool closed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0 && !failed_;
  std::error_code error;
  if (closed) std::filesystem::rename(temporary_, path_, error);
  if (!closed || error) {
    Discard();
    return false;
  }
  std::fclose(file_);
  file_ = nullptr;
  return true;
}

}  // namespace devices::gif
