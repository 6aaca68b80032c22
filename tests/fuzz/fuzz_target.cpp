// SPDX-License-Identifier: GPL-2.0-or-later
// The libFuzzer program of one check of fuzz_harness.h, named by FUZZ_CHECK at build time:
// every input goes through that check in-process on the emulated PC, and a failed check aborts.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_harness.h"

namespace {
std::filesystem::path scratch;
void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzz_harness::EnterScratchDirectory();
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem =
      fuzz_harness::FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
