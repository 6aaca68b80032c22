// SPDX-License-Identifier: GPL-2.0-or-later
// The run time's random generator, clock, command line, memory, program end with its
// termination hook, and run-time errors.
#include "pc/runtime.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <new>

#include "pc/machine.h"
#include "pc/private/emulated_clock.h"
#include "pc/private/machine_state.h"
#include "pc/private/runtime_internal.h"
#include "pc/program_end.h"

namespace pc::detail {

namespace {

// PCG32 (XSH-RR output on a 64-bit linear congruential state): small, fast and well mixed.
class Generator {
 public:
  // The first Next() takes the state from 0 to kIncrement, then the seed is added and the second
  // Next() multiplies it through the whole state. The same seed therefore gives the same sequence,
  // whatever was drawn before.
  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }
  uint64_t StateNow() const { return state_; }
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    uint32_t xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    uint32_t rotation = static_cast<uint32_t>(old >> 59);
    // The rotation is the state's top five bits, 0 to 31. The mask turns a left shift by 32,
    // undefined for this type, into a shift by 0: with rotation 0 both halves are the same value
    // and the OR leaves it unchanged.
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
  }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  uint64_t state_ = 0;
};

struct RuntimeState {
  Generator generator;
  std::optional<unsigned> fixedSeed;
  std::vector<std::string> arguments{"skyleap"};
  std::optional<size_t> memoryLimit;
  size_t memoryUsed = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  runtime::ExitProcedure exitProcedure = nullptr;
  int64_t dayStartMicros = 0;  // time of day when the machine started
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

}  // namespace

}  // namespace pc::detail

namespace pc {

int64_t LocalTimeOfDayMicros() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
      1000000;
  // Seconds and fraction come from the same `now`, so they cannot disagree. 01:02:03.5 gives 3723
  // * 1000000 + 500000 = 3723500000, too large for 32 bits.
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * int64_t{1000000} + micros;
}

}  // namespace pc

namespace pc::detail {

namespace {

// Thrown rather than exiting, so destructors on the way up the stack still run.
[[noreturn]] void EndProgram(int code, bool runtimeError) { throw ProgramEnd{code, runtimeError}; }

}  // namespace

// The assignment frees every block GetMem handed out and drops the limit, fixed seed, arguments
// and hook, so the setters below must be called after it.
void ResetRuntime() {
  RuntimeState& state = State();
  state = RuntimeState{};
  state.generator.Seed(0);
  state.dayStartMicros = LocalTimeOfDayMicros();
}

void SetTimeOfDay(int64_t micros) { State().dayStartMicros = micros; }

void SetArguments(std::vector<std::string> arguments) {
  // Keeps the program name at index 0, so that ParamCount cannot go below 0.
  if (arguments.empty()) arguments.push_back("skyleap");
  State().arguments = std::move(arguments);
}

void SetFixedSeed(std::optional<unsigned> seed) {
  State().fixedSeed = seed;
  // Clearing the fixed seed leaves the generator where it stands.
  if (seed) State().generator.Seed(*seed);
}

void SetMemoryLimit(std::optional<size_t> bytes) { State().memoryLimit = bytes; }

void RunExitHooks() {
  while (runtime::ExitProcedure hook = State().exitProcedure) {
    // Cleared before the call, so a hook that ends the program is not run again; one that installs
    // another hook has that one run on the next pass.
    State().exitProcedure = nullptr;
    try {
      hook();
    } catch (const ProgramEnd&) {
      // A hook that ends the program again only ends its own part of the clean-up.
    }
  }
}

std::string RuntimeErrorText(int code) {
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 100: return "disk read error";
    case 101: return "disk write error";
    case 103: return "file not open";
    case 104: return "file not open for input";
    case 105: return "file not open for output";
    case 106: return "invalid numeric format";
    case runtime::kHeapOverflow: return "heap overflow";
    case runtime::kUnhandledException: return "unhandled exception";
    default: return "run-time error";
  }
}

}  // namespace pc::detail

namespace pc::runtime {

using detail::State;

uint16_t Random(uint16_t n) {
  if (n == 0) return 0;
  // Rejects the few values that would make the low numbers likelier.
  uint32_t limit = UINT32_MAX - UINT32_MAX % n;
  uint32_t value;
  // For n = 10 the limit is 4294967290, a multiple of 10, so the top six values are drawn again.
  // Each redraw also advances the generator.
  do value = State().generator.Next();
  while (value >= limit);
  return static_cast<uint16_t>(value % n);
}

void Randomize() {
  if (State().fixedSeed) {
    State().generator.Seed(*State().fixedSeed);
    return;
  }
  auto now = std::chrono::system_clock::now().time_since_epoch();
  State().generator.Seed(
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

ClockTime GetTime() {
  constexpr int64_t kDay = int64_t{24} * 3600 * 1000000;
  // The remainder carries a run past midnight back to 0:00.
  int64_t micros = (State().dayStartMicros + detail::clock::Now()) % kDay;
  int64_t hundredths = micros / 10000;
  // 3723500000 microseconds are 372350 hundredths: hour 1, minute 62 % 60 = 2, second 3723 % 60 =
  // 3, hundredths 50.
  return {static_cast<uint16_t>(hundredths / 360000), static_cast<uint16_t>(hundredths / 6000 % 60),
          static_cast<uint16_t>(hundredths / 100 % 60), static_cast<uint16_t>(hundredths % 100)};
}

void NoteJump(JumpOutcome outcome) {
  // Reading the state draws nothing, so reporting a jump leaves later random numbers as they were.
  outcome.randomState = detail::State().generator.StateNow();
  detail::TheDevice().JumpJudged(outcome);
}

int ParamCount() { return static_cast<int>(State().arguments.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(State().arguments.size())) return {};
  return State().arguments[index];
}

uint8_t* GetMem(size_t bytes) {
  detail::RuntimeState& state = State();
  // The inner minimum stops the unsigned subtraction from wrapping when the limit is set below
  // what is already used. With a limit of 1000 and 900 used, 100 bytes pass and 101 fail.
  if (state.memoryLimit &&
      bytes > *state.memoryLimit - std::min(state.memoryUsed, *state.memoryLimit))
    RunError(kHeapOverflow);
  // The block is zeroed, and a request for 0 bytes still gets a pointer of its own while adding
  // nothing to memoryUsed.
  uint8_t* block = new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]();
  if (!block) RunError(kHeapOverflow);
  state.blocks.emplace_back(block);
  state.memoryUsed += bytes;
  return block;
}

ExitProcedure GetExitProc() { return State().exitProcedure; }
void SetExitProc(ExitProcedure procedure) { State().exitProcedure = procedure; }

void Halt(int exitCode) { detail::EndProgram(exitCode, false); }
void RunError(int code) { detail::EndProgram(code, true); }
void Interrupt() { detail::EndProgram(kInterruptedExitCode, false); }

}  // namespace pc::runtime
