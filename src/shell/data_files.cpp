// SPDX-License-Identifier: GPL-2.0-or-later
// The two data files that carry the game from one run to the next: topten.hob (the top ten,
// the hill records, the best teams) and config.hob (the settings, the user team, the players).
#include "shell/data_files.h"

#include <cstdint>
#include <string>

#include "pc/runtime.h"
#include "pc/text_file.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/screen_writing.h"

namespace shell {

namespace {

namespace runtime = pc::runtime;

constexpr const char* kTopTenFileName = "topten.hob";
constexpr const char* kConfigFileName = "config.hob";
constexpr const char* kMissingTopTen =
    "Error #92A: Kuka on hukannut TOPTEN.HOB:n? Perkeleen Tulpo, oliko se sin\x84?!";
constexpr const char* kMissingConfig =
    "Error #345: Kuka on hukannut CONFIG.HOB:n? Perkeleen Tulpo, oliko se sin\x84?!";
constexpr int kTopTenEntries = 10;
constexpr int kFirstTeamEntry = 11;
constexpr int kLastTeamEntry = 15;
constexpr int kMaxPlayers = 4;

// A name runs up to the line end; like every string of the game it keeps at most 255 characters,
// which the run time's line read sees to.
std::string ReadName(runtime::TextFile& file) { return runtime::ReadLine(file); }

// The number may follow empty lines; whatever stands behind it on its line is ignored.
long ReadNumber(runtime::TextFile& file) {
  const long value = runtime::ReadInteger(file);
  runtime::SkipLine(file);
  return value;
}

uint8_t ReadFlag(runtime::TextFile& file) { return ReadNumber(file) == 1 ? 1 : 0; }

// Byte and integer fields keep the low bits of what the file holds.
uint8_t ReadByte(runtime::TextFile& file) { return static_cast<uint8_t>(ReadNumber(file)); }
int16_t ReadInt16(runtime::TextFile& file) { return static_cast<int16_t>(ReadNumber(file)); }

// The game does not start without its files; the message is the player's only clue. What a
// save killed before its end left beside the file goes first: nothing ever reads it.
void OpenOrGiveUp(runtime::TextFile& file, const char* name, const char* message) {
  runtime::RemoveLeftTemporaries(name);
  if (runtime::OpenRead(file, name) == 0) return;
  WriteLine(message);
  runtime::Halt(0);
}

void ReadBestEntry(runtime::TextFile& file, int entry) {
  game.bestName[entry] = ReadName(file);
  game.bestPlace[entry] = ReadByte(file);
  game.bestScore[entry] = ReadInt16(file);
}

void ReadTopTenFile(runtime::TextFile& file) {
  for (int entry = 1; entry <= kTopTenEntries; ++entry) ReadBestEntry(file, entry);
  for (int hill = 0; hill < kHillCount; ++hill) {
    game.recordHolder[hill] = ReadName(file);
    game.recordDist[hill] = ReadInt16(file);
  }
  for (int entry = kFirstTeamEntry; entry <= kLastTeamEntry; ++entry) ReadBestEntry(file, entry);
}

void ReadConfigFile(runtime::TextFile& file) {
  game.trailOn = ReadFlag(file);
  game.earlyBeepOn = ReadFlag(file);
  game.testJumpOn = ReadFlag(file);
  game.autoStatsOn = ReadFlag(file);
  game.animationOn = ReadFlag(file);
  game.slowingRate = ReadByte(file);
  game.teamName[kUserTeam] = ReadName(file);
  if (game.teamName[kUserTeam].empty()) game.teamName[kUserTeam] = kTeamNames[kUserTeam];
  game.playerCount = ReadByte(file);
  if (game.playerCount == 0 || game.playerCount > kMaxPlayers) {
    // A count the game cannot seat: player 1 alone, under the name the slot already holds.
    game.playerCount = 1;
    return;
  }
  for (int player = 1; player <= game.playerCount; ++player)
    game.roster[PlayerSlot(player)] = ReadName(file);
}

void WriteNameLine(runtime::TextFile& file, const std::string& name) {
  runtime::WriteText(file, name);
  runtime::WriteLineEnd(file);
}

void WriteNumberLine(runtime::TextFile& file, long value) {
  runtime::WriteInteger(file, value);
  runtime::WriteLineEnd(file);
}

void WriteBestEntry(runtime::TextFile& file, int entry) {
  WriteNameLine(file, game.bestName[entry]);
  WriteNumberLine(file, game.bestPlace[entry]);
  WriteNumberLine(file, game.bestScore[entry]);
}

void WriteTopTenFile(runtime::TextFile& file) {
  for (int entry = 1; entry <= kTopTenEntries; ++entry) WriteBestEntry(file, entry);
  for (int hill = 0; hill < kHillCount; ++hill) {
    WriteNameLine(file, game.recordHolder[hill]);
    WriteNumberLine(file, game.recordDist[hill]);
  }
  for (int entry = kFirstTeamEntry; entry <= kLastTeamEntry; ++entry) WriteBestEntry(file, entry);
}

void WriteConfigFile(runtime::TextFile& file) {
  // The flags carry only 0 or 1; the file's order puts animation before the slowing rate.
  for (uint8_t flag :
       {game.trailOn, game.earlyBeepOn, game.testJumpOn, game.autoStatsOn, game.animationOn})
    WriteNumberLine(file, flag != 0 ? 1 : 0);
  WriteNumberLine(file, game.slowingRate);
  WriteNameLine(file, game.teamName[kUserTeam]);
  WriteNumberLine(file, game.playerCount);
  for (int player = 1; player <= game.playerCount; ++player)
    WriteNameLine(file, game.roster[PlayerSlot(player)]);
}

}  // namespace

void LoadDataFiles() {
  for (int slot = 47; slot <= 50; ++slot) game.rosterDefault[slot] = game.roster[slot];

  runtime::TextFile topTen;
  OpenOrGiveUp(topTen, kTopTenFileName, kMissingTopTen);
  ReadTopTenFile(topTen);
  runtime::Close(topTen);

  runtime::TextFile config;
  OpenOrGiveUp(config, kConfigFileName, kMissingConfig);
  ReadConfigFile(config);
  runtime::Close(config);

  competition::state.teamMode = 0;
}

// Each file is written beside its old self and renamed over it on closing, so a failure on the
// way leaves every data file either as it was or complete in its new form (except in a
// directory that takes no new file, where the run time rewrites it in place).
void SaveDataFiles() {
  runtime::TextFile topTen;
  runtime::OpenWrite(topTen, kTopTenFileName);
  WriteTopTenFile(topTen);

  runtime::TextFile config;
  runtime::OpenWrite(config, kConfigFileName);
  WriteConfigFile(config);

  runtime::Close(topTen);
  runtime::Close(config);
}

}  // namespace shell
