// SPDX-License-Identifier: GPL-2.0-or-later
// Run-time services the machine's start and end need: settings from the environment, the
// termination hook, run-time error texts and the clean-up of files left half written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc::detail {

void ResetRuntime();
void SetArguments(std::vector<std::string> arguments);  // [0] is the program name
void SetFixedSeed(std::optional<unsigned> seed);
void SetMemoryLimit(std::optional<size_t> bytes);
// Runs the termination hook once; a hook may install another, which runs next.
void RunExitHooks();
// "invalid numeric format" and the like, for "Runtime error 106: ...".
std::string RuntimeErrorText(int code);
// Removes the temporary files of text files opened for writing and never closed.
void DiscardUnfinishedWrites();
// The time of day (microseconds since midnight) when the emulated clock stood at 0.
void SetTimeOfDay(int64_t micros);

}  // namespace pc::detail
