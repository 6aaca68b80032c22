// SPDX-License-Identifier: GPL-2.0-or-later
// Build-time converter: reads Debian's PSF console fonts (gzipped, with Unicode tables) and
// writes the C++ glyph tables of all 256 code page 437 characters, 8x16 and 8x8.
//
//   font_tables OUT.cpp FONT...
//
// For each code and height the first font that has a glyph for its Unicode character wins; an 8x8
// glyph no 8x8 font has is derived from the 8x16 one by merging each pair of rows.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devices/cp437.h"

namespace {

using Glyph = std::vector<uint8_t>;

struct PsfFont {
  int height = 0;
  std::map<char32_t, Glyph> glyphs;  // by Unicode character
};

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  int got;
  while ((got = gzread(in, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  gzclose(in);
  if (got < 0) throw std::runtime_error("cannot read " + path);
  return bytes;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (uint32_t{b.at(at + 3)} << 24);
}

// One UTF-8 character at `at`, which moves past it.
char32_t DecodeUtf8(const std::vector<uint8_t>& b, size_t& at) {
  uint8_t lead = b.at(at++);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) c = (c << 6) | (b.at(at++) & 0x3F);
  return c;
}

// Only single characters are taken from the table; combining sequences are skipped.
PsfFont ParsePsf2(const std::vector<uint8_t>& b) {
  uint32_t headerSize = U32(b, 8), flags = U32(b, 12), count = U32(b, 16), glyphBytes = U32(b, 20);
  uint32_t height = U32(b, 24), width = U32(b, 28);
  if (width != 8 || !(flags & 1)) throw std::runtime_error("not an 8-pixel font with a table");
  PsfFont font;
  font.height = static_cast<int>(height);
  size_t at = headerSize + size_t{count} * glyphBytes;
  for (uint32_t g = 0; g < count; ++g) {
    Glyph glyph(b.begin() + headerSize + g * glyphBytes,
                b.begin() + headerSize + (g + 1) * glyphBytes);
    bool sequence = false;
    while (b.at(at) != 0xFF) {
      if (b.at(at) == 0xFE) {
        sequence = true;
        ++at;
        continue;
      }
      char32_t c = DecodeUtf8(b, at);
      if (!sequence) font.glyphs.emplace(c, glyph);
    }
    ++at;
  }
  return font;
}

PsfFont ParsePsf1(const std::vector<uint8_t>& b) {
  uint8_t mode = b.at(2), height = b.at(3);
  size_t count = (mode & 1) ? 512 : 256;
  if (!(mode & 2)) throw std::runtime_error("PSF1 font without a Unicode table");
  PsfFont font;
  font.height = height;
  size_t at = 4 + count * height;
  for (size_t g = 0; g < count; ++g) {
    Glyph glyph(b.begin() + 4 + g * height, b.begin() + 4 + (g + 1) * height);
    bool sequence = false;
    for (;;) {
      uint16_t c = static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
      at += 2;
      if (c == 0xFFFF) break;
      if (c == 0xFFFE)
        sequence = true;
      else if (!sequence)
        font.glyphs.emplace(c, glyph);
    }
  }
  return font;
}

PsfFont LoadFont(const std::string& path) {
  std::vector<uint8_t> b = ReadGzip(path);
  if (b.size() > 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86)
    return ParsePsf2(b);
  if (b.size() > 4 && b[0] == 0x36 && b[1] == 0x04) return ParsePsf1(b);
  throw std::runtime_error(path + " is not a PSF font");
}

// Debian's fonts draw the PC's pointers under the newer black-triangle characters.
char32_t AlternativeOf(int code) {
  switch (code) {
    case 16: return U'\u25B6';
    case 17: return U'\u25C0';
    default: return 0;
  }
}

std::optional<Glyph> Find(const std::vector<PsfFont>& fonts, int code, int height) {
  const char32_t shown = devices::cp437::ToUnicode(static_cast<uint8_t>(code));
  for (char32_t character : {shown, AlternativeOf(code)}) {
    for (const PsfFont& font : fonts) {
      if (font.height != height || character == 0) continue;
      auto found = font.glyphs.find(character);
      if (found != font.glyphs.end()) return found->second;
    }
  }
  if (code == 255) return Glyph(height, 0);  // the no-break space: blank, in any font
  return std::nullopt;
}

Glyph Halve(const Glyph& tall) {
  Glyph glyph(8);
  for (int row = 0; row < 8; ++row) glyph[row] = tall[2 * row] | tall[2 * row + 1];
  return glyph;
}

void WriteTable(std::FILE* out, const char* name, const std::vector<Glyph>& glyphs, int height) {
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
  for (size_t code = 0; code < glyphs.size(); ++code) {
    std::fprintf(out, "    {");
    for (int row = 0; row < height; ++row)
      std::fprintf(out, "%s0x%02X", row ? ", " : "", glyphs[code][row]);
    std::fprintf(out, "},  // %zu\n", code);
  }
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 3) throw std::runtime_error("usage: font_tables OUT.cpp FONT...");
    std::vector<PsfFont> fonts;
    for (int i = 2; i < argc; ++i) fonts.push_back(LoadFont(argv[i]));
    std::vector<Glyph> tall(256), small(256);
    std::string derived;
    for (int code = 0; code < 256; ++code) {
      std::optional<Glyph> glyph16 = Find(fonts, code, 16);
      if (!glyph16) throw std::runtime_error("no 8x16 glyph for code " + std::to_string(code));
      tall[code] = *glyph16;
      std::optional<Glyph> glyph8 = Find(fonts, code, 8);
      // Appended: GCC 12 takes " " + a temporary string for an overlapping copy (-Wrestrict).
      if (!glyph8) derived.append(" ").append(std::to_string(code));
      small[code] = glyph8 ? *glyph8 : Halve(*glyph16);
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    std::fprintf(out, "// Generated at build time from Debian's console fonts; do not edit.\n");
    std::fprintf(out, "#include \"pc/font.h\"\n\nnamespace pc::font {\n\n");
    WriteTable(out, "kGlyphs8x16", tall, 16);
    WriteTable(out, "kGlyphs8x8", small, 8);
    std::fprintf(out, "\n}  // namespace pc::font\n");
    std::fclose(out);
    std::printf("font tables: 8x8 glyphs derived from 8x16 for codes%s\n", derived.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "font_tables: %s\n", error.what());
    return 1;
  }
}
