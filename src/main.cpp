// Hobrik's Skyleap: the program entry. `--help` and `--version` answer without touching any
// file; every other argument is the game's own (-x, -l) and goes to the emulated PC.
#include <cstdio>
#include <cstring>

#include "devices/program_start.h"
#include "shell/main_menu.h"

namespace {

constexpr const char* kVersion = "Hobrik's Skyleap 1.71 (TRANSBOREALIS)";

constexpr const char* kUsage =
    "Usage: skyleap [-x] [-l]\n"
    "\n"
    "Hobrik's Skyleap, the ski-jumping game of 1994. Run it in its game directory: it reads\n"
    "and writes topten.hob and config.hob there and needs hill00.pcx..hill14.pcx and VGA256.BGI.\n"
    "\n"
    "Options:\n"
    "  -x, -X     show the jump's diagnostic figures (and hold the start-up report)\n"
    "  -l, -L     measure the machine's speed again and choose a new slowing rate\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "\n"
    "Keys in a jump:\n"
    "  Up arrow       take off (time it at the edge)\n"
    "  Left / Right   raise / lower the body angle\n"
    "  T / R          land in telemark / land on both feet\n"
    "  + / -          slowing rate up / down\n"
    "  Esc            give up the jump;  F10 abandons the competition\n"
    "Menus take a number and Enter; competition screens take any key, Esc, F10, T and S.\n"
    "\n"
    "Settings (environment):\n"
    "  SKYLEAP_VIDEO=sdl|terminal|headless   where to play (default: window, else terminal)\n"
    "  SKYLEAP_SEED=N          fix the random seed\n"
    "  SKYLEAP_KEYS=FILE       headless: the key script\n"
    "  SKYLEAP_SCREENLOG=FILE  headless: log every screen the game waits on\n"
    "  SKYLEAP_SNAPSHOTS=DIR   headless: PNG of every graphics screen logged\n"
    "  SKYLEAP_REALTIME=1      headless: follow the wall clock instead of virtual time\n"
    "  SKYLEAP_MEMORY=BYTES    the emulated PC's free memory\n"
    "  SKYLEAP_FRAMELOG=FILE   window: the time of every frame shown\n";

bool IsOnly(int argc, char** argv, const char* option) {
  return argc == 2 && std::strcmp(argv[1], option) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (IsOnly(argc, argv, "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (IsOnly(argc, argv, "--version")) {
    std::puts(kVersion);
    return 0;
  }
  return devices::RunOnChosenDevice(argc, argv, shell::RunGame);
}
