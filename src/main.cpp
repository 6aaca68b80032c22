// SPDX-License-Identifier: GPL-2.0-or-later
// Hobrik's Skyleap: the program entry. The options of the table below are the program's own:
// `--help` and `--version` answer without touching any file, `--dir` names the game directory,
// `--record` and `--replay` name a recording (`--info` and `--jump` say what to do with a replay),
// `--fullscreen` and `--scale` say how the window opens. Every other argument is the game's own
// (-x, -l) and goes to the emulated PC.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/program_start.h"
#include "game_directory.h"
#include "shell/main_menu.h"

#ifdef SKYLEAP_WINDOW_ICON
#include "window_icon.h"  // made at build time by tools/icon
#endif

namespace {

// The version comes from the build (the project's version), so the package carries the same.
constexpr const char* kVersion = "Hobrik's Skyleap " SKYLEAP_VERSION " (TRANSBOREALIS)";

// The adjacent literals join into one string that main writes for --help with fputs, which adds no
// line end, so the last literal carries its own. Nothing ties this text to kOptionRules: an option
// added there has to be described here by hand.
constexpr const char* kUsage =
    "Usage: skyleap [--dir DIR] [--fullscreen] [--scale N] [-x] [-l] [--record FILE]\n"
    "       skyleap [--dir DIR] [--fullscreen] [--scale N] --replay FILE [--jump N | --info]\n"
    "       skyleap --replay FILE --jump N [--gif FILE] [--png DIR]\n"
    "       skyleap --help | --version\n"
    "\n"
    "Hobrik's Skyleap, the ski-jumping game of 1994. It plays in DIR; without --dir, in the\n"
    "current directory when that holds topten.hob or config.hob and you may write it (the\n"
    "installed files never), else in the player's own $XDG_DATA_HOME/skyleap\n"
    "(~/.local/share/skyleap), laid out from the installed files on every start (a picture or\n"
    "the driver rewritten only where it differs). It reads and writes topten.hob and\n"
    "config.hob there and needs hill00.pcx..hill14.pcx and VGA256.BGI. One game at a time\n"
    "plays in a game directory. Paths are taken from where the program was started.\n"
    "\n"
    "Options:\n"
    "  -x, -X     show the jump's diagnostic figures (and hold the start-up report)\n"
    "  -l, -L     measure the machine's speed again and choose a new slowing rate\n"
    "  --dir DIR  play in DIR as it is (the installed files are refused)\n"
    "  --fullscreen   open the window in full screen (Alt+Enter switches back)\n"
    "  --scale N  open the window at N times 640x480, N from 1 to 8 (at most what fits)\n"
    "  --record FILE  play as usual and keep the session in FILE, written as it goes (never\n"
    "             one of the game's own files)\n"
    "  --replay FILE  play a recorded session back in a scratch copy of its files (headless:\n"
    "             at once; window, terminal: at its pace, Esc three times in a second stops\n"
    "             it), checking each jump against the recorded one\n"
    "  --info     with --replay: list the recording's jumps (round, hill, player, metres,\n"
    "             points) without playing\n"
    "  --jump N   with --replay: show it from the N-th jump on (what comes before plays at\n"
    "             once, unseen)\n"
    "  --gif FILE   with --replay and --jump N: write that jump as an animated GIF (320x200,\n"
    "             the game's colours and pace), playing the replay at once, unseen\n"
    "  --png DIR    likewise, that jump's frames as DIR/frame-NNNNN.png (NNNNN: the retrace)\n"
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
    "Pause holds the game until the next key, which is not passed on.\n"
    "F1 (window, terminal) shows the keys until the next key, holding the game.\n"
    "In the window: Alt+Enter full screen, F11 sound off and on, F12 screenshot (into your\n"
    "pictures folder); closing the window asks first, since only Exit to Dos (8) saves.\n"
    "Watching a replay (the window's title or the terminal's row below the picture says\n"
    "\"Replay, jump 3 of 12\"): Pause or P holds it (the next key goes on), F goes faster (x2,\n"
    "x4, x8, x1), N goes on to the next jump; none of these reaches the game.\n"
    "\n"
    "Settings (environment):\n"
    "  SKYLEAP_VIDEO=sdl|terminal|headless   where to play (default: window, else terminal)\n"
    "  SKYLEAP_SEED=N          fix the random seed\n"
    "  SKYLEAP_KEYS=FILE       headless: the key script (read as it is used)\n"
    "  SKYLEAP_SCREENLOG=FILE  headless: log every screen the game waits on\n"
    "  SKYLEAP_SNAPSHOTS=DIR   headless: PNG of every graphics screen logged\n"
    "  SKYLEAP_REALTIME=1      headless: follow the wall clock instead of virtual time\n"
    "  SKYLEAP_MEMORY=BYTES    the emulated PC's free memory\n"
    "  SKYLEAP_FRAMELOG=FILE   window: the time of every frame shown\n"
    "  SKYLEAP_REPLAY_FILES=DIR  replay: copy the data files as the replay left them to DIR\n"
    "  XDG_DATA_HOME, HOME     where the player's own game directory is\n"
    "  XDG_CONFIG_HOME         window: where it keeps its settings (skyleap/window.conf)\n"
    "  COLORTERM=truecolor     terminal: 24-bit colours (else 256, unless terminfo says RGB)\n"
    "A number setting that is not a number is ignored, with a line on standard error.\n"
    "\n"
    "Exit codes:\n"
    "  0     the game ended, or a data file or hill picture is missing\n"
    "  1     a fatal graphics error (the driver file is not valid or cannot be read), a bad\n"
    "        option or value, a game directory that cannot be used or where another game is\n"
    "        playing, or a file to write that is one of the game's own\n"
    "  2, 3, 5, 100, 101, 103, 106  a file operation failed, its run-time error: 2 file not\n"
    "        found, 3 path not found, 5 access denied, 100 a file cannot be read, 101 written,\n"
    "        103 file not open, 106 a data file holds a malformed number; 2 also a key script\n"
    "        or recording that cannot be used\n"
    "  69    nothing can show the game (no display for the window, and no terminal that can\n"
    "        address the cursor)\n"
    "  203   out of memory\n"
    "  250   a replay went another way than its session (one line says where: the first jump\n"
    "        that differs, or how it ended)\n"
    "  255   interrupted (Ctrl-Break, Quit when closing the window, a signal, a key script\n"
    "        used up, Esc three times in a replay); nothing is saved\n";

// ParseOptions fills this in without judging the values; SettleRecording and SettleWindow then
// check them and SettlePaths rewrites the paths. The raw pointers point into argv, which lasts as
// long as main runs.
struct Options {
  bool help = false;
  bool version = false;
  std::optional<std::string> dir;
  devices::RecordOrReplay recording;
  devices::WindowOptions window;
  const char* scale = nullptr;       // --scale's value, checked once the options are read
  const char* jump = nullptr;        // --jump's value, checked with the recording's options
  // Unlike argv, this list has no null pointer after its last entry, so whoever receives it must
  // go by the count passed with it.
  std::vector<char*> gameArguments;  // the program name first, as the game expects
};

// The program's own options; `value` is null for an option that takes none.
struct OptionRule {
  // Compared as a whole, leading dashes included.
  const char* name;
  bool takesValue;
  // A plain function pointer is enough because the lambdas in the table capture nothing, which
  // also lets the table be constexpr.
  void (*apply)(Options& options, const char* value);
};

// An option given twice simply runs its rule twice, so the last value wins: "--scale 2 --scale 3"
// leaves "3". The values of --jump and --scale are stored as raw text here, because a rule has no
// way to report a bad one.
constexpr OptionRule kOptionRules[] = {
    {"--help", false, [](Options& o, const char*) { o.help = true; }},
    {"--version", false, [](Options& o, const char*) { o.version = true; }},
    {"--dir", true, [](Options& o, const char* value) { o.dir = value; }},
    {"--record", true, [](Options& o, const char* value) { o.recording.record = value; }},
    {"--replay", true, [](Options& o, const char* value) { o.recording.replay = value; }},
    {"--info", false, [](Options& o, const char*) { o.recording.info = true; }},
    {"--jump", true, [](Options& o, const char* value) { o.jump = value; }},
    {"--gif", true, [](Options& o, const char* value) { o.recording.gif = value; }},
    {"--png", true, [](Options& o, const char* value) { o.recording.png = value; }},
    {"--fullscreen", false, [](Options& o, const char*) { o.window.fullScreen = true; }},
    {"--scale", true, [](Options& o, const char* value) { o.scale = value; }},
};

// Only an exact match counts. "--scale=2" finds no rule and is therefore treated like one of the
// game's own arguments.
const OptionRule* RuleFor(const char* argument) {
  for (const OptionRule& rule : kOptionRules)
    if (std::strcmp(rule.name, argument) == 0) return &rule;
  return nullptr;
}

// The options, or the one line that says what is wrong with them.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
  // The program name takes the first place, so a list longer than one entry means that a game
  // option was given; SettleRecording relies on this.
  options.gameArguments.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const OptionRule* rule = RuleFor(argv[i]);
    if (rule == nullptr) {
      // An unknown argument is no error here. It keeps its place among the other game arguments,
      // and in a replay SettleRecording refuses it.
      options.gameArguments.push_back(argv[i]);
    } else if (!rule->takesValue) {
      rule->apply(options, nullptr);
    } else if (i + 1 < argc) {
      // The next argument is taken as the value whatever it looks like, and the increment keeps
      // the loop from reading it again as an option: "--dir --info" sets the directory to
      // "--info".
      rule->apply(options, argv[++i]);
    } else {
      // Reached only when an option that needs a value is the last argument. Parsing ends here,
      // with the earlier options already applied.
      return std::string("skyleap: ") + rule->name + " needs a value (see --help)";
    }
  }
  return std::nullopt;
}

// A whole number from `least` to `most`, or nothing.
std::optional<int> WholeNumber(std::string_view text, int least, int most) {
  int number = 0;
  // from_chars skips no blanks and accepts no plus sign, and it reports a number too large for int
  // as an error instead of wrapping round.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end must be the end of the text, or "3x" would pass as 3. A minus sign does parse, so "-1"
  // is turned away only by the lower bound.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < least ||
      number > most)
    return std::nullopt;
  return number;
}

// --jump N: a jump's number from 1; whether the recording has that many is known once it is read.
std::optional<std::string> SettleJump(Options& options) {
  // Without --jump there is nothing to check, and recording.jump stays empty. SettleRecording
  // later takes that as "no jump chosen".
  if (options.jump == nullptr) return std::nullopt;
  if (!options.recording.replay) return "skyleap: --jump goes with --replay FILE";
  if (options.recording.info) return "skyleap: --jump and --info cannot go together";
  // The upper bound is only a limit on what is accepted: 0 and 1000001 both give nothing and lead
  // to the message below.
  options.recording.jump = WholeNumber(options.jump, 1, 1000000);
  // At most 20 characters of the value are quoted, so a very long argument cannot swamp the line;
  // substr accepts a shorter text as it is.
  if (!options.recording.jump)
    return "skyleap: --jump takes a jump's number from 1, not \"" +
           std::string(std::string_view(options.jump).substr(0, 20)) + "\" (see --help)";
  return std::nullopt;
}

// A replay takes the game options of its recording.
std::optional<std::string> SettleRecording(Options& options) {
  // A reference, not a copy: SettleJump writes recording.jump through `options`, and the check for
  // --gif and --png below has to see that result.
  const devices::RecordOrReplay& recording = options.recording;
  if (recording.record && recording.replay)
    return "skyleap: --record and --replay cannot go together";
  if (recording.info && !recording.replay) return "skyleap: --info goes with --replay FILE";
  // This must come before the --gif and --png check, since recording.jump is empty until it has
  // run.
  if (std::optional<std::string> wrong = SettleJump(options)) return wrong;
  if (recording.replay && options.gameArguments.size() > 1)
    return "skyleap: --replay takes no game options: the recording holds those of its session";
  // SettleJump sets a jump only when --replay is there too, so this single test also refuses --gif
  // or --png without a replay.
  if ((recording.gif || recording.png) && !recording.jump)
    return "skyleap: --gif and --png go with --replay FILE --jump N";
  return std::nullopt;
}

// The settings that name a file or directory; what the program writes there is marked.
struct PathSetting {
  const char* name;
  // Read only by RefuseGameFiles; SettlePaths treats every entry alike. SKYLEAP_REPLAY_FILES is
  // not marked because RefuseGameFiles tests it in a step of its own, as a directory.
  bool written;
};

constexpr PathSetting kPathSettings[] = {
    {"SKYLEAP_KEYS", false},    {"SKYLEAP_SCREENLOG", true},     {"SKYLEAP_SNAPSHOTS", false},
    {"SKYLEAP_FRAMELOG", true}, {"SKYLEAP_REPLAY_FILES", false},
};

// The error_code overload reports a failure by an empty path instead of throwing, and the text
// then comes back unchanged. The file need not exist: started in /home/x, "a/b" becomes
// /home/x/a/b.
std::string Absolute(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

// Every path the player gives is taken from where he started the program: made absolute before
// the game directory becomes the current one (the settings are read once the game starts).
void SettlePaths(Options& options) {
  // The list holds pointers to the optionals, so the paths are changed in place and options not
  // given are passed over. --dir is not among them: main hands it as given to
  // game_directory::Enter.
  for (std::optional<std::string>* path : {&options.recording.record, &options.recording.replay,
                                           &options.recording.gif, &options.recording.png})
    if (*path) **path = Absolute(**path);
  // The result goes back into the environment, where later readers, RefuseGameFiles among them,
  // find the absolute path. A setting that is unset or empty is left as it is, because making an
  // empty one absolute could turn it into a real path.
  for (const PathSetting& setting : kPathSettings)
    if (const char* value = std::getenv(setting.name); value != nullptr && *value != '\0')
      ::setenv(setting.name, Absolute(value).c_str(), 1);
}

// What the program writes never lands on one of the game's own files: a recording, a log, or
// the replay's data files, which would replace the player's own.
std::optional<std::string> RefuseGameFiles(const Options& options) {
  // main calls this after SettlePaths, so the paths tested here no longer depend on the current
  // directory unless making them absolute failed. The first clash found is the one reported.
  auto refusal = [](const std::string& what, const std::string& path) {
    return "skyleap: " + what + " " + path + " names one of the game's own files; give another";
  };
  // Only --record is tested, not --replay, whose file is an input.
  if (options.recording.record && game_directory::IsGameFile(*options.recording.record))
    return refusal("--record", *options.recording.record);
  // These two are also refused for a game file's name alone, wherever the path leads. The pairs
  // hold pointers, so `*path` asks whether the option was given and `**path` is its text.
  for (const auto& [option, path] :
       {std::pair{"--gif", &options.recording.gif}, std::pair{"--png", &options.recording.png}})
    if (*path && (game_directory::IsGameFile(**path) || game_directory::HasGameFileName(**path)))
      return refusal(option, **path);
  for (const PathSetting& setting : kPathSettings) {
    const char* value = std::getenv(setting.name);
    if (value != nullptr && setting.written && game_directory::IsGameFile(value))
      return refusal(setting.name, value);
  }
  // This setting names a directory, so it is judged by a file that would be written inside it: for
  // /x/save the test is on /x/save/config.hob.
  const char* kept = std::getenv("SKYLEAP_REPLAY_FILES");
  if (kept != nullptr && *kept != '\0' &&
      game_directory::IsGameFile(std::filesystem::path(kept) / "config.hob"))
    return "skyleap: SKYLEAP_REPLAY_FILES " + std::string(kept) +
           " is the game directory, whose data files a replay never touches";
  return std::nullopt;
}

// --scale N: a whole number from 1 to kLargestWindowScale.
std::optional<std::string> SettleWindow(Options& options) {
  // Without --scale, window.scale keeps the default of devices::WindowOptions.
  if (options.scale == nullptr) return std::nullopt;
  const std::string_view text = options.scale;
  const std::optional<int> scale = WholeNumber(text, 1, devices::kLargestWindowScale);
  // "0", "2.5" and "2x" all end here, as does a number above the limit. Nothing is rounded or cut
  // down to fit.
  if (!scale) {
    return "skyleap: --scale takes a whole number from 1 to " +
           std::to_string(devices::kLargestWindowScale) + ", not \"" +
           std::string(text.substr(0, 20)) + "\" (see --help)";
  }
  options.window.scale = *scale;
  return std::nullopt;
}

// Returning the exit code lets main report a failure and leave in one statement, so every refusal
// before the game starts ends with code 1.
int Refuse(const std::string& line) {
  devices::SayStartFailure(line);
  return 1;
}

}  // namespace

// The steps run from cheap to lasting: checks that need only the command line come before
// game_directory::Enter, so a bad option is refused before any game directory is entered. A new
// check belongs before or after Enter according to what it needs.
int main(int argc, char** argv) {
  Options options;
  if (std::optional<std::string> wrong = ParseOptions(argc, argv, options)) return Refuse(*wrong);
  // Tested before the options are checked against each other, so "--help --scale 99" still prints
  // the text. Only a missing value, found in ParseOptions, comes first. With both --help and
  // --version, help wins.
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::puts(kVersion);
    return 0;
  }
  if (std::optional<std::string> wrong = SettleRecording(options)) return Refuse(*wrong);
  if (std::optional<std::string> wrong = SettleWindow(options)) return Refuse(*wrong);
#ifdef SKYLEAP_WINDOW_ICON
  // In a build without the icon both fields keep their defaults.
  options.window.icon = window_icon::kPixels;
  options.window.iconSize = window_icon::kSize;
#endif
  SettlePaths(options);
  // A replay plays in a scratch directory of its own and writes nothing in the game directory.
  const game_directory::Entered entered =
      game_directory::Enter(options.dir, !options.recording.replay);
  // A failure ends the program, while a note is only printed to standard error and the start goes
  // on.
  if (entered.failure) return Refuse(*entered.failure);
  if (entered.note) std::fprintf(stderr, "%s\n", entered.note->c_str());
  if (std::optional<std::string> wrong = RefuseGameFiles(options)) return Refuse(*wrong);
  if (const std::optional<std::filesystem::path> installed = game_directory::InstalledData())
    options.recording.installedData = installed->string();
  // The device layer gets the game as a function to call, and its result becomes the exit code.
  // `options` lives until main returns, so the argument pointers stay valid throughout the call.
  return devices::RunOnChosenDevice(static_cast<int>(options.gameArguments.size()),
                                    options.gameArguments.data(), shell::RunGame, options.recording,
                                    options.window);
}
