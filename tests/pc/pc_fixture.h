// SPDX-License-Identifier: GPL-2.0-or-later
// A freshly switched-on emulated PC for each in-process platform test, and small helpers.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "testing/test_hooks.h"

namespace platform_test {

class FreshMachine : public ::testing::Test {
 protected:
  void SetUp() override { pc::test::ResetMachine(); }
  void TearDown() override { pc::test::ResetMachine(); }
};

// The exit code the call ends the program with, or -1 when it returns.
inline int EndCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const pc::test::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

// The most memory this process has held so far, in MiB: a reader that kept a whole file would
// raise it by the file's size.
inline long PeakMemoryMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A file of `size` bytes that takes no room on disk: `head`, then NULs (a hole), then `tail`.
inline void WriteSparseFile(const std::string& path, const std::string& head, off_t size, const std::string& tail) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  const off_t tailAt = size - static_cast<off_t>(tail.size());
  EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), tailAt), static_cast<ssize_t>(tail.size()));
  ::close(fd);
}

}  // namespace platform_test
