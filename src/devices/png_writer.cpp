// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots as PNG files through libpng.
#include "devices/png_writer.h"

#include <cstdlib>

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace devices::png {

namespace {

// Encodes 0xRRGGBB pixels as PNG files and chooses where screenshots go. WritePng unpacks the
// pixels to RGB bytes, lets WriteRows encode them into a partial file, and renames that file once
// it has closed without error. ScreenshotDirectory picks the folder and NextScreenshotName a free
// name in it; the name is not reserved, so asking again before a file is written gives the same
// one.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool WriteRows(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, where setjmp then returns nonzero, so a failure
  // in a later call also ends in this cleanup. The row data belongs to the caller and outlives the
  // jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height) {
  // The cast comes first so that the product is computed in size_t, not int.
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    rgb[3 * i] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(pixels[i]);
  }
  // These pointers refer into rgb, which must neither move nor resize until the rows are written.
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * width * 3;
  // Written beside its name and renamed when complete, so the file never appears half-made.
  std::filesystem::path partial = path;
  partial += ".partial";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) return false;
  const bool written = WriteRows(file.get(), rows, width, height);
  std::error_code error;
  // Closing flushes the last buffered bytes, so a full disk may show only here. release() keeps
  // the closer from closing the file twice, and fclose stands first so that it runs even after a
  // failed encoding.
  if (std::fclose(file.release()) != 0 || !written) {
    std::filesystem::remove(partial, error);
    return false;
  }
  std::filesystem::rename(partial, path, error);
  return !error;
}

std::filesystem::path NextScreenshotName(const std::filesystem::path& directory) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "skyleap-%03d.png", n);
    std::filesystem::path candidate = directory / name;
    std::error_code error;
    // A lookup error counts as "not there", so the search ends with this name instead of throwing
    // or looping on.
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

namespace {

// The first line `command` writes, read within a bound; empty when it cannot be run.
std::string FirstLineOf(const char* command) {
  std::FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return {};
  char line[4096] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  while (std::fgetc(pipe) != EOF) {
  }  // the rest, unread, so that the program can end
  pclose(pipe);
  if (!read) return {};
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path ScreenshotDirectory(const std::filesystem::path& gameDirectory) {
  std::error_code error;
  const std::filesystem::path& here = gameDirectory;
  const std::filesystem::path pictures = FirstLineOf("xdg-user-dir PICTURES 2>/dev/null");
  const char* home = std::getenv("HOME");
  // equivalent compares the directories themselves, not their spelling, so a link to the home
  // directory is also turned down.
  if (pictures.empty() || !pictures.is_absolute() ||
      !std::filesystem::is_directory(pictures, error) ||
      (home != nullptr && std::filesystem::equivalent(pictures, home, error))) {
    return here;
  }
  const std::filesystem::path folder = pictures / "skyleap";
  // The result is ignored because it is false for an existing folder too; the check below decides.
  std::filesystem::create_directory(folder, error);
  return std::filesystem::is_directory(folder, error) ? folder : here;
}

}  // namespace devices::png
