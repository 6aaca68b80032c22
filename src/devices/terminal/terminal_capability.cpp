// SPDX-License-Identifier: GPL-2.0-or-later
// Asks terminfo about TERM without touching the terminal: setupterm only reads the database.
#include "devices/terminal/terminal_capability.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace devices::terminal {

namespace {

// TERM as it may be shown in a message: at most 40 printable characters.
std::string Shown(const char* term) {
  std::string shown;
  for (const char* c = term; *c != '\0' && shown.size() < 40; ++c) {
    shown += (*c > ' ' && *c < 0x7F) ? *c : '?';
  }
  return shown;
}

bool CanAddressTheCursor() {
  const char* move = tigetstr(const_cast<char*>("cup"));
  return move != nullptr && move != reinterpret_cast<char*>(-1);
}

}  // namespace

std::string TerminalProblem() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return "standard input and output are not both a terminal";
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set";
  const std::string shown = "TERM=" + Shown(term);
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    if (status < 0) return "no terminfo database to look up " + shown + " in";
    return "terminfo does not know " + shown;
  }
  const bool addressable = CanAddressTheCursor();
  del_curterm(cur_term);
  if (!addressable) return shown + " cannot address the cursor";
  return {};
}

}  // namespace devices::terminal
