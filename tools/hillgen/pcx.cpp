// SPDX-License-Identifier: GPL-2.0-or-later
// PCX encoding: runs never cross a row end (as ZSoft's readers expect), a run holds at most 63
// pixels, and a lone byte of 192 or more is written as a run of one so it is not taken for a count.
#include "pcx.h"

namespace hillgen {
namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The 8-bit value whose division by 4 gives the DAC's 6-bit value back exactly.
uint8_t Widen(uint8_t six) { return static_cast<uint8_t>(six * 4 + six / 16); }

std::vector<uint8_t> Header(const std::array<Rgb6, 256>& palette) {
  std::vector<uint8_t> header(128, 0);
  header[0] = 10;  // ZSoft
  header[1] = 5;   // version 3.0 and later: a 256-colour palette follows the pixels
  header[2] = 1;   // run-length encoding
  header[3] = 8;   // bits per pixel
  Put16(header, 8, kWidth - 1);
  Put16(header, 10, kHeight - 1);
  Put16(header, 12, 320);  // resolution fields, informative only
  Put16(header, 14, 200);
  for (int i = 0; i < 16; ++i) {
    header[16 + 3 * i] = Widen(palette[i].r);
    header[17 + 3 * i] = Widen(palette[i].g);
    header[18 + 3 * i] = Widen(palette[i].b);
  }
  header[65] = 1;  // planes
  Put16(header, 66, kWidth);
  Put16(header, 68, 1);  // colour palette
  Put16(header, 70, kWidth);
  Put16(header, 72, kHeight);
  return header;
}

void EncodeRow(const uint8_t* row, std::vector<uint8_t>& out) {
  for (int x = 0; x < kWidth;) {
    uint8_t value = row[x];
    int run = 1;
    while (x + run < kWidth && run < 63 && row[x + run] == value) ++run;
    if (run > 1 || value >= 192) out.push_back(static_cast<uint8_t>(192 + run));
    out.push_back(value);
    x += run;
  }
}

}  // namespace

std::vector<uint8_t> EncodePcx(const std::array<uint8_t, kWidth * kHeight>& pixels,
                               const std::array<Rgb6, 256>& palette) {
  std::vector<uint8_t> out = Header(palette);
  for (int y = 0; y < kHeight; ++y) EncodeRow(&pixels[y * kWidth], out);
  out.push_back(12);
  for (const Rgb6& c : palette) {
    out.push_back(Widen(c.r));
    out.push_back(Widen(c.g));
    out.push_back(Widen(c.b));
  }
  return out;
}

}  // namespace hillgen
