// SPDX-License-Identifier: GPL-2.0-or-later
// Record jumps: a sweep of the player model's plans on the supplied hill pictures, and the free
// practice key script that plays the chosen one in the real game.
#include "gallery/record_jump.h"

#include <algorithm>
#include <sstream>

#include "state/game_state.h"
#include "support/game_run.h"
#include "support/jump_session.h"

namespace gallery {

int HillRecord(int hill) {
  const jump_test::JumpSession session;
  return shell::game.recordDist[hill];
}

std::vector<jump_test::PlannedJump> PlansBeyond(int hill, int record) {
  const jump_test::JumpSession session;
  session.ShowHill(hill);
  std::vector<jump_test::PlannedJump> beyond;
  for (int takeoff = 0; takeoff <= 30; ++takeoff)
    for (int angle = 0; angle <= 45; angle += 3)
      for (int landing : {3, 6, 10, 15})
        for (bool telemark : {true, false}) {
          const jump_test::PlannedJump jump =
              jump_test::FlyPlan({takeoff * 0.5, static_cast<double>(angle), landing, telemark});
          if (jump.CanLand() && jump.distance > record) beyond.push_back(jump);
        }
  std::stable_sort(beyond.begin(), beyond.end(),
                   [](const auto& a, const auto& b) { return a.fallRisk < b.fallRisk; });
  return beyond;
}

std::string PracticeScript(int hill, const jump_test::PlannedJump& jump, int showFrames) {
  std::string keys = "3\n";
  for (int i = 0; i < hill; ++i) keys += "<down>";
  // "Ready..." stays up a second before the start key; the run-out takes its time after the
  // landing key, and the result then stays up.
  constexpr int kReadyFrames = 70, kRunOutFrames = 150;
  return keys + "\n<wait " + std::to_string(kReadyFrames) + ">" + jump_test::KeyScript(jump, 1) +
         "<wait " + std::to_string(kRunOutFrames + showFrames) + "><esc>8\n";
}

std::string PlayersConfig() { return e2e::ConfigFile({"Hobrik"}, 20, "Team Hobrik", 1); }

std::vector<ListedJump> ListedJumps(const std::string& info) {
  std::vector<ListedJump> jumps;
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.size() < 6 || word[0].find_first_not_of("0123456789") != std::string::npos) continue;
    ListedJump jump;
    jump.round = word[1] == "test" ? -1 : std::stoi(word[1]);
    jump.hill = std::stoi(word[2]);
    for (size_t i = 3; i + 2 < word.size(); ++i) jump.player += (i > 3 ? " " : "") + word[i];
    jump.metres = std::stoi(word[word.size() - 2]);
    jump.points = word.back();
    jumps.push_back(jump);
  }
  return jumps;
}

}  // namespace gallery
