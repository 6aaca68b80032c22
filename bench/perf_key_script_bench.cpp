// SPDX-License-Identifier: GPL-2.0-or-later
// The headless key script's bounds, in-process: a million "<" parsed (each looks only a few
// bytes ahead), and a read key held by <wait 4000000000> (the virtual clock jumps to it).
#include <benchmark/benchmark.h>

#include <string>

#include "devices/headless/key_script.h"
#include "pc/keyboard.h"
#include "testing/test_hooks.h"

namespace {

void BM_KeyScriptMillionOpenBrackets(benchmark::State& state) {
  const std::string script = std::string(1000000, '<') + ">";
  for (auto _ : state) benchmark::DoNotOptimize(devices::headless::ParseKeyScript(script).size());
}
BENCHMARK(BM_KeyScriptMillionOpenBrackets)->Unit(benchmark::kMillisecond);

void BM_KeyScriptLongestWait(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pc::test::ResetMachine();
    pc::test::SetKeyScript("<wait 4000000000>x");
    state.ResumeTiming();
    benchmark::DoNotOptimize(pc::keyboard::ReadKey());
  }
}
BENCHMARK(BM_KeyScriptLongestWait)->Unit(benchmark::kMicrosecond);

}  // namespace
