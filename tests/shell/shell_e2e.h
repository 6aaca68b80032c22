// SPDX-License-Identifier: GPL-2.0-or-later
// What the shell's end-to-end tests share: data files built line by line, screen rows composed
// from texts at columns, and the menu's own rows.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devices/cp437.h"
#include "support/game_run.h"

namespace shell_e2e {

// Lines joined with CR LF, each line ended.
inline std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// An 80-column screen row of blanks with code page 437 texts at 1-based columns, in UTF-8.
inline std::string ScreenRow(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return devices::cp437::ToUtf8(row);
}

inline std::string BlankRow() { return ScreenRow({}); }

// The supplied file's layout: ten jumpers, fifteen hill records, five teams.
struct BestEntry {
  std::string name;
  int place;
  int score;
};

inline std::string TopTenFile(const std::vector<BestEntry>& jumpers,
                              const std::vector<std::pair<std::string, int>>& records,
                              const std::vector<BestEntry>& teams) {
  std::string text;
  auto line = [&text](const std::string& value) { text += value + "\r\n"; };
  auto entry = [&line](const BestEntry& e) {
    line(e.name);
    line(std::to_string(e.place));
    line(std::to_string(e.score));
  };
  for (const BestEntry& e : jumpers) entry(e);
  for (const auto& [holder, metres] : records) {
    line(holder);
    line(std::to_string(metres));
  }
  for (const BestEntry& e : teams) entry(e);
  return text;
}

inline std::vector<std::pair<std::string, int>> PlainRecords() {
  std::vector<std::pair<std::string, int>> records;
  for (int hill = 0; hill < 15; ++hill)
    records.push_back({"Holder " + std::to_string(hill), 100 + hill});
  return records;
}

inline std::vector<BestEntry> PlainTeams() {
  return {{"Team A", 1, 50},
          {"Team B", 2, 40},
          {"Team C", 3, 30},
          {"Team D", 4, 20},
          {"Team E", 5, 10}};
}

inline std::set<std::string> FilesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename());
  return names;
}

// A game directory with a config that skips the speed calibration.
inline void UseConfig(const e2e::GameDir& dir, const std::vector<std::string>& players) {
  dir.Write("config.hob", e2e::ConfigFile(players));
}

// The menu waiting for its choice (player entry draws over its players panel).
inline bool IsMainMenu(const e2e::Snapshot& shot) {
  return !shot.graphics && shot.Contains("Your choice:") && shot.Contains("=== TOP TEN ===") &&
         shot.Contains("    Players:");
}

// `count` screen columns from column `first` (1-based) of a UTF-8 row.
inline std::string Columns(const std::string& row, int first, int count) {
  auto isContinuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  size_t at = 0;
  for (int column = 1; column < first && at < row.size(); ++column) do
      ++at;
    while (at < row.size() && isContinuation(row[at]));
  size_t end = at;
  for (int taken = 0; taken < count && end < row.size(); ++taken) do
      ++end;
    while (end < row.size() && isContinuation(row[end]));
  return row.substr(at, end - at);
}

inline int CountMainMenus(const e2e::GameRun& run) {
  int count = 0;
  for (const e2e::Snapshot& shot : run.snapshots) count += IsMainMenu(shot) ? 1 : 0;
  return count;
}

}  // namespace shell_e2e
