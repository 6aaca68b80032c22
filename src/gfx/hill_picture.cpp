// SPDX-License-Identifier: GPL-2.0-or-later
// The hill picture loader: the current hill's PCX file read whole into the picture buffer, its
// run-length pixels decoded straight into the frame buffer and its palette sent to the DAC.
#include "gfx/hill_picture.h"

#include <algorithm>
#include <string>

#include "gfx/graphics_mode.h"
#include "pc/block_file.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "state/competition_state.h"
#include "state/screen_writing.h"

namespace gfx {

uint8_t* pictureBuffer = nullptr;

namespace {

namespace runtime = pc::runtime;
namespace vga = pc::vga;

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kRunMark = 0xC0;

std::string PictureFileName(int16_t hill) {
  std::string number = std::to_string(hill);
  if (number.size() == 1) number = "0" + number;
  return "hill" + number + ".pcx";
}

// Back on the text screen, the reason on the console, and the program ends.
[[noreturn]] void GiveUp(const std::string& firstLine, const char* secondLine = nullptr) {
  LeaveGraphics();
  shell::WriteLine(firstLine);
  if (secondLine != nullptr) shell::WriteLine(secondLine);
  runtime::Halt(0);
}

// The part of the file that is in the buffer; reading past its end means the picture is
// incomplete, which the decoder reports instead of reading on.
struct PictureData {
  const uint8_t* bytes;
  size_t length;
  size_t position;
  bool Next(uint8_t& byte) {
    if (position >= length) return false;
    byte = bytes[position++];
    return true;
  }
};

bool DecodePixels(PictureData& data) {
  uint8_t* frame = vga::FrameBuffer();
  // The last run may carry the offset up to 62 bytes past the visible ones, still in the window.
  uint32_t offset = 0;
  while (offset < vga::kVisibleBytes) {
    uint8_t b = 0;
    if (!data.Next(b)) return false;
    if ((b & kRunMark) != kRunMark) {
      frame[offset++] = b;
      continue;
    }
    uint8_t value = 0;
    if (!data.Next(value)) return false;
    const int count = b - kRunMark;
    std::fill_n(frame + offset, count, value);
    offset += count;
  }
  return true;
}

void LoadPalette(const uint8_t* rgb) {
  vga::PortOut(vga::kDacWriteIndex, 0);
  for (size_t i = 0; i < vga::kPaletteBytes; ++i) vga::PortOut(vga::kDacData, rgb[i] >> 2);
}

}  // namespace

void LoadHillPicture() {
  std::string name = PictureFileName(competition::state.currentHill);
  runtime::BlockFile file;
  if (runtime::OpenBlock(file, name) != 0) {
    GiveUp("Hill picture " + name + " not found.",
           "Minnes helvettiin se on hukkunut, H\x8E"
           "H?");
  }
  if (pictureBuffer == nullptr) pictureBuffer = runtime::GetMem(kPictureBufferSize);
  // Only what fits in the buffer is read; a picture of this game is never longer.
  long fileSize = runtime::FileSize(file);
  size_t length = static_cast<size_t>(std::clamp<long>(fileSize, 0, kPictureBufferSize));
  runtime::BlockRead(file, pictureBuffer, length);
  PictureData data{pictureBuffer, length, kHeaderSize};
  bool complete = length > kHeaderSize && DecodePixels(data) &&
                  data.length - data.position >= 1 + vga::kPaletteBytes;
  if (!complete) {
    runtime::CloseBlock(file);
    GiveUp(fileSize > kPictureBufferSize
               ? "Hill picture " + name + " is larger than 12000 bytes and cannot be shown."
               : "Hill picture " + name + " ends before its picture is complete.");
  }
  ++data.position;  // the palette marker, taken as it stands
  LoadPalette(pictureBuffer + data.position);
  runtime::CloseBlock(file);
}

}  // namespace gfx
