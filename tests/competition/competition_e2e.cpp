// SPDX-License-Identifier: GPL-2.0-or-later
// The shared pieces of the competitions' end-to-end tests (see competition_e2e.h).
#include "competition_e2e.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "devices/cp437.h"
#include "state/game_state.h"

namespace competition_e2e {

namespace {

// Names each logged screen by the text on it and holds a run's screens against the names a test
// expects. Kind hands graphics screens to JumpKind and looks text screens up in kHeadings; Walk
// takes the snapshots in order through one index. Place lists are read by cell, and Cells goes
// through Decode and Encode because a column counts characters while the rows are UTF-8 bytes.
std::u32string Decode(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. C3
    // A4 gives 3, then (3 << 6) | 0x24 = 0xE4.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The marker must occur in the text; Kind makes sure with Has first.
std::string After(const std::string& text, const std::string& marker) {
  return Trim(text.substr(text.find(marker) + marker.size()));
}

std::string FirstRow(const e2e::Snapshot& screen) {
  for (const std::string& row : screen.rows) {
    if (!Trim(row).empty()) return Trim(row);
  }
  return "";
}

// An information line of the jump, for messages: its text from the left, up to where the
// picture shows through (two blanks in a row).
std::string InfoLine(const e2e::Snapshot& screen, int row) {
  const std::string text = Trim(screen.Row(row));
  // Without two blanks in a row, find returns npos and the whole text stays.
  return text.substr(0, text.find("  "));
}

std::string JumpKind(const e2e::Snapshot& screen) {
  if (screen.Contains("Ready...")) {
    // Good enough to show in a message, but the picture may stand close beside a text, so Next
    // matches an expected ready screen with IsReady instead of comparing this name.
    return Ready(InfoLine(screen, 18), InfoLine(screen, 22), InfoLine(screen, 23));
  }
  if (screen.Contains("Press a key...")) return "press";
  return "other graphics: " + FirstRow(screen);
}

// A marker may stand anywhere in a row and its blanks count: the cup's scoreboard has one blank
// before "Event", the team's has five, so neither matches the other. With withRest set, the text
// after the marker joins the name.
struct Heading {
  const char* marker;
  const char* kind;
  bool withRest;
};

// Checked in this order: the prompts stand on row 25 over the screen they interrupt.
constexpr Heading kHeadings[] = {
    {"Had enough of Hobrik's Cup? (y/n): ", "cup prompt", false},
    {"Do you really want to quit? (y/n): ", "team prompt", false},
    {"               --- SCOREBOARD --- Event ", "scoreboard", true},
    {"--- THE SITUATION after ", "situation", true},
    {"+++ THE FINAL RESULTS +++", "final results", false},
    {"--- HOBRIK'S CUP STATISTICS ---", "cup stats", false},
    {"--- TEAM STATISTICS", "team stats", false},
    {"Your choice:", "menu", false},
    {"Give new name:", "team name", false},
    {"Press a key, mon...", "line-up", false},
    {"Press a key y'all...", "four players", false},
    {"          --- SCOREBOARD ---     Event ", "team scoreboard", true},
    {"            --- THE RESULTS ---  Event ", "team results", true},
    {"--- THE SITUATION OF THE CUP --- after ", "team standings", true},
    {"=== FINAL RESULTS OF THE TEAM COMPETITION ===", "team final", false},
    {"FREE PRACTICE", "chooser", false},
    {"Ten of the Greatest", "top ten", false},
    {"Five teams who kick ass", "best teams", false},
};

constexpr const char* kReadyMark = "ready ";
constexpr const char* kReadySeparator = " | ";

// The row begins with the text as a whole word: what follows is no letter, digit or point.
bool BeginsWith(const std::string& row, const std::string& text) {
  // On a blank row find_first_not_of gives npos; the clamp to the size makes the line empty where
  // substr would otherwise throw.
  const std::string line = row.substr(std::min(row.find_first_not_of(' '), row.size()));
  if (line.rfind(text, 0) != 0) return false;
  if (line.size() == text.size()) return true;
  const unsigned char next = static_cast<unsigned char>(line[text.size()]);
  // Keeps "Event: 1" from matching a row that reads "Event: 15".
  return !(std::isalnum(next) || next == '.');
}

bool IsReady(const e2e::Snapshot& screen, const std::string& kind) {
  if (!screen.graphics || !screen.Contains("Ready...")) return false;
  std::vector<std::string> lines;
  // Splits the name again into what Ready joined: "ready Anna | Round: 1 | Event: 2" gives "Anna",
  // "Round: 1" and "Event: 2".
  for (size_t from = std::string(kReadyMark).size();;) {
    const size_t to = kind.find(kReadySeparator, from);
    lines.push_back(kind.substr(from, to - from));
    if (to == std::string::npos) break;
    from = to + std::string(kReadySeparator).size();
  }
  // The count is checked before the parts are indexed; a name with more or fewer than three parts
  // matches no screen.
  return lines.size() == 3 && BeginsWith(screen.Row(18), lines[0]) &&
         BeginsWith(screen.Row(22), lines[1]) && BeginsWith(screen.Row(23), lines[2]);
}

}  // namespace

// IsReady takes this form apart, so the mark and separator must stay the same in both, and no part
// may contain the separator.
std::string Ready(const std::string& jumper, const std::string& roundLine,
                  const std::string& eventLine) {
  return kReadyMark + jumper + kReadySeparator + roundLine + kReadySeparator + eventLine;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // An all-blank text has no first character to cut from, and substr would throw on npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Kind(const e2e::Snapshot& screen) {
  if (screen.graphics) return JumpKind(screen);
  // Headings are the outer loop, so their order decides and not the row: a prompt on row 25 wins
  // over a scoreboard heading above it.
  for (const Heading& heading : kHeadings) {
    for (const std::string& row : screen.rows) {
      if (!Has(row, heading.marker)) continue;
      std::string kind = heading.kind;
      if (heading.withRest) {
        std::string rest = After(row, heading.marker);
        // Only the first word after the marker is kept, which gives names such as "situation 1".
        if (kind == "situation" || kind == "team standings") rest = rest.substr(0, rest.find(' '));
        kind += " " + rest;
      }
      return kind;
    }
  }
  return "other: " + FirstRow(screen);
}

std::string Cells(const e2e::Snapshot& screen, int column, int row, int count) {
  const std::u32string cells = Decode(screen.Row(row));
  // A row may end before the column; it then reads as blanks, just as a part cut short is padded
  // below.
  if (column - 1 >= int(cells.size())) return std::string(count, ' ');
  std::u32string part = cells.substr(column - 1, count);
  part.resize(count, U' ');
  return Encode(part);
}

// The hill counts from 0. Its name is converted from code page 437 because the logged rows are
// UTF-8.
std::string HillName(int hill) { return devices::cp437::ToUtf8(shell::kHillNames[hill]); }

// The screen is taken even when it does not match, so a further call looks at the one after it.
const e2e::Snapshot* Walk::Next(const std::string& kind) {
  if (next_ >= run_.snapshots.size()) {
    ADD_FAILURE() << "the screens ran out; wanted \"" << kind << "\"";
    return nullptr;
  }
  const e2e::Snapshot& screen = run_.snapshots[next_++];
  const std::string actual = Kind(screen);
  if (kind.rfind(kReadyMark, 0) == 0 ? IsReady(screen, kind) : actual == kind) return &screen;
  std::string shown;
  for (const std::string& row : screen.rows) shown += row + "\n";
  ADD_FAILURE() << "screen " << screen.number << " is \"" << actual << "\"; wanted \"" << kind
                << "\"\n"
                << shown;
  return nullptr;
}

// Compares the full name, without the looser match Next has for ready screens. A failed search
// uses up all the screens left.
const e2e::Snapshot* Walk::SkipTo(const std::string& kind) {
  while (next_ < run_.snapshots.size()) {
    const e2e::Snapshot& screen = run_.snapshots[next_++];
    if (Kind(screen) == kind) return &screen;
  }
  ADD_FAILURE() << "no screen \"" << kind << "\" followed";
  return nullptr;
}

// Twenty places to a column, starting at columns 2, 29 and 56: place 21 is at column 29, row 3,
// and place 50 at column 56, row 12.
int PlaceColumn(int place) { return 2 + 27 * ((place - 1) / 20); }
int PlaceRow(int place) { return 3 + (place - 1) % 20; }

std::string NameAtPlace(const e2e::Snapshot& screen, int place) {
  const std::string number = std::to_string(place) + ". ";
  const std::string cells = Cells(screen, PlaceColumn(place), PlaceRow(place), 20);
  // The number has to start in the first cell, otherwise the place counts as empty.
  if (cells.rfind(number, 0) != 0) return "";
  return Trim(cells.substr(number.size()));
}

// The five cells after the twenty of the name hold the points. The place must be filled, since
// stoi throws on a blank field.
int PointsAtPlace(const e2e::Snapshot& screen, int place, bool tenths) {
  std::string text = Trim(Cells(screen, PlaceColumn(place) + 20, PlaceRow(place), 5));
  if (!tenths) return std::stoi(text);
  const size_t point = text.find('.');
  EXPECT_EQ(point, text.size() - 2) << "points in tenths: \"" << text << "\"";
  // Dropping the point leaves tenths: "90.5" becomes 905, "-7.4" becomes -74 and ".5" becomes 5.
  text.erase(point, 1);
  if (text.empty() || text == "-") text += "0";
  return std::stoi(text);
}

std::vector<int> OrderByPlaces(const std::vector<int>& places) {
  // Players count from 1, so places[0] is a filler and must be present.
  std::vector<int> order(places.size() - 1);
  std::iota(order.begin(), order.end(), 1);
  // The stable sort keeps equal places in player order: places {0, 3, 50, 3} give 2, 1, 3.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return places[a] > places[b]; });
  return order;
}

}  // namespace competition_e2e
