// The SDL2 window under a private X server: the device by itself (keys, repeat, closing the
// window), and the whole game played in it with real key presses. Skipped, saying why, where
// there is no Xvfb.
#include <gtest/gtest.h>
#include <png.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "devices/screen_picture.h"
#include "devices/window/window_device.h"
#include "devices_support.h"
#include "pc/device.h"
#include "pc/font.h"
#include "support/game_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint32_t kBlue = 0x0000AA, kCyan = 0x00AAAA, kRed = 0xAA0000, kWhite = 0xFFFFFF,
                   kLightCyan = 0x55FFFF;

struct Keys : pc::KeyBuffer {
  std::vector<uint16_t> typed;
  bool broken = false;
  void Type(uint16_t key) override { typed.push_back(key); }
  void Break() override { broken = true; }
};

bool HaveXvfb() { return devices::HaveProgram("Xvfb"); }

// One SDL window device opened on a private X server.
class WindowDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed: the window cannot be tested here";
    server_ = std::make_unique<devices::XServer>();
    ASSERT_TRUE(server_->Started());
    setenv("DISPLAY", server_->Display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_ = devices::CreateWindowDevice();
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    device_.reset();
    unsetenv("DISPLAY");
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
  static void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, uint16_t mod = 0,
                      bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    Push(event);
  }
  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    Push(event);
  }

  std::unique_ptr<devices::XServer> server_;
  std::unique_ptr<pc::Device> device_;
};

TEST(WindowDeviceChoice, NoDisplayNoWindow) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(devices::CreateWindowDevice(), nullptr);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(WindowDeviceTest, KeysAndTypedTextArriveAsPcCodes) {
  Keys keys;
  PushKey(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
  PushText("a");
  PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
  PushKey(SDL_KEYDOWN, SDLK_SEMICOLON, SDL_SCANCODE_APOSTROPHE);
  PushText("\xC3\xA4");  // ä
  PushKey(SDL_KEYUP, SDLK_SEMICOLON, SDL_SCANCODE_APOSTROPHE);
  PushKey(SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10);
  PushKey(SDL_KEYUP, SDLK_F10, SDL_SCANCODE_F10);
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.typed, (std::vector<uint16_t>{72 << 8, 'a', 132, 68 << 8, 13}));
  EXPECT_FALSE(keys.broken);
}

TEST_F(WindowDeviceTest, TheDesktopsRepeatIsIgnoredAndThePcsIsUsed) {
  Keys keys;
  PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, true);
  PushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, true);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.typed.size(), 1u);
  // Held for 0.8 s: past the half-second delay the PC's repeat has typed it again.
  const auto until = std::chrono::steady_clock::now() + 800ms;
  while (std::chrono::steady_clock::now() < until) device_->WaitInput(0, 20000, true, keys);
  PushKey(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT);
  device_->PollInput(0, keys);
  const size_t held = keys.typed.size();
  EXPECT_GE(held, 4u);
  for (uint16_t key : keys.typed) EXPECT_EQ(key, 75 << 8);
  device_->WaitInput(0, 300000, true, keys);
  EXPECT_EQ(keys.typed.size(), held);  // let go: no more
}

TEST_F(WindowDeviceTest, ClosingTheWindowIsAnInterruption) {
  Keys keys;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  device_->WaitInput(0, pc::kNoDeadline, true, keys);  // returns: nothing hangs
  EXPECT_TRUE(keys.broken);
}

TEST_F(WindowDeviceTest, CtrlCIsCtrlBreak) {
  Keys keys;
  PushKey(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL);
  device_->PollInput(0, keys);
  EXPECT_TRUE(keys.broken);
  EXPECT_TRUE(keys.typed.empty());
}

TEST_F(WindowDeviceTest, AWaitWithoutInputSleepsUntilItsDeadline) {
  Keys keys;
  const auto start = std::chrono::steady_clock::now();
  const int64_t returned = device_->WaitInput(1000000, 1000000 + 100000, false, keys);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(returned, 1000000 + 100000);
  EXPECT_GE(waited, 100ms);
  EXPECT_TRUE(keys.typed.empty());
}

// --- The whole game in the window ---

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class GameWindow {
 public:
  GameWindow(const devices::XServer& server, const e2e::GameDir& dir, std::vector<std::string> arguments = {})
      : display_(server.Display()), dir_(dir),
        game_(WithBinary(std::move(arguments)),
              {{"DISPLAY", display_}, {"SKYLEAP_VIDEO", "sdl"}, {"SKYLEAP_SEED", "1"}},
              dir.Path(), dir.Path() / "stdout.txt", dir.Path() / "stderr.txt") {
    window_ = FirstLine(X("timeout 20 xdotool search --sync --name \"Hobrik's Skyleap\""));
  }

  bool Opened() const { return !window_.empty(); }
  std::string X(const std::string& command) const { return devices::Shell("DISPLAY=" + display_ + " " + command); }

  devices::Image Screenshot() const {
    const fs::path path = dir_.Path() / "window.ppm";
    X("import -window " + window_ + " -depth 8 ppm:" + path.string());
    return devices::ReadPpm(path);
  }

  // Waits (up to 15 s) until the cell shows `code`; returns how it looks then.
  devices::CellLook WaitForCell(int row, int column, uint8_t code) const {
    devices::CellLook look;
    for (int attempt = 0; attempt < 75 && !look.matches; ++attempt) {
      const devices::Image image = Screenshot();
      if (image.width > 0) look = devices::LookAtCell(image, row, column, code);
      if (!look.matches) std::this_thread::sleep_for(200ms);
    }
    return look;
  }

  void Keys(const std::string& xdotoolArguments) const {
    X("xdotool windowfocus --sync " + window_ + " key --delay 60 " + xdotoolArguments);
  }

  devices::Child& Process() { return game_; }

 private:
  static std::vector<std::string> WithBinary(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), testing_paths::kBinary);
    return arguments;
  }

  std::string display_;
  const e2e::GameDir& dir_;
  devices::Child game_;
  std::string window_;
};

// Where on the menu screen a text stands: row and column, 0-based.
bool FindOnScreen(const e2e::Snapshot& snapshot, const std::string& text, int& row, int& column) {
  for (row = 0; row < static_cast<int>(snapshot.rows.size()); ++row) {
    const size_t at = snapshot.rows[row].find(text);
    if (at != std::string::npos) {
      column = static_cast<int>(at);  // the menu's rows are ASCII up to there
      return true;
    }
  }
  return false;
}

devices::Image ReadPng(const fs::path& path) {
  devices::Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    image.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return image;
}

TEST(WindowGame, MenuIsDrawnKeysReachItAndEightEndsTheGame) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!devices::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed: the window cannot be tested here";
  }
  // What the game shows and prints with the same seed, from the headless device.
  const e2e::GameDir headlessDir;
  const e2e::GameRun expected = headlessDir.Run("8\n");
  ASSERT_EQ(expected.exitCode, 0);
  ASSERT_FALSE(expected.snapshots.empty());
  const e2e::Snapshot& menu = expected.snapshots.front();
  int titleRow = 0, titleColumn = 0, promptRow = 0, promptColumn = 0, topRow = 0, topColumn = 0,
      nameRow = 0, nameColumn = 0;
  ASSERT_TRUE(FindOnScreen(menu, "HOBRIK'S SKYLEAP", titleRow, titleColumn));
  ASSERT_TRUE(FindOnScreen(menu, "Your choice: ", promptRow, promptColumn));
  ASSERT_TRUE(FindOnScreen(menu, "TOP TEN", topRow, topColumn));
  ASSERT_TRUE(FindOnScreen(menu, "Name", nameRow, nameColumn));

  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  GameWindow window(server, dir);
  ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");

  // The menu, in the font and the PC's colours.
  const devices::CellLook title = window.WaitForCell(titleRow, titleColumn, 'H');
  ASSERT_TRUE(title.matches) << "the menu title never appeared";
  EXPECT_EQ(title.foreground, kWhite);
  EXPECT_EQ(title.background, kRed);
  const devices::Image image = window.Screenshot();
  int mismatches = 0;
  for (int row = 0; row < 25; ++row) {
    const std::vector<uint8_t> codes = devices::RowCodes(menu.rows[row]);
    for (int column = 0; column < 80; ++column) {
      if (row == promptRow && column == promptColumn + 13) continue;  // the blinking cursor
      if (!devices::LookAtCell(image, row, column, codes[column]).matches) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(devices::LookAtCell(image, 0, 0, ' ').background, kBlue);
  const devices::CellLook top = devices::LookAtCell(image, topRow, topColumn, 'T');
  EXPECT_EQ(top.foreground, kWhite);
  EXPECT_EQ(top.background, kCyan);
  const devices::CellLook name = devices::LookAtCell(image, nameRow, nameColumn, 'N');
  EXPECT_EQ(name.foreground, kLightCyan);
  EXPECT_EQ(name.background, kCyan);

  // A typed key is echoed after the prompt, white on red.
  window.Keys("8");
  const devices::CellLook echo = window.WaitForCell(promptRow, promptColumn + 13, '8');
  EXPECT_TRUE(echo.matches) << "the typed 8 never appeared";
  EXPECT_EQ(echo.foreground, kWhite);
  EXPECT_EQ(echo.background, kRed);

  // F12: the screen as a PNG in the game directory, at the text screen's own size.
  window.Keys("F12");
  for (int i = 0; i < 50 && !dir.Exists("skyleap-001.png"); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(dir.Exists("skyleap-001.png"));
  const devices::Image shot = ReadPng(dir.Path() / "skyleap-001.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 400);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      const bool set = pc::font::kGlyphs8x16['8'][line] & (0x80 >> x);
      EXPECT_EQ(shot.At((promptColumn + 13) * 8 + x, promptRow * 16 + line), set ? kWhite : kRed);
    }
  }

  window.Keys("Return");
  const std::optional<int> exitCode = window.Process().Wait(20s);
  ASSERT_TRUE(exitCode.has_value()) << "the game did not end";
  EXPECT_EQ(*exitCode, 0);
  const std::string printed = dir.Read("stdout.txt");
  EXPECT_FALSE(FirstLine(expected.standardOutput).empty());
  EXPECT_EQ(FirstLine(printed), FirstLine(expected.standardOutput));
  EXPECT_NE(dir.Read("stderr.txt").find("Screenshot saved"), std::string::npos);
}

// Typed in the window between its retraces, a session plays back headless to the same end.
TEST(WindowGame, ASessionRecordedInTheWindowReplaysHeadlessToTheSameEnd) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!devices::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed: the window cannot be tested here";
  }
  const e2e::GameRun headless = e2e::GameDir().Run("8\n");
  int promptRow = 0, promptColumn = 0;
  ASSERT_TRUE(FindOnScreen(headless.snapshots.front(), "Your choice: ", promptRow, promptColumn));

  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  const fs::path recording = dir.Path().parent_path() / "window.rec";
  GameWindow window(server, dir, {"--record", recording.string()});
  ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
  ASSERT_TRUE(window.WaitForCell(promptRow, promptColumn, 'Y').matches) << "the menu never appeared";
  // A menu walk into free practice, one jump flown and steered, then out of the game.
  for (const auto& [keys, pause] : std::vector<std::pair<std::string, std::chrono::milliseconds>>{
           {"3 Return", 800ms}, {"Return", 1500ms}, {"space", 900ms}, {"Up", 400ms}, {"Left Left", 7000ms},
           {"space", 1500ms}, {"Escape Escape", 1500ms}, {"8 Return", 0ms}}) {
    window.Keys(keys);
    std::this_thread::sleep_for(pause);
  }
  const std::optional<int> exitCode = window.Process().Wait(20s);
  ASSERT_TRUE(exitCode.has_value()) << "the game did not end";
  EXPECT_EQ(*exitCode, 0);

  e2e::Replayed replay = e2e::ReplayHeadless(recording);
  EXPECT_EQ(replay.run.exitCode, *exitCode);
  EXPECT_EQ(replay.run.standardError, "");
  EXPECT_EQ(replay.run.standardOutput, dir.Read("stdout.txt"));
  EXPECT_NE(replay.run.screenLog.find("Pts: "), std::string::npos) << "the jump was replayed to its points";
  for (const char* name : {"topten.hob", "config.hob"}) EXPECT_EQ(replay.dataFiles[name], dir.Read(name)) << name;
}

}  // namespace
