// SPDX-License-Identifier: GPL-2.0-or-later
// The game state record and its built-in tables: the roster of jumpers, the hills' names and
// the teams of the team competition (the K-points come from the hills' own table).
#include "state/game_state.h"

#include "state/hills.h"

namespace shell {

// Slot 1 is the strongest computer jumper; 47..49 double as the default names of players 4..2.
const std::array<const char*, kRosterSize> kRosterNames = {
    "",
    "Toivo Lentokone",  // 1
    "Kurt Adlerhorst",
    "Olav Fjellstup",
    "Sven Sn\x94h\x94g",
    "Yuki Tobimasu",
    "Pierre Planeur",
    "Igor Padayushchy",
    "Jiri Skokan",
    "Antti Hyppy-Aho",
    "Hans Schanzer",  // 10
    "Lars Flaksen",
    "Bogdan Skocz",
    "Giorgio Volante",
    "Kenji Kazekiri",
    "Mika Korkeala",
    "Franz Abfahrt",
    "Erik Lufthav",
    "Dmitri Vzlyotov",
    "Sepp Bretterl",
    "Pavel Letadlo",  // 20
    "Juha Tuulinen",
    "Nils \x99rnflykt",
    "Bj\x94rn Hoppestad",
    "Jean-Luc Neige",
    "Miguel Saltador",
    "Chuck Bigair",
    "Billy Bob Jump",
    "Ahmed el-Tayar",
    "Kofi Highflyer",
    "Rasmus Luftig",  // 30
    "Wojtek Ptaszek",
    "Heikki Pudotus",
    "Ole Bakkebo",
    "Tomasz Lotnik",
    "Vladimir Kryl",
    "Janne M\x84kihyppy",
    "Guido Caduta",
    "Fran\x87ois Envol",
    "Jos\x82 Nieves",
    "Raimo Rinne",  // 40
    "G\x81nter Sprung",
    "Hiro Takatobi",
    "Lech Wiatrak",
    "Ivan Sugrobov",
    "Sean O'Soaring",
    "Tulpo Tuiskula",
    "Rune Telemark",
    "Aki Ilmalento",
    "Kalle Kaatuja",
    "Hobrik",  // 50: player 1
};

// Kept apart from kRosterNames because that table ends at index 50, while the Trainee sits in slot
// 51.
inline constexpr const char* kTraineeName = "Trainee";

// The order must follow jump::kHillParameters, since both tables are read with the same hill
// index: entry 0 pairs Helsinki with a K-point of 121.
const std::array<const char*, kHillCount> kHillNames = {
    "Helsinki",  "Frankfurt",    "Monaco",  "Casablanca", "Nairobi",
    "Cape Town", "Sao Pa\xA2lo", "Caracas", "Kingston",   "Seattle",
    "Tokio",     "Bangkok",      "Sydney",  "Tel Aviv",   "Moscow",
};

// BuiltInGameState indexes both hill tables up to kHillCount, so a differing length stops the
// build. A differing order would go unnoticed.
static_assert(jump::kHillParameters.size() == kHillCount);

// The empty first entry lets a team's number serve as its index; the last one, 15, is kUserTeam.
const std::array<const char*, kTeamCount + 1> kTeamNames = {
    "",
    "Team Finland",
    "Lapland Reindeer Herd",
    "North Canada Eskimos",
    "Bavarian Beerbellies",
    "Santa Monica Track Club",
    "Kamikaze, Japan",
    "Dallas Skiboys",
    "New York Homeless",
    "Swiss Cheese Flyers",
    "Moscow Millionares",
    "Haiti Voodoos",
    "Rastafarians, Jamaica",
    "Sahara Ski Club",
    "Stockholm Gravediggers",
    "Team Hobrik",
};

namespace {

// Starts from the member defaults and fills in only the names and K-points, so settings, top ten,
// hill records and rosterDefault come back zero or empty.
GameState BuiltInGameState() {
  GameState state;
  // Stops at slot 50, player 1's slot by PlayerSlot(1) = 51 - 1; kRosterNames has no entry 51.
  for (int slot = 1; slot < kTraineeSlot; ++slot) state.roster[slot] = kRosterNames[slot];
  state.roster[kTraineeSlot] = kTraineeName;
  for (int hill = 0; hill < kHillCount; ++hill) {
    state.hillName[hill] = kHillNames[hill];
    state.kPoint[hill] = jump::kHillParameters[hill].kValue;
  }
  for (int team = 1; team <= kTeamCount; ++team) state.teamName[team] = kTeamNames[team];
  return state;
}

}  // namespace

GameState game = BuiltInGameState();

// Replaces the whole record, loaded data included, which is why StartUp calls it before
// LoadDataFiles.
void ResetGameState() { game = BuiltInGameState(); }

}  // namespace shell
