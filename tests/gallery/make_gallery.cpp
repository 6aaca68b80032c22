// SPDX-License-Identifier: GPL-2.0-or-later
// Makes the gallery of docs/replays/: for each hill a free practice jump, planned with the
// tests' player model, recorded by the real game, that beats the supplied hill record, and its GIF.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "devices/cp437.h"
#include "gallery/record_jump.h"
#include "state/game_state.h"
#include "state/hills.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;

// Together with kSeedsTried this bounds the search: at most 12 * 8 = 96 recorded sessions for a
// hill before it is given up.
constexpr size_t kPlansTried = 12;
constexpr unsigned kSeedsTried = 8;  // the wind of free practice comes from the seed

// One row of the README. `hill` counts from 0, whereas `jump.hill`, as the game lists it, counts
// from 1; `record` is in metres.
struct Shown {
  int hill = 0, record = 0;
  gallery::ListedJump jump;
  unsigned seed = 0;
};

// The shared stem of a hill's files, zero-padded to two digits: hill 3 gives "hill03". The
// recording, the GIF and the README links all depend on it agreeing.
std::string Name(int hill) {
  char name[16];
  std::snprintf(name, sizeof name, "hill%02d", hill);
  return name;
}

// The session recorded into `recording` when its one jump lands beyond the record and holds.
std::optional<gallery::ListedJump> Record(int hill, int record, const jump_test::PlannedJump& plan,
                                          unsigned seed, const fs::path& recording) {
  e2e::GameDir dir;
  dir.Write("config.hob", gallery::PlayersConfig());
  e2e::RunOptions options;
  options.seed = seed;
  options.args = {"--record", recording.string()};
  const e2e::GameRun run = dir.Run(gallery::PracticeScript(hill, plan), options);
  // A session can end with exit code 0 and still show a fall or a doubtful landing, so the screen
  // text is checked as well.
  if (run.exitCode != 0 || run.Find("And he falls") || run.Find("Landing?!?")) {
    std::fprintf(stderr, "hill %d, seed %u: exit code %d, %s\n", hill, seed, run.exitCode,
                 run.Find("Landing?!?")     ? "Landing?!?"
                 : run.Find("And he falls") ? "a fall"
                                            : "landed");
    return std::nullopt;
  }
  // The distance comes from replaying the file just written, not from the plan, since the seed's
  // wind can change what the plan promised.
  e2e::RunOptions info;
  info.args = {"--replay", recording.string(), "--info"};
  const std::vector<gallery::ListedJump> jumps =
      gallery::ListedJumps(dir.Run("", info).standardOutput);
  // The size test must come first, as it guards jumps[0]. The listing counts hills from 1, so hill
  // 0 must appear as 1. Equalling the record is not enough: against 100 m, 100 is rejected and 101
  // accepted.
  if (jumps.size() != 1 || jumps[0].hill != hill + 1 || jumps[0].metres <= record) {
    std::fprintf(stderr, "hill %d, seed %u: %zu jumps, %d m\n", hill, seed, jumps.size(),
                 jumps.empty() ? 0 : jumps[0].metres);
    return std::nullopt;
  }
  return jumps[0];
}

// Tries every seed on one plan before moving to the next and stops at the first success. All
// attempts write to the same path, so returning at once is what leaves the successful session on
// disk.
std::optional<Shown> RecordJumpOn(int hill, const fs::path& out) {
  const int record = gallery::HillRecord(hill);
  const std::vector<jump_test::PlannedJump> plans = gallery::PlansBeyond(hill, record);
  const fs::path recording = out / (Name(hill) + ".rec");
  for (size_t plan = 0; plan < std::min(plans.size(), kPlansTried); ++plan)
    for (unsigned seed = 1; seed <= kSeedsTried; ++seed)
      if (const std::optional<gallery::ListedJump> jump =
              Record(hill, record, plans[plan], seed, recording))
        return Shown{hill, record, *jump, seed};
  // What lies here now is a rejected attempt or a leftover from an earlier run, neither of which
  // belongs in the gallery.
  fs::remove(recording);
  return std::nullopt;
}

// Needs the recording that RecordJumpOn left in `out`. Jumps count from 1, and the session holds
// just one.
bool WriteGif(int hill, const fs::path& out) {
  const e2e::GameDir dir;
  e2e::RunOptions options;
  options.args = {"--replay", (out / (Name(hill) + ".rec")).string(), "--jump", "1",
                  "--gif",    (out / (Name(hill) + ".gif")).string()};
  return dir.Run("", options).exitCode == 0;
}

// Replaces the whole README with the hills of this run, so naming only hill 3 leaves a table of
// one row.
void WriteReadme(const std::vector<Shown>& shown, const fs::path& out) {
  std::ofstream readme(out / "README.md");
  readme
      << "# Record jumps\n\n"
         "For each hill, a jump in free practice that beats the hill record of the supplied data\n"
         "files, planned with the tests' player model (`tests/support/flight_planner.h`) and "
         "recorded by\n"
         "the game (`skyleap --record`). `build/test/tests/make_gallery docs/replays` made them;\n"
         "ctest's `Gallery` replays each and checks its jump. Watch one with\n"
         "`skyleap --replay docs/replays/hill00.rec`, or turn it into pictures with\n"
         "`skyleap --replay docs/replays/hill00.rec --jump 1 --gif jump.gif`.\n\n"
         "| Hill | Record | Distance | Points | Recording | GIF |\n|---|---|---|---|---|---|\n";
  for (const Shown& s : shown) {
    const std::string name = Name(s.hill);
    // The game's hill names are in code page 437 and are converted because the README is UTF-8.
    readme << "| " << s.hill << " " << devices::cp437::ToUtf8(shell::kHillNames[s.hill]) << " | "
           << s.record << " m | " << s.jump.metres << " m | " << s.jump.points << " | [" << name
           << ".rec](" << name << ".rec) | ";
    if (fs::exists(out / (name + ".gif"))) readme << "![" << name << "](" << name << ".gif)";
    readme << " |\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_gallery DIR [HILL...]\n");
    return 1;
  }
  // Made absolute because the game is started in a directory of its own, where a relative path
  // would point elsewhere.
  const fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out);
  std::vector<int> hills;
  for (int i = 2; i < argc; ++i) hills.push_back(std::stoi(argv[i]));
  if (hills.empty())
    for (int hill = 0; hill < shell::kHillCount; ++hill) hills.push_back(hill);
  std::vector<Shown> shown;
  int failures = 0;
  for (int hill : hills) {
    const std::optional<Shown> jump = RecordJumpOn(hill, out);
    // The GIF is attempted only once a recording exists. Failure of either step leaves the hill
    // out of the table, but the remaining hills still run.
    if (!jump || !WriteGif(hill, out)) {
      std::fprintf(stderr, "make_gallery: no record jump on hill %d\n", hill);
      ++failures;
      continue;
    }
    std::printf("hill %d: %d m beats %d m (seed %u), %s\n", hill, jump->jump.metres, jump->record,
                jump->seed, jump->jump.points.c_str());
    shown.push_back(*jump);
  }
  WriteReadme(shown, out);
  // A single failed hill makes the exit code 1, even though the README has been written for the
  // others.
  return failures == 0 ? 0 : 1;
}
