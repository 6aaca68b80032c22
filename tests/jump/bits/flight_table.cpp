// SPDX-License-Identifier: GPL-2.0-or-later
// Prints the jump's arithmetic as raw bits: the sines of the body angles the game can reach,
// the slope values, and the landing of a set of planned jumps with gusts on every hill. Built
// natively, for other CPUs and for the browser; check.sh compares its output with the kept table.
//
//   flight_table ASSETS_DIR [--every-angle]   (--every-angle lists every angle, not only the
//                                               first, for finding which one differs)
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "gfx/hill_picture.h"
#include "jump/flight.h"
#include "jump/judging.h"
#include "jump/screen_geometry.h"
#include "pc/key_codes.h"
#include "pc/real_math.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "support/flight_planner.h"
#include "support/fresh_game.h"
#include "testing/bare_machine.h"

namespace {

using jump::JumpState;

// Angles up to this many of the game's angle changes away from a start; the first levels are
// listed one a line, all of them in hashed blocks.
constexpr int kAngleChanges = 7;
constexpr int kListedChanges = 3;
constexpr size_t kBlock = 4096;

// (std::bit_cast is missing from the browser build's C++ library.)
uint64_t BitsOf(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::string Bits(double v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, BitsOf(v));
  return text;
}

JumpState InFlightAt(double angle) {
  JumpState s;
  s.posX = 1;
  s.bodyAngle = angle;
  return s;
}

// Every change the game makes to the body angle, made by the game's own procedures; the
// angle's phase (in-run, flight, landing) is not checked, so this is a little more than the
// game reaches.
std::vector<double> AnglesAfterOneChange(double angle) {
  std::vector<double> next;
  uint8_t rate = 20;
  for (uint8_t key : {pc::keycode::kScanLeft, pc::keycode::kScanRight}) {
    JumpState s = InFlightAt(angle);
    jump::ApplyFlightKey(s, key, rate);
    next.push_back(s.bodyAngle);
  }
  JumpState push = InFlightAt(angle);
  push.posX = -1;
  push.takeoffPressed = 1;
  jump::ApplyTakeOff(push);
  next.push_back(push.bodyAngle);
  for (uint8_t telemark : {1, 0}) {
    JumpState s = InFlightAt(angle);
    s.landingPressed = 1;
    s.telemark = telemark;
    jump::ApplyLandingPosture(s);
    next.push_back(s.bodyAngle);
  }
  for (int change = -4; change <= 4; ++change) {
    if (change == 0) continue;
    JumpState s = InFlightAt(angle);
    jump::VerticalStep(s, jump::Gust{true, change, 0});
    next.push_back(s.bodyAngle);
  }
  return next;
}

// The in-run starts level; the edge sets 20 degrees after a take-off and 35 without one.
std::vector<double> StartAngles() {
  std::vector<double> starts{0};
  for (uint8_t tookOff : {1, 0}) {
    JumpState s = InFlightAt(0);
    s.firstFlightFrame = 1;
    s.takeoffPressed = tookOff;
    jump::FixPostureAtEdge(s);
    starts.push_back(s.bodyAngle);
  }
  return starts;
}

struct ReachedAngles {
  std::vector<double> angles;  // in the order found, level by level
  size_t listed = 0;           // how many come from the listed levels
};

ReachedAngles ReachableAngles() {
  ReachedAngles reached;
  std::unordered_set<uint64_t> seen;
  auto add = [&](double a) {
    if (seen.insert(BitsOf(a)).second) reached.angles.push_back(a);
  };
  for (double a : StartAngles()) add(a);
  size_t levelStart = 0;
  for (int level = 1; level <= kAngleChanges; ++level) {
    if (level == kListedChanges + 1) reached.listed = reached.angles.size();
    const size_t levelEnd = reached.angles.size();
    for (size_t i = levelStart; i < levelEnd; ++i) {
      for (double a : AnglesAfterOneChange(reached.angles[i])) add(a);
    }
    levelStart = levelEnd;
  }
  return reached;
}

struct AngleRow {
  double angle, sine, tripleSine;
};

AngleRow Row(double angle) {
  const double radians = jump::Radians(angle);
  return {angle, pc::runtime::Sin(radians), pc::runtime::Sin(3 * radians)};
}

// FNV-1a over the rows' bits, byte by byte from the low end whatever the CPU's byte order.
uint64_t Hash(uint64_t hash, double v) {
  const uint64_t bits = BitsOf(v);
  for (int i = 0; i < 8; ++i) {
    hash ^= (bits >> (8 * i)) & 0xff;
    hash *= 0x100000001b3;
  }
  return hash;
}

void PrintAngles(bool everyAngle) {
  const ReachedAngles reached = ReachableAngles();
  const size_t listed = everyAngle ? reached.angles.size() : reached.listed;
  std::printf("# %zu body angles within %d changes; sine and sine of 3x the angle in radians\n",
              reached.angles.size(), kAngleChanges);
  for (size_t i = 0; i < listed; ++i) {
    const AngleRow r = Row(reached.angles[i]);
    std::printf("angle %s %s %s\n", Bits(r.angle).c_str(), Bits(r.sine).c_str(),
                Bits(r.tripleSine).c_str());
  }
  for (size_t from = 0; from < reached.angles.size(); from += kBlock) {
    const size_t to = std::min(from + kBlock, reached.angles.size());
    uint64_t hash = 0xcbf29ce484222325;
    for (size_t i = from; i < to; ++i) {
      const AngleRow r = Row(reached.angles[i]);
      hash = Hash(Hash(Hash(hash, r.angle), r.sine), r.tripleSine);
    }
    std::printf("angles %zu-%zu %016" PRIx64 "\n", from, to - 1, hash);
  }
}

// Every slope the landing can measure: 4 to 12 columns on, 1 to 199 rows down.
void PrintSlopes() {
  for (int run = 4; run <= 12; ++run) {
    for (int drop = 1; drop <= 199; ++drop) {
      std::printf("slope %d %d %s\n", run, drop, Bits(jump::SlopeValue(run, drop)).c_str());
    }
  }
}

// Take-off metres, body angle, landing frames, telemark: short, long, flat and steep flights.
constexpr jump_test::Plan kPlans[] = {
    {5, 15, 8, true, 30, true},   {3, 25, 6, false, 30, true}, {0, 10, 10, true, 30, true},
    {7.5, 40, 3, true, 30, true}, {1, 2, 12, false, 30, true},
};

void PrintJumps() {
  for (int hill = 0; hill < shell::kHillCount; ++hill) {
    competition::state.currentHill = static_cast<int16_t>(hill);
    gfx::LoadHillPicture();
    for (size_t p = 0; p < std::size(kPlans); ++p) {
      pc::test::SetSeed(static_cast<unsigned>(100 * hill + p));
      const jump_test::PlannedJump jump = jump_test::FlyPlan(kPlans[p]);
      JumpState& s = jump::state;
      jump::GiveStyleMarks(s, {1, 0, 2, 1});
      std::printf(
          "jump %d %zu frames %d x %s y %s speed %s push %s fall %s angle %s time %s slope %s "
          "metres %d risk %ld points %d\n",
          hill, p, jump.frames, Bits(s.posX).c_str(), Bits(s.posY).c_str(), Bits(s.speed).c_str(),
          Bits(s.pushSpeed).c_str(), Bits(s.gravityFactor).c_str(), Bits(s.bodyAngle).c_str(),
          Bits(s.flightTime).c_str(), Bits(s.slopeAngle).c_str(), jump.distance, jump.fallRisk,
          jump::JumpPoints(s, false, false));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--every-angle") != 0)) {
    std::fprintf(stderr, "usage: flight_table ASSETS_DIR [--every-angle]\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::current_path(argv[1], error);
  if (error) {
    std::fprintf(stderr, "flight_table: %s: %s\n", argv[1], error.message().c_str());
    return 2;
  }
  pc::test::ResetBareMachine();
  jump_test::StartFreshGame();
  PrintAngles(argc == 3);
  PrintSlopes();
  PrintJumps();
  return 0;
}
