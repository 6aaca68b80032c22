// SPDX-License-Identifier: GPL-2.0-or-later
// Jumps of the real game on the headless device, keyed by scripts planned with the player
// model on the supplied hill pictures: what the screen shows at "Ready..." and after the
// landing, the beeps, the hill record in the data file, the trail in the PNG snapshots.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "state/hills.h"
#include "support/flight_planner.h"
#include "support/game_run.h"
#include "support/jump_session.h"

namespace {

using jump_test::Plan;
using jump_test::PlannedJump;

constexpr int kStartToFirstFrame = 1;

// The cells of a logged row from 1-based `column`, counted in characters, not bytes.
std::string Cells(const e2e::Snapshot& screen, int column, int row, int count) {
  const std::string line = screen.Row(row);
  std::string out;
  int cell = 1;
  for (size_t i = 0; i < line.size();) {
    size_t length = 1;
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0)
      length = 4;
    else if (c >= 0xE0)
      length = 3;
    else if (c >= 0xC0)
      length = 2;
    if (cell >= column && cell < column + count) out += line.substr(i, length);
    i += length;
    ++cell;
  }
  return out;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// The number written at a cell, as the game writes it ("19.5", ".0", "-7.4", "83").
std::optional<double> NumberAt(const e2e::Snapshot& screen, int column, int row) {
  const std::string text = Cells(screen, column, row, 8);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  return value;
}

const e2e::Snapshot* GraphicsWith(const e2e::GameRun& run, const std::string& text) {
  for (const e2e::Snapshot& s : run.snapshots) {
    if (s.graphics && s.Contains(text)) return &s;
  }
  return nullptr;
}

int CountGraphicsWith(const e2e::GameRun& run, const std::string& text) {
  int count = 0;
  for (const e2e::Snapshot& s : run.snapshots) count += s.graphics && s.Contains(text);
  return count;
}

// Free practice on one hill: the jump's keys, then Esc at "Press a key..." ends the practice,
// and the menu's 8 leaves the game.
std::string PracticeKeys(int hill, const std::string& jump) {
  std::string keys = "3\n";
  for (int i = 0; i < hill; ++i) keys += "<down>";
  return keys + "\n" + jump + "<esc>8\n";
}

struct Setting {
  int trail = 0, beep = 0;
  int slowingRate = 20;
};

e2e::GameRun RunGame(const e2e::GameDir& dir, const std::string& keys, const Setting& setting = {},
                     e2e::RunOptions options = {}) {
  dir.Write("config.hob", e2e::ConfigFile({"Hobrik"}, setting.slowingRate, "Team Hobrik",
                                          setting.trail, setting.beep));
  return dir.Run(keys, options);
}

// Plans on the supplied picture of `hill`, in a session of its own.
PlannedJump PlanOn(int hill, const Plan& plan) {
  jump_test::JumpSession session;
  session.ShowHill(hill);
  return jump_test::FlyPlan(plan);
}

std::string Script(const PlannedJump& jump) {
  return jump_test::KeyScript(jump, kStartToFirstFrame);
}

// A jump a steady player would make on the hill: it lands near the K-point, and so do the
// jumps a few frames off in take-off and landing.
std::optional<PlannedJump> GoodJumpOn(int hill) {
  jump_test::JumpSession session;
  session.ShowHill(hill);
  const int k = jump::kHillParameters[hill].kValue;
  for (double takeoff : {5.0, 4.0, 6.0, 3.0, 7.0}) {
    for (double angle : {12.0, 15.0, 9.0, 18.0, 7.0}) {
      const Plan plan{takeoff, angle, 10, true};
      const PlannedJump jump = jump_test::FlyPlan(plan);
      if (!jump.CanLand() || jump.fallRisk > 100 || std::abs(jump.distance - k) > k / 10) continue;
      bool steady = true;
      for (const Plan& near :
           {Plan{takeoff - 0.5, angle, 10, true}, Plan{takeoff + 0.5, angle, 10, true},
            Plan{takeoff, angle, 12, true}, Plan{takeoff, angle, 8, true}}) {
        steady = steady && jump_test::FlyPlan(near).CanLand();
      }
      if (steady) return jump;
    }
  }
  return std::nullopt;
}

void ExpectLandedNear(const e2e::Snapshot& after, int k, int hill) {
  EXPECT_FALSE(after.Contains("Landing?!?")) << "hill " << hill;
  EXPECT_FALSE(after.Contains("And he falls")) << "hill " << hill;
  EXPECT_FALSE(after.Contains("I'm going home.")) << "hill " << hill;
  ASSERT_TRUE(StartsWith(Cells(after, 28, 5, 8), "Length: ")) << "hill " << hill;
  const std::optional<double> length = NumberAt(after, 36, 5);
  ASSERT_TRUE(length) << "hill " << hill;
  EXPECT_NEAR(*length, k, k * 0.15) << "hill " << hill;
  for (int judge = 1; judge <= 5; ++judge) {
    const std::optional<double> mark = NumberAt(after, 6 * judge + 5, 3);
    ASSERT_TRUE(mark) << "hill " << hill << ", judge " << judge;
    EXPECT_GE(*mark, 10.0) << "hill " << hill << ", judge " << judge;
    EXPECT_LE(*mark, 20.0) << "hill " << hill << ", judge " << judge;
  }
  ASSERT_EQ(Cells(after, 29, 7, 5), "Pts: ") << "hill " << hill;
  const std::optional<double> points = NumberAt(after, 34, 7);
  ASSERT_TRUE(points) << "hill " << hill;
  EXPECT_GT(*points, 80.0) << "hill " << hill;
}

TEST(JumpOnEveryHill, AGoodJumpLandsNearTheKPointWithItsMarksAndPoints) {
  for (int hill = 0; hill < 15; ++hill) {
    const jump::HillParameters& row = jump::kHillParameters[hill];
    const std::optional<PlannedJump> plan = GoodJumpOn(hill);
    ASSERT_TRUE(plan) << "no steady jump near K on hill " << hill;
    e2e::GameDir dir;
    const e2e::GameRun run = RunGame(dir, PracticeKeys(hill, Script(*plan)));
    ASSERT_EQ(run.exitCode, 0) << "hill " << hill;
    const e2e::Snapshot* ready = GraphicsWith(run, "Ready...");
    ASSERT_NE(ready, nullptr) << "hill " << hill;
    EXPECT_EQ(Cells(*ready, row.readyX / 8 + 1, row.readyY / 8 + 1, 8), "Ready...")
        << "hill " << hill;
    EXPECT_TRUE(StartsWith(ready->Row(18), "Trainee")) << "hill " << hill;
    EXPECT_TRUE(StartsWith(ready->Row(22), "Round: 1")) << "hill " << hill;
    EXPECT_TRUE(StartsWith(ready->Row(23), "  Highest: .0")) << "hill " << hill;
    const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
    ASSERT_NE(after, nullptr) << "hill " << hill;
    EXPECT_TRUE(StartsWith(after->Row(24), "Press a key...")) << "hill " << hill;
    EXPECT_FALSE(after->Contains("Ready...")) << "hill " << hill;
    ExpectLandedNear(*after, row.kValue, hill);
  }
}

TEST(JumpOnTheHeadlessDevice, WithoutTakeoffTheJumpLandsShort) {
  const PlannedJump plan = PlanOn(0, {0, 15, 10, true});
  e2e::GameDir dir;
  const e2e::GameRun run = RunGame(dir, PracticeKeys(0, Script(plan)));
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  const std::optional<double> length = NumberAt(*after, 36, 5);
  ASSERT_TRUE(length);
  EXPECT_LT(*length, 121 * 0.75);
  EXPECT_NEAR(*length, plan.distance, 5);
}

TEST(JumpOnTheHeadlessDevice, AnEarlyTakeoffBeepsWhenTheSettingAsks) {
  const PlannedJump plan = PlanOn(0, {10, 12, 10, true});
  ASSERT_TRUE(plan.early);
  e2e::GameDir dir;
  const e2e::GameRun beeping = RunGame(dir, PracticeKeys(0, Script(plan)), {0, 1});
  EXPECT_EQ(beeping.tones, std::vector<std::string>{"tone 2000 Hz 15 ms"});
  const e2e::GameRun silent = RunGame(dir, PracticeKeys(0, Script(plan)), {0, 0});
  EXPECT_TRUE(silent.tones.empty());
  const PlannedJump inTime = PlanOn(0, {5, 12, 10, true});
  EXPECT_TRUE(RunGame(dir, PracticeKeys(0, Script(inTime)), {0, 1}).tones.empty());
}

TEST(JumpOnTheHeadlessDevice, EscInFlightGivesNothingAndGoesHome) {
  const PlannedJump plan = PlanOn(0, {5, 12, 10, true});
  const std::string keys = " <wait " + std::to_string(plan.keys.front().frame + 30) + "><esc>";
  e2e::GameDir dir;
  const e2e::GameRun run = RunGame(dir, PracticeKeys(0, keys));
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(StartsWith(after->Row(20), "I'm going home."));
  EXPECT_EQ(Cells(*after, 28, 5, 9), "Length: 0");
  EXPECT_EQ(Cells(*after, 29, 7, 8), "Pts: .0 ");
}

// The Pause key in flight: the game stands still for 700 retraces of the key script's time,
// then the key that ends the pause (Esc, which would give the jump up) is swallowed. The jump
// ends exactly as the same jump without the pause.
TEST(JumpOnTheHeadlessDevice, PauseInFlightHoldsTheJumpAndSwallowsTheKeyThatEndsIt) {
  e2e::GameDir dir;
  const e2e::GameRun plain = RunGame(dir, PracticeKeys(0, " "));
  const e2e::GameRun paused = RunGame(dir, PracticeKeys(0, " <wait 40><pause><wait 700><esc>"));
  ASSERT_EQ(paused.exitCode, 0);
  const e2e::Snapshot* expected = GraphicsWith(plain, "Press a key...");
  const e2e::Snapshot* after = GraphicsWith(paused, "Press a key...");
  ASSERT_NE(expected, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->Contains("I'm going home."))
      << "the Esc that ended the pause reached the game";
  EXPECT_EQ(after->rows, expected->rows);
}

TEST(JumpOnTheHeadlessDevice, F10AtReadyGoesHomeWithoutWaitingForAKey) {
  e2e::GameDir dir;
  // Nothing is typed for "Press a key...": a wait there would use up the script (exit 255).
  const e2e::GameRun run = RunGame(dir, "3\n\n<f10>8\n");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(CountGraphicsWith(run, "Ready..."), 1);
  EXPECT_EQ(CountGraphicsWith(run, "Press a key..."), 0);
}

TEST(JumpOnTheHeadlessDevice, PlainHAtReadyDoesNothing) {
  e2e::GameDir dir;
  const e2e::GameRun run = RunGame(dir, "3\n\nHH<esc><esc>8\n");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(CountGraphicsWith(run, "Ready..."), 3);  // the prompt waits on after each H
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(StartsWith(after->Row(20), "I'm going home."));
}

TEST(JumpOnTheHeadlessDevice, ALandingFarBeyondTheKPointFalls) {
  // The riskiest telemark on any hill whose posture stands: far enough, the fall is certain.
  int bestHill = -1;
  PlannedJump riskiest;
  for (int hill = 0; hill < 15; ++hill) {
    jump_test::JumpSession session;
    session.ShowHill(hill);
    for (double takeoff = 5; takeoff <= 10; takeoff += 0.5) {
      for (double angle : {6.0, 7.0, 8.0, 9.0}) {
        const PlannedJump plan = jump_test::FlyPlan({takeoff, angle, 6, true});
        if (plan.ended && plan.landingPressed && plan.postureHolds &&
            plan.fallRisk > riskiest.fallRisk) {
          riskiest = plan;
          bestHill = hill;
        }
      }
    }
  }
  ASSERT_GE(riskiest.fallRisk, 999)
      << "no hill lets a telemark land far enough to fall for certain";
  e2e::GameDir dir;
  const e2e::GameRun run = RunGame(dir, PracticeKeys(bestHill, Script(riskiest)));
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(StartsWith(after->Row(20), "And he falls...  ")) << "hill " << bestHill;
}

// The topten file with hill 0's record replaced (holder, then distance, after the top ten).
std::string WithHillZeroRecord(const std::string& topten, const std::string& holder, int distance) {
  std::vector<std::string> lines;
  std::istringstream in(topten);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  lines.at(30) = holder;
  lines.at(31) = std::to_string(distance);
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::pair<std::string, std::string> HillZeroRecord(const std::string& topten) {
  std::istringstream in(topten);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return {lines.at(30), lines.at(31)};
}

// The first cup jump (event 1 on hill 0, round 1), then F10 at "Press a key..." abandons the
// cup, and 8 leaves the game, saving the data files.
std::string CupKeys(const std::string& jump) { return "1\n" + jump + "<f10>8\n"; }

TEST(HillRecord, ANewRecordShowsItsPanelAndIsSavedAtExit) {
  const std::optional<PlannedJump> plan = GoodJumpOn(0);
  ASSERT_TRUE(plan);
  e2e::GameDir dir;
  dir.Write("topten.hob", WithHillZeroRecord(dir.Read("topten.hob"), "Old Timer", 50));
  const e2e::GameRun run = RunGame(dir, CupKeys(Script(*plan)));
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  ExpectLandedNear(*after, 121, 0);
  const int length = static_cast<int>(*NumberAt(*after, 36, 5));
  for (const auto& [row, text] : {std::pair{11, std::string(" !!! NEW HILLRECORD !!!")},
                                  std::pair{13, "NEW: Hobrik: " + std::to_string(length)},
                                  std::pair{15, std::string("OLD: Old Timer: 50")}}) {
    EXPECT_EQ(Cells(*after, 14, row, static_cast<int>(text.size())), text);
  }
  EXPECT_EQ(HillZeroRecord(dir.Read("topten.hob")),
            std::make_pair(std::string("Hobrik"), std::to_string(length)));

  // The same jump again, now against its own distance: equal is not a record.
  dir.Write("topten.hob", WithHillZeroRecord(dir.Read("topten.hob"), "Old Timer", length));
  const e2e::GameRun again = RunGame(dir, CupKeys(Script(*plan)));
  const e2e::Snapshot* second = GraphicsWith(again, "Press a key...");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*NumberAt(*second, 36, 5), length);
  EXPECT_FALSE(second->Contains("HILLRECORD"));
  EXPECT_EQ(HillZeroRecord(dir.Read("topten.hob")),
            std::make_pair(std::string("Old Timer"), std::to_string(length)));
}

TEST(HillRecord, FreePracticeNeverSetsOne) {
  const std::optional<PlannedJump> plan = GoodJumpOn(0);
  ASSERT_TRUE(plan);
  e2e::GameDir dir;
  dir.Write("topten.hob", WithHillZeroRecord(dir.Read("topten.hob"), "Old Timer", 50));
  const e2e::GameRun run = RunGame(dir, PracticeKeys(0, Script(*plan)));
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->Contains("HILLRECORD"));
  EXPECT_EQ(HillZeroRecord(dir.Read("topten.hob")),
            std::make_pair(std::string("Old Timer"), std::string("50")));
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

Image ReadPng(const std::filesystem::path& path) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return image;
}

// The PNG of the snapshot at "Press a key...".
Image AfterTheJump(const e2e::GameDir& dir, const e2e::GameRun& run) {
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  if (after == nullptr) return {};
  char name[32];
  std::snprintf(name, sizeof name, "snapshot-%03d.png", after->number);
  return ReadPng(dir.SnapshotDir() / name);
}

TEST(Trail, WithTheSettingOnTheFlightLeavesADottedLine) {
  const std::optional<PlannedJump> plan = GoodJumpOn(0);
  ASSERT_TRUE(plan);
  e2e::RunOptions options;
  options.pngSnapshots = true;
  e2e::GameDir plainDir, trailDir;
  const Image plain =
      AfterTheJump(plainDir, RunGame(plainDir, PracticeKeys(0, Script(*plan)), {0, 0}, options));
  const Image trail =
      AfterTheJump(trailDir, RunGame(trailDir, PracticeKeys(0, Script(*plan)), {1, 0}, options));
  ASSERT_GT(plain.width, 0);
  ASSERT_EQ(plain.width, trail.width);
  ASSERT_EQ(plain.height, trail.height);
  // The pictures differ only where the dots are, and every dot has the same colour.
  std::vector<std::array<uint8_t, 3>> colours;
  int differing = 0;
  for (size_t i = 0; i + 2 < plain.rgb.size(); i += 3) {
    if (plain.rgb[i] == trail.rgb[i] && plain.rgb[i + 1] == trail.rgb[i + 1] &&
        plain.rgb[i + 2] == trail.rgb[i + 2])
      continue;
    ++differing;
    const std::array<uint8_t, 3> c{trail.rgb[i], trail.rgb[i + 1], trail.rgb[i + 2]};
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  }
  const int scale = plain.width / 320;
  EXPECT_GT(differing, plan->frames / 3 * scale * scale);
  EXPECT_EQ(colours.size(), 1u);
}

TEST(Diagnostics, MinusXShowsTheFallRiskAndTheFlightFigures) {
  const std::optional<PlannedJump> plan = GoodJumpOn(0);
  ASSERT_TRUE(plan);
  e2e::GameDir dir;
  e2e::RunOptions options;
  options.args = {"-x"};
  // With -x the start-up report waits for Enter.
  const e2e::GameRun run = RunGame(dir, "\n" + PracticeKeys(0, Script(*plan)), {}, options);
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(StartsWith(after->Row(25), "K.riski: ")) << after->Row(25);
  EXPECT_NE(after->Row(21).find("%,"), std::string::npos) << after->Row(21);
  // The push in hundredths over the round line, the last flight frame's fall factor and
  // angle in hundredths over the event line.
  const long push = std::lround(100 * plan->pushSpeed);
  EXPECT_TRUE(StartsWith(after->Row(22), std::to_string(push) + "  ")) << after->Row(22);
  const std::string figures = Cells(*after, 1, 23, 12);
  int gravity = 0, angle = 0;
  EXPECT_EQ(std::sscanf(figures.c_str(), "%d %d", &gravity, &angle), 2) << figures;
}

TEST(Diagnostics, AnAbandonedJumpShowsANegativeRiskInTenths) {
  e2e::GameDir dir;
  e2e::RunOptions options;
  options.args = {"-x"};
  const e2e::GameRun run = RunGame(dir, "\n3\n\n <wait 20><esc><esc>8\n", {}, options);
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(StartsWith(after->Row(21), "-.1%,-.1%")) << after->Row(21);
  EXPECT_TRUE(StartsWith(after->Row(25), "K.riski: -.1%")) << after->Row(25);
}

TEST(SlowingRate, PlusInFlightShowsTheRateAndKeepsIt) {
  e2e::GameDir dir;
  const e2e::GameRun run = RunGame(dir, "3\n\n <wait 5>+<wait 5>+<wait 5>-<wait 5><esc><esc>8\n");
  ASSERT_EQ(run.exitCode, 0);
  const e2e::Snapshot* after = GraphicsWith(run, "Press a key...");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Cells(*after, 1, 17, 12), "S-rate: 21  ");
  EXPECT_NE(dir.Read("config.hob").find("\r\n21\r\n"), std::string::npos);
}

}  // namespace
