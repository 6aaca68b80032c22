// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the graphics library's VGA256 driver file (shipped as assets/VGA256.BGI).
#include <cstdio>
#include <vector>

#include "pc/driver_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skyleap_driver_gen OUTPUT\n");
    return 2;
  }
  std::vector<uint8_t> bytes = pc::driver_file::Build();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
