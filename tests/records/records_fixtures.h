// SPDX-License-Identifier: GPL-2.0-or-later
// Fixtures the records tests share: a topten.hob built from tables, screen rows as cells, the
// records' screens in-process with their colours, and the check of a screen dump against a
// logged screen.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "devices/cp437.h"
#include "support/game_run.h"
#include "support/in_process.h"

namespace records_test {

struct BestEntry {
  std::string name;
  int place = 0;
  int score = 0;
};

struct HillRecord {
  std::string holder;
  int distance = 0;
};

struct TopTenTables {
  std::array<BestEntry, 16> best;  // [1..15]
  std::array<HillRecord, 15> hills;
};

// The 75 lines of topten.hob, each ended by CR LF.
inline std::string TopTenFile(const TopTenTables& tables) {
  std::string text;
  auto line = [&text](const std::string& value) { text += value + "\r\n"; };
  auto entry = [&](int i) {
    line(tables.best[i].name);
    line(std::to_string(tables.best[i].place));
    line(std::to_string(tables.best[i].score));
  };
  for (int i = 1; i <= 10; ++i) entry(i);
  for (const HillRecord& record : tables.hills) {
    line(record.holder);
    line(std::to_string(record.distance));
  }
  for (int i = 11; i <= 15; ++i) entry(i);
  return text;
}

// One character per screen cell, so columns can be counted in a UTF-8 snapshot row.
inline std::u32string Cells(const std::string& utf8) {
  std::u32string cells;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      code = code << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    cells += code;
    i += length;
  }
  return cells;
}

// Plain ASCII text as cells.
inline std::u32string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

// `text` padded with blanks to `width` cells.
inline std::u32string Padded(std::u32string text, size_t width = 80) {
  if (text.size() < width) text.append(width - text.size(), U' ');
  return text;
}

}  // namespace records_test

namespace records_test {

struct Text {
  int column;  // 1-based
  std::u32string text;
};

// A row of `width` blanks with each text put at its column.
inline std::u32string Place(std::initializer_list<Text> texts, size_t width = 80) {
  std::u32string row(width, U' ');
  for (const Text& t : texts) {
    for (size_t k = 0; k < t.text.size() && t.column - 1 + k < width; ++k) {
      row[t.column - 1 + k] = t.text[k];
    }
  }
  return row;
}

}  // namespace records_test

namespace records_test {

inline std::u32string SnapshotRow(const e2e::Snapshot& snapshot, int row) {
  return Padded(Cells(snapshot.Row(row)));
}

// The dump file: 2,050 bytes, every row after CR LF, the cells exactly as on the screen.
inline void ExpectDumpOf(const std::string& file, const e2e::Snapshot& screen) {
  ASSERT_EQ(file.size(), 2050u);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(file.substr((row - 1) * 82, 2), "\r\n") << "before row " << row;
    const std::string cells = file.substr(2 + (row - 1) * 82, 80);
    EXPECT_EQ(Cells(devices::cp437::ToUtf8(cells)), SnapshotRow(screen, row)) << "row " << row;
  }
}

// A screen saved with S: the file holds the screen as drawn, the next screen the program waits
// on is the same with the confirmation on row 25, and the short beep sounded.
inline void ExpectSavedScreen(const e2e::GameRun& run, const e2e::GameDir& dir,
                              const std::string& screenText, const std::string& confirmation,
                              const std::string& fileName) {
  const e2e::Snapshot* drawn = run.Find(screenText);
  const e2e::Snapshot* confirmed = run.Find(confirmation);
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(confirmed, nullptr);
  EXPECT_EQ(confirmed->number, drawn->number + 1);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(confirmed->Row(row), drawn->Row(row)) << row;
  EXPECT_EQ(SnapshotRow(*confirmed, 25), Padded(Ascii(confirmation)));
  ASSERT_TRUE(dir.Exists(fileName));
  ExpectDumpOf(dir.Read(fileName), *drawn);
  EXPECT_NE(std::find(run.tones.begin(), run.tones.end(), "tone 2000 Hz 15 ms"), run.tones.end());
}

inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int kBlinkingLightCyan = 27;
inline constexpr int kBlinkingWhite = 31;

// A cell's expected text colour (-1: any) and background, 1-based, and what it shows.
struct ColourCell {
  int column, row, colour, background;
  const char* what;
};

inline void ExpectColours(std::initializer_list<ColourCell> cells) {
  for (const ColourCell& cell : cells) {
    if (cell.colour >= 0) {
      EXPECT_EQ(in_process::ColourAt(cell.column, cell.row), cell.colour) << cell.what;
    }
    EXPECT_EQ(in_process::BackgroundAt(cell.column, cell.row), cell.background) << cell.what;
  }
}

// The records' screens in-process, in an empty scratch directory; a screen row as 80 cells.
class RecordsScreen : public in_process::InScratch {
 protected:
  static std::u32string Row(int row) { return Padded(Cells(pc::test::TextRow(row))); }
};

}  // namespace records_test
