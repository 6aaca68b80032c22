// A freshly switched-on emulated PC for each in-process platform test, and small helpers.
#pragma once
#include <gtest/gtest.h>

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

}  // namespace platform_test
