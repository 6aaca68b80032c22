// SPDX-License-Identifier: GPL-2.0-or-later
// The checks the fuzz programs run on one input each, shared with the test that replays the
// inputs that once went wrong: the game's own code on the emulated PC, in-process, in a scratch
// directory. Each check returns what went wrong ("" when all is well); a crash or undefined
// behaviour is caught by the sanitizers.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devices/headless/headless_device.h"
#include "devices/headless/key_script.h"
#include "devices/recorder/input_devices.h"
#include "devices/recorder/recording.h"
#include "devices/recorder/sessions.h"
#include "devices/window/window_device.h"
#include "devices/window/window_settings.h"
#include "game_directory.h"
#include "gfx/graphics_mode.h"
#include "gfx/hill_picture.h"
#include "pc/clock.h"
#include "pc/driver_file.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/runtime.h"
#include "pc/vga.h"
#include "shell/data_files.h"
#include "shell/main_menu.h"
#include "state/competition_state.h"
#include "state/game_state.h"
#include "state/jump_state.h"
#include "testing/test_hooks.h"

namespace fuzz_harness {

namespace fs = std::filesystem;

// Splits a data-file input into the topten file and the config file.
inline constexpr char kFileSeparator = '\x1e';

// A fresh directory (in memory when /dev/shm is there, since every save syncs) made current.
inline fs::path EnterScratchDirectory() {
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "skyleap-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  fs::current_path(pattern);
  return pattern;
}

inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes, then a hole of a gigabyte (no room on disk): a reader that takes in more of a file
// than it needs shows itself by allocating that gigabyte, which the fuzz programs' malloc limit
// reports, where one that stops where it should costs nothing.
inline constexpr uintmax_t kStretch = uintmax_t{1} << 30;
inline void WriteStretched(const std::string& name, std::string_view bytes) {
  WriteFile(name, bytes);
  fs::resize_file(name, bytes.size() + kStretch);
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> FileNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` on the emulated PC; the exit code it ended with, or -1 when it returned.
template <typename Body>
int EndOf(Body body) {
  try {
    body();
  } catch (const pc::test::ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

// ---- The hill picture: any file in place of hill00.pcx is shown or refused, never more; and
// the same file stretched by a hole is read no further than the picture buffer.

inline std::string LoadHillPictureFile() {
  pc::test::ResetMachine();
  pc::runtime::SetExitProc(nullptr);
  gfx::pictureBuffer = nullptr;  // the loader allocates it as at the first jump
  if (!fs::exists(pc::graph::kDriverFileName)) {
    const std::vector<uint8_t> driver = pc::driver_file::Build();
    WriteFile(pc::graph::kDriverFileName, std::string(driver.begin(), driver.end()));
  }
  competition::state.currentHill = 0;
  int entered = EndOf([] { gfx::EnterGraphics(); });
  if (entered != -1)
    return "the graphics screen did not come up: exit code " + std::to_string(entered);
  int code = EndOf([] { gfx::LoadHillPicture(); });
  std::string problem;
  if (code != -1 && code != 0)
    problem = "a picture file ended the program with exit code " + std::to_string(code);
  if (code == 0 && pc::graph::GraphicsActive())
    problem = "a refused picture left the graphics screen up";
  gfx::LeaveGraphics();
  gfx::pictureBuffer = nullptr;
  return problem;
}

inline std::string CheckHillPicture(std::string_view file) {
  WriteFile("hill00.pcx", file);
  if (std::string problem = LoadHillPictureFile(); !problem.empty()) return problem;
  WriteStretched("hill00.pcx", file);
  if (std::string problem = LoadHillPictureFile(); !problem.empty()) return "stretched: " + problem;
  return {};
}

// ---- The data files: whatever they hold, loading gives a sound game state or error 106, and
// the state saved and loaded again is the same state, saved again to the same bytes.

inline std::string StateProblem(const shell::GameState& g) {
  auto bad = [](const std::string& s) {
    return s.size() > 255 || s.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos;
  };
  if (g.playerCount < 1 || g.playerCount > 4)
    return "player count " + std::to_string(g.playerCount);
  for (uint8_t flag : {g.trailOn, g.earlyBeepOn, g.testJumpOn, g.autoStatsOn, g.animationOn})
    if (flag > 1) return "a flag holds " + std::to_string(flag);
  if (g.teamName[shell::kUserTeam].empty()) return "the user team has no name";
  for (const std::string& s : g.bestName)
    if (bad(s)) return "a best-of-the-best name is not a name line";
  for (const std::string& s : g.recordHolder)
    if (bad(s)) return "a record holder is not a name line";
  for (int p = 1; p <= g.playerCount; ++p)
    if (bad(g.roster[shell::PlayerSlot(p)])) return "a player's name is not a name line";
  if (bad(g.teamName[shell::kUserTeam])) return "the team name is not a name line";
  return {};
}

inline bool SameSavedState(const shell::GameState& a, const shell::GameState& b) {
  for (int p = 1; p <= a.playerCount; ++p)
    if (a.roster[shell::PlayerSlot(p)] != b.roster[shell::PlayerSlot(p)]) return false;
  return a.playerCount == b.playerCount && a.trailOn == b.trailOn &&
         a.earlyBeepOn == b.earlyBeepOn && a.testJumpOn == b.testJumpOn &&
         a.autoStatsOn == b.autoStatsOn && a.animationOn == b.animationOn &&
         a.slowingRate == b.slowingRate &&
         a.teamName[shell::kUserTeam] == b.teamName[shell::kUserTeam] && a.bestName == b.bestName &&
         a.bestPlace == b.bestPlace && a.bestScore == b.bestScore &&
         a.recordHolder == b.recordHolder && a.recordDist == b.recordDist;
}

// Loads the two files from the current directory, as at start-up; the exit code or -1.
inline int LoadFresh() {
  pc::test::ResetMachine();
  shell::ResetGameState();
  return EndOf([] { shell::LoadDataFiles(); });
}

// Each file ends in a Ctrl-Z, which ends it for the reader as the end of the file does, and
// then a hole that only a reader taking in more than it reads would notice.
inline std::string CheckDataFiles(std::string_view input) {
  const size_t split = input.find(kFileSeparator);
  WriteStretched("topten.hob", std::string(input.substr(0, split)) + '\x1a');
  WriteStretched(
      "config.hob",
      std::string(split == std::string_view::npos ? std::string_view() : input.substr(split + 1)) +
          '\x1a');
  const std::vector<std::string> before = FileNames();
  const int code = LoadFresh();
  if (FileNames() != before) return "loading changed the directory";
  if (code == 106) return {};
  if (code != -1) return "loading ended the program with exit code " + std::to_string(code);
  if (std::string problem = StateProblem(shell::game); !problem.empty())
    return "after loading: " + problem;

  const shell::GameState first = shell::game;
  if (int saved = EndOf([] { shell::SaveDataFiles(); }); saved != -1)
    return "saving ended the program with exit code " + std::to_string(saved);
  const std::string topTen = ReadFile("topten.hob");
  const std::string config = ReadFile("config.hob");
  if (FileNames() != before) return "saving left another file behind";
  if (int again = LoadFresh(); again != -1)
    return "the saved files do not load: exit code " + std::to_string(again);
  if (!SameSavedState(first, shell::game)) return "the saved files load as another state";
  if (int saved = EndOf([] { shell::SaveDataFiles(); }); saved != -1)
    return "saving again ended the program with exit code " + std::to_string(saved);
  if (ReadFile("topten.hob") != topTen || ReadFile("config.hob") != config)
    return "the normalised files change when saved again";
  return {};
}

// ---- The driver file: any file in place of VGA256.BGI brings the graphics screen up with its
// colour table when it is a driver file for the mode, and is refused as an invalid driver
// otherwise; the same file stretched by a hole is refused, read no further than it needs.

inline int16_t InitDriverFile() {
  pc::test::ResetMachine();
  pc::graph::InstallUserDriver("VGA256", gfx::DetectVga256);
  int16_t driver = 0, mode = 0;
  pc::graph::InitGraph(driver, mode, "");
  return pc::graph::GraphResult();
}

inline std::string CheckDriverFile(std::string_view file) {
  pc::driver_file::Palette palette{};
  const bool valid =
      pc::driver_file::Parse(std::vector<uint8_t>(file.begin(), file.end()), palette);
  WriteFile(pc::graph::kDriverFileName, file);
  const int16_t result = InitDriverFile();
  std::string problem;
  if (result != (valid ? pc::graph::grOk : pc::graph::grInvalidDriver))
    problem = "the library answered " + std::to_string(result) + " for a file that is " +
              (valid ? "" : "not ") + "a driver file";
  else if (valid && file.size() != pc::driver_file::kFileSize)
    problem = "a file of " + std::to_string(file.size()) + " bytes was taken for a driver";
  else if (valid && !std::equal(palette.begin(), palette.end(), pc::vga::Palette()))
    problem = "the colour table is not the driver file's";
  pc::graph::CloseGraph();
  if (!problem.empty()) return problem;
  WriteStretched(pc::graph::kDriverFileName, file);
  if (const int16_t stretched = InitDriverFile(); stretched != pc::graph::grInvalidDriver)
    return "a driver file stretched by a hole was answered with " + std::to_string(stretched);
  return {};
}

// ---- The key script: any text parses into keys a PC keyboard has, read in any pieces and
// at any length, and a device typing it ends the program as an interruption once it is used
// up (or with exit code 2 at a NUL byte), however long its waits.

// The reader fed `text` `times` over, at most `piece` bytes a read.
inline std::vector<devices::headless::ScriptKey> ParsedInPieces(std::string_view text, int times,
                                                                size_t piece) {
  devices::headless::KeyScriptReader reader(
      [=, round = 0, at = size_t{0}](char* buffer, size_t size) mutable -> long {
        if (text.empty() || round == times) return 0;
        const size_t count = std::min({size, piece, text.size() - at});
        std::memcpy(buffer, text.data() + at, count);
        at += count;
        if (at == text.size()) at = 0, ++round;
        return static_cast<long>(count);
      });
  std::vector<devices::headless::ScriptKey> keys;
  while (std::optional<devices::headless::ScriptKey> key = reader.Next()) keys.push_back(*key);
  return keys;
}

inline std::string CheckKeyScript(std::string_view script) {
  using devices::headless::ScriptKey;
  const std::vector<ScriptKey> keys = devices::headless::ParseKeyScript(script);
  if (keys.size() > script.size() + 1) return "more keys than bytes";
  for (size_t i = 0; i < keys.size(); ++i) {
    const ScriptKey& key = keys[i];
    if (key.retraces < 0) return "a negative wait";
    if (key.retraces > 0 && !key.held) return "a wait that holds nothing";
    if (key.kind == ScriptKey::Kind::Nothing && i + 1 != keys.size())
      return "a trailing wait before other keys";
    if (key.kind == ScriptKey::Kind::Key && key.key > 0xFF && (key.key & 0xFF) != 0)
      return "an extended key with a character";
  }
  if (ParsedInPieces(script, 1, 1) != keys)
    return "read a byte at a time, the script gives other keys";
  // Repeated past the reader's buffer: the same keys as the whole text held in memory.
  std::string repeated;
  while (!script.empty() && repeated.size() <= devices::headless::KeyScriptReader::kBufferSize)
    repeated += script;
  if (!repeated.empty() && ParsedInPieces(script, static_cast<int>(repeated.size() / script.size()),
                                          4093) != devices::headless::ParseKeyScript(repeated))
    return "read in pieces past the buffer, the script gives other keys";

  pc::test::ResetMachine();
  pc::test::SetKeyScript(std::string(script));
  // The device looks at the first held key's time on every poll, however far off it is.
  if (EndOf([] { pc::keyboard::KeyPending(); }) == pc::runtime::kInterruptedExitCode &&
      keys.empty())
    return "an empty script interrupted a poll";
  pc::test::ResetMachine();
  pc::test::SetKeyScript(std::string(script));
  const int code = EndOf([&] {
    for (size_t typed = 0; typed <= 2 * keys.size() + 1; ++typed) pc::keyboard::ReadKey();
  });
  // The script is read as the game takes it: a Ctrl-Break ends the run before a NUL after it
  // is ever read.
  const bool breaks = std::any_of(keys.begin(), keys.end(), [](const ScriptKey& key) {
    return key.kind == ScriptKey::Kind::CtrlBreak;
  });
  const bool nul = !breaks && script.find('\0') != std::string_view::npos;
  if (code != (nul ? 2 : pc::runtime::kInterruptedExitCode))
    return "a used-up script ended with " + std::to_string(code) + " instead of " +
           (nul ? "2" : "an interruption");
  return {};
}

// ---- The recording: any text is a recording or one reason why not, and a recording written
// out again reads as the same recording.

inline std::string CheckRecording(std::string_view text) {
  namespace recorder = devices::recorder;
  const std::variant<recorder::Recording, std::string> read = recorder::ReadRecording(text);
  if (const std::string* problem = std::get_if<std::string>(&read)) {
    if (problem->empty() || problem->find('\n') != std::string::npos)
      return "a refusal that is not one line";
    return {};
  }
  const recorder::Recording& recording = std::get<recorder::Recording>(read);
  std::string written = recorder::HeaderText(recording);
  for (const recorder::InputPoint& point : recording.points) written += recorder::PointLine(point);
  for (const pc::JumpOutcome& jump : recording.jumps) written += recorder::JumpLine(jump);
  if (recording.end) written += recorder::EndLine(*recording.end);
  const std::variant<recorder::Recording, std::string> again = recorder::ReadRecording(written);
  const recorder::Recording* reread = std::get_if<recorder::Recording>(&again);
  if (!reread) return "a recording written out again is refused: " + std::get<std::string>(again);
  if (reread->points != recording.points || reread->end != recording.end ||
      reread->arguments != recording.arguments || reread->jumps != recording.jumps ||
      reread->players != recording.players || reread->gameVersion != recording.gameVersion ||
      reread->seed != recording.seed || reread->timeOfDayMicros != recording.timeOfDayMicros ||
      reread->dataFiles.size() != recording.dataFiles.size())
    return "a recording written out again reads as another";
  for (size_t i = 0; i < recording.dataFiles.size(); ++i)
    if (reread->dataFiles[i].content != recording.dataFiles[i].content)
      return "a data file changed when written again";
  return {};
}

// ---- The game directory's lay-out: whatever stands in the player's directory under a picture's
// name (a file of any bytes, a link to a file outside, a dangling link), laying it out leaves
// the installed bytes there in a plain file of its own, writes nothing outside the directory,
// leaves no temporary file, keeps the player's data file, and rewrites nothing a second time.

inline ino_t InodeOf(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The input: one byte for what stands under hill00.pcx (a file, a link to the file "outside",
// a dangling link), the installed picture's bytes, kFileSeparator, the bytes standing there.
inline std::string CheckGameDirectory(std::string_view input) {
  for (const char* name : {"installed", "player", "outside", "never-made"}) fs::remove_all(name);
  if (input.empty()) return {};
  const int standing = static_cast<unsigned char>(input[0]) % 3;
  input.remove_prefix(1);
  const size_t split = input.find(kFileSeparator);
  const std::string installed(input.substr(0, split));
  const std::string before(split == std::string_view::npos ? std::string_view()
                                                           : input.substr(split + 1));
  fs::create_directory("installed");
  fs::create_directory("player");
  WriteFile("installed/hill00.pcx", installed);
  WriteFile("installed/config.hob", "the supplied settings");
  WriteFile(standing == 0 ? "player/hill00.pcx" : "outside", before);
  if (standing > 0)
    fs::create_symlink(fs::absolute(standing == 1 ? "outside" : "never-made"), "player/hill00.pcx");

  if (std::optional<std::string> failure = game_directory::LayOut("installed", "player"))
    return "laid out: " + *failure;
  struct stat info {};
  if (::lstat("player/hill00.pcx", &info) != 0 || !S_ISREG(info.st_mode))
    return "the picture is no plain file";
  if (ReadFile("player/hill00.pcx") != installed) return "the picture is not the installed one";
  if (standing == 1 && ReadFile("outside") != before)
    return "the file a link pointed to was written";
  if (fs::exists(fs::symlink_status("never-made"))) return "a dangling link was written through";
  if (ReadFile("player/config.hob") != "the supplied settings")
    return "the data file was not laid out";
  WriteFile("player/config.hob", "the player's own settings");
  const ino_t picture = InodeOf("player/hill00.pcx");

  if (std::optional<std::string> failure = game_directory::LayOut("installed", "player"))
    return "again: " + *failure;
  if (InodeOf("player/hill00.pcx") != picture) return "a picture already right was rewritten";
  if (ReadFile("player/config.hob") != "the player's own settings")
    return "the player's data file was replaced";
  for (const auto& entry : fs::directory_iterator("player"))
    if (entry.path().filename().string().starts_with("."))
      return "left behind: " + entry.path().filename().string();
  return {};
}

// ---- The window's settings file: any text gives settings in range, and the settings written
// out read back as the same.

inline std::string CheckWindowSettings(std::string_view text) {
  namespace window = devices::window;
  const window::WindowSettings settings = window::ParseWindowSettings(text);
  if (settings.scale && (*settings.scale < 1 || *settings.scale > devices::kLargestWindowScale))
    return "a scale out of range";
  if (window::ParseWindowSettings(window::WindowSettingsText(settings)) != settings)
    return "settings written out read as others";
  if (text.size() > window::kLongestSettingsFile &&
      window::ParseWindowSettings(text.substr(0, window::kLongestSettingsFile)) != settings)
    return "the text past the bound was read";
  return {};
}

// ---- The replay: any recording the reader takes, a real one mutated, replays headless in
// virtual time to an end: the one the session had, or a departure said in one line. A replay
// is held to a bound of questions for input (a mutated time can leave the game polling for
// years of emulated time); one that keeps asking at one emulated time spins, and fails.

// Counts the questions for input, and ends the program as an interruption past the bound.
class BoundedDevice final : public pc::Device {
 public:
  static constexpr int64_t kMostQuestions = 300000;
  static constexpr int64_t kMostAtOneTime = 100000;
  BoundedDevice(std::unique_ptr<pc::Device> inner, bool& spun)
      : inner_(std::move(inner)), spun_(spun) {}
  bool RealTime() const override { return inner_->RealTime(); }
  void Present(const pc::DisplayState& display) override { inner_->Present(display); }
  void PollInput(int64_t now, pc::KeyBuffer& keys) override {
    inner_->PollInput(now, keys);
    Count(keys);
  }
  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    const int64_t reached = inner_->WaitInput(now, deadline, programWaitsForKey, keys);
    Count(keys);
    return reached;
  }
  void SleepEnded(int64_t step, int64_t reached) override { inner_->SleepEnded(step, reached); }
  void WaitBegins(pc::WaitKind kind, const pc::DisplayState& display) override {
    inner_->WaitBegins(kind, display);
  }
  void Tone(int hertz, int64_t now) override { inner_->Tone(hertz, now); }
  void JumpJudged(const pc::JumpOutcome& outcome) override { inner_->JumpJudged(outcome); }
  void Finish(const pc::DisplayState& display) override { inner_->Finish(display); }

 private:
  void Count(pc::KeyBuffer& keys) {
    const int64_t now = pc::EmulatedMicros();
    atOneTime_ = now == time_ ? atOneTime_ + 1 : 0;
    time_ = now;
    if (atOneTime_ > kMostAtOneTime) spun_ = true;
    if (++questions_ > kMostQuestions || spun_) keys.Break();
  }
  std::unique_ptr<pc::Device> inner_;
  int64_t questions_ = 0, time_ = -1, atOneTime_ = 0;
  bool& spun_;
};

// The pictures and the driver of assets/, in the current directory.
inline void PutAssets() {
  for (const std::string& name : devices::recorder::AssetNames())
    if (!fs::exists(name)) fs::copy_file(fs::path(SKYLEAP_ASSETS_DIR) / name, name);
}

// The replay's departure ("" when it ended as its session did); `spun` when it kept asking for
// input at one emulated time.
inline std::string Replayed(const devices::recorder::Recording& recording, bool& spun) {
  namespace recorder = devices::recorder;
  PutAssets();
  for (const recorder::DataFile& file : recording.dataFiles) {
    std::error_code ignored;
    fs::remove(file.name, ignored);
    if (file.content) WriteFile(file.name, *file.content);
  }
  jump::state = jump::JumpState{};
  shell::ResetGameState();
  competition::ResetCompetitionState();
  auto report = std::make_shared<recorder::ReplayReport>();
  spun = false;
  auto bounded = std::make_unique<BoundedDevice>(
      recorder::ReplayDevice(devices::headless::CreateHeadlessDevice({}), recording, report), spun);
  const pc::MachineEnd end =
      pc::RunMachine(recorder::SettingsOf(recording), std::move(bounded), shell::RunGame);
  return report->departure.empty() && recording.end
             ? recorder::Difference(*recording.end, recorder::EndOf(end))
             : report->departure;
}

inline std::string CheckReplay(std::string_view text) {
  namespace recorder = devices::recorder;
  std::variant<recorder::Recording, std::string> read = recorder::ReadRecording(text);
  recorder::Recording* recording = std::get_if<recorder::Recording>(&read);
  if (!recording || !recorder::Unplayable(*recording).empty()) return {};
  bool spun = false;
  const std::string departure = Replayed(*recording, spun);
  if (spun) return "the replay kept asking for input at one emulated time";
  if (departure.find('\n') != std::string::npos) return "a departure that is not one line";
  return {};
}

}  // namespace fuzz_harness
