// SPDX-License-Identifier: GPL-2.0-or-later
// The run time's untyped file with 1-byte records, which the hill picture is read from. A
// failing operation is a run-time error.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace pc::runtime {

struct BlockFile {
  std::string name;
  std::FILE* in = nullptr;
};

int OpenBlock(BlockFile& file, const std::string& name);  // 0 = opened
long FileSize(BlockFile& file);
// Reads exactly `count` bytes; a failure stops the program with the run-time I/O error.
void BlockRead(BlockFile& file, void* buffer, size_t count);
void CloseBlock(BlockFile& file);

}  // namespace pc::runtime
