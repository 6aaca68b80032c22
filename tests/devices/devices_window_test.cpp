// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL2 window under a private X server: the device by itself (keys, repeat, the Pause
// key, the sound key, closing the window and its question), and the whole game played in it
// with real key presses. Skipped, saying why, where there is no Xvfb (or xdotool).
#include <gtest/gtest.h>
#include <png.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "devices/screen_picture.h"
#include "devices/window/window_device.h"
#include "devices_support.h"
#include "pc/device.h"
#include "pc/font.h"
#include "pc/vga.h"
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
  int pauses = 0;
  void Type(uint16_t key) override { typed.push_back(key); }
  void Break() override { broken = true; }
  void Pause() override { ++pauses; }
};

bool HaveXvfb() { return devices::HaveProgram("Xvfb"); }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// One SDL window device opened on a private X server.
class WindowDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed: the window cannot be tested here";
    server_ = std::make_unique<devices::XServer>();
    ASSERT_TRUE(server_->Started());
    setenv("DISPLAY", server_->Display().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);  // no settings kept from elsewhere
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

  const e2e::GameDir config_{e2e::GameDir::Contents::kNothing};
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

std::string WindowTitle() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(window);
  }
  return "no window";
}

// SDL's X11 message box runs in a process forked from this one: Xlib must not be busy in
// another thread of it then, or the fork copies a lock that stays taken. Waits (5 s at most)
// until this program has a child that is itself (the X server is a child too).
void WaitForTheDialogsProcess() {
  const std::string children = "/proc/self/task/" + std::to_string(getpid()) + "/children";
  const fs::path self = fs::read_symlink("/proc/self/exe");
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(children);
    for (std::string child; in >> child;) {
      std::error_code error;
      if (fs::read_symlink("/proc/" + child + "/exe", error) == self) return;
    }
    std::this_thread::sleep_for(10ms);
  }
}

// The player's answer to the quit question: waits for the dialog, leaves it open for `open`,
// then presses `key` in it ("click" clicks the Quit button). Returns how long after the call
// the answer was first given (zero when no dialog came or it took no answer).
std::chrono::milliseconds AnswerQuitQuestion(const std::string& display, const std::string& key,
                                             std::chrono::milliseconds open) {
  const auto start = std::chrono::steady_clock::now();
  WaitForTheDialogsProcess();
  const std::string dialog = devices::WaitForWindowTitled(display, "Quit Hobrik's Skyleap", 20s);
  if (dialog.empty()) return 0ms;
  std::this_thread::sleep_for(open);
  const auto pressed = std::chrono::steady_clock::now() - start;
  const bool gone = key == "click" ? devices::ClickButtonUntilGone(display, dialog, 0)
                                   : devices::PressUntilGone(display, dialog, key);
  if (!gone) return 0ms;
  return std::chrono::duration_cast<std::chrono::milliseconds>(pressed);
}

TEST_F(WindowDeviceTest, ClosingTheWindowAsksFirstAndTheQuestionsTimeIsNotTheGames) {
  if (!devices::HaveProgram("xdotool"))
    GTEST_SKIP() << "xdotool is not installed: nobody can answer the question";
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // "Back to the game" (Esc, and Enter, the default): the wait goes on and ends at its
  // deadline in game time, which the time the question was open does not count towards.
  Keys keys;
  std::chrono::milliseconds answered{};
  for (const char* key : {"Escape", "Return"}) {
    SCOPED_TRACE(key);
    Push(quit);
    std::thread back([&] { answered = AnswerQuitQuestion(server_->Display(), key, 400ms); });
    const auto start = std::chrono::steady_clock::now();
    const int64_t reached = device_->WaitInput(1000000, 1000000 + 300000, true, keys);
    const auto waited = std::chrono::steady_clock::now() - start;
    back.join();
    ASSERT_GE(answered, 400ms) << "the question was never asked";
    EXPECT_FALSE(keys.broken);
    EXPECT_EQ(keys.typed, std::vector<uint16_t>{}) << "the answer reached the game";
    EXPECT_GE(reached, 1000000 + 300000);
    EXPECT_LT(reached, 1000000 + 300000 + 200000);
    EXPECT_GE(waited, answered + 250ms) << "the question's time was taken from the game's";
  }
  // "Quit", clicked: the program is interrupted.
  Push(quit);
  std::thread confirm([&] { answered = AnswerQuitQuestion(server_->Display(), "click", 0ms); });
  device_->WaitInput(0, pc::kNoDeadline, true, keys);  // returns: nothing hangs
  confirm.join();
  EXPECT_GT(answered, 0ms) << "the question was never asked";
  EXPECT_TRUE(keys.broken);
}

size_t ThreadsOfThisProcess() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// The speaker through SDL's disk audio driver, which writes what it plays to a file (44,100
// samples a second): a tone lasts its own length, the sound key (F11) silences it and brings it
// back and never reaches the PC, and the audio device (its thread) is there only while a tone
// sounds and for a second after.
TEST(WindowSound, TonesLastTheirLengthTheSoundKeyMutesAndSilenceClosesTheDevice) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed: the window cannot be tested here";
  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  const fs::path played = dir.Path() / "played.raw";
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  std::unique_ptr<pc::Device> device = devices::CreateWindowDevice();
  ASSERT_NE(device, nullptr);
  Keys keys;
  // The game's own way to wait: through the device, which feeds the speaker meanwhile.
  const auto Wait = [&](std::chrono::microseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
          until - std::chrono::steady_clock::now());
      device->WaitInput(0, std::max<int64_t>(left.count(), 1), false, keys);
    }
  };
  size_t heard = 0;
  // The samples above silence written since the last look, after a tone of `length`.
  const auto PlayTone = [&](std::chrono::microseconds length) {
    const auto start = std::chrono::steady_clock::now();
    device->Tone(2000, 0);
    Wait(length);
    device->Tone(0, 0);
    const auto sounded = std::chrono::steady_clock::now() - start;
    Wait(200ms);  // the queue plays out
    std::ifstream in(played, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loud = 0;
    for (size_t i = heard & ~size_t{1}; i + 1 < bytes.size(); i += 2)
      loud += bytes[i] != 0 || bytes[i + 1] != 0;
    heard = bytes.size();
    const int64_t expected =
        std::chrono::duration_cast<std::chrono::microseconds>(sounded).count() * 44100 / 1000000;
    return std::pair<int64_t, int64_t>{loud, expected};
  };
  const auto PressSoundKey = [&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&key);
    device->PollInput(0, keys);
    EXPECT_TRUE(keys.typed.empty());
  };
  const size_t closed = ThreadsOfThisProcess();
  // The take-off beep's 15 ms: 661 samples, give or take what the wait overslept.
  const auto [beep, beepExpected] = PlayTone(15ms);
  // (A quarter of a millisecond either way: the calls around the tone on a busy machine; one
  // audio buffer is 512 samples.)
  EXPECT_GE(beep, 15 * 44100 / 1000 - 2);
  EXPECT_NEAR(beep, beepExpected, 12);
  const auto [tone, toneExpected] = PlayTone(200ms);
  EXPECT_NEAR(tone, toneExpected, 12);
  EXPECT_GT(ThreadsOfThisProcess(), closed) << "no audio thread while the sound plays";
  PressSoundKey();
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap - Sound off");
  EXPECT_EQ(PlayTone(200ms).first, 0);
  PressSoundKey();
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap");
  EXPECT_GT(PlayTone(200ms).first, 8000);
  Wait(1200ms);
  EXPECT_EQ(ThreadsOfThisProcess(), closed) << "the audio device stayed open in silence";
  device.reset();
  unsetenv("SDL_DISKAUDIOFILE");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
}

TEST_F(WindowDeviceTest, PauseIsSignalledAndTheNextKeyEndsItInTheTitle) {
  Keys keys;
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap");
  PushKey(SDL_KEYDOWN, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  PushKey(SDL_KEYUP, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.pauses, 1);
  EXPECT_TRUE(keys.typed.empty());
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap - Paused");
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.typed, std::vector<uint16_t>{27});  // the PC, not the device, swallows it
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap");
  // Ctrl+Pause is Ctrl-Break.
  PushKey(SDL_KEYDOWN, SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.pauses, 1);
  EXPECT_TRUE(keys.broken);
}

// 0xRRGGBB of a pixel of the device's window surface (as last handed to the display).
uint32_t WindowPixel(int x, int y) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || x >= surface->w || y >= surface->h) return 0xDEAD;
  Uint32 pixel = 0;
  std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

// How many pixels of the window's row `y` show the colour.
int PixelsOnRow(int y, int width, uint32_t colour) {
  int count = 0;
  for (int x = 0; x < width; ++x) count += WindowPixel(x, y) == colour;
  return count;
}

// A graphics screen, black, with `text` written in the 8x8 font in colour 15 at a text cell.
struct GraphicsScreen {
  std::vector<uint8_t> frame = std::vector<uint8_t>(pc::vga::kVisibleBytes, 0);
  std::vector<uint8_t> palette = std::vector<uint8_t>(pc::vga::kPaletteBytes, 63);
  GraphicsScreen(const std::string& text, int column, int row) {
    for (size_t i = 0; i < text.size(); ++i) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool set = pc::font::kGlyphs8x8[static_cast<uint8_t>(text[i])][y] & (0x80 >> x);
          frame[(row * 8 + y) * pc::vga::kScreenWidth + (column + static_cast<int>(i)) * 8 + x] =
              set ? 15 : 0;
        }
      }
    }
    palette[0] = palette[1] = palette[2] = 0;
  }
  pc::DisplayState View() const {
    pc::DisplayState display;
    display.graphicsMode = true;
    display.frameBuffer = frame.data();
    display.palette = palette.data();
    return display;
  }
};

// F1 holds the game as Pause does and shows the keys over the picture; the next key takes
// them away and reaches the PC, which swallows it as the end of its pause.
TEST_F(WindowDeviceTest, F1ShowsTheKeysOverThePictureUntilTheNextKey) {
  Keys keys;
  const GraphicsScreen screen("Ready...", 10, 12);
  device_->Present(screen.View());
  device_->WaitBegins(pc::WaitKind::Key, screen.View());
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap - F1 shows the keys");
  SDL_Window* window = SDL_GetWindowFromID(1);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(PixelsOnRow(height / 2, width, 0x0000AA), 0);
  PushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYUP, SDLK_F1, SDL_SCANCODE_F1);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.pauses, 1);
  EXPECT_TRUE(keys.typed.empty()) << "the game saw F1";
  EXPECT_GT(PixelsOnRow(height / 2, width, 0x0000AA), width / 3) << "no keys over the picture";
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap - F1 shows the keys");
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  device_->PollInput(0, keys);
  EXPECT_EQ(keys.typed, std::vector<uint16_t>{27});
  EXPECT_EQ(PixelsOnRow(height / 2, width, 0x0000AA), 0) << "the keys stayed";
  // The key that ended the pause never reached the game: the jump still waits at "Ready...".
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap - F1 shows the keys");
  PushKey(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP);
  device_->PollInput(0, keys);
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap");
  // A graphics screen without "Ready..." gives no hint.
  const GraphicsScreen flight("Round: 1", 10, 12);
  device_->WaitBegins(pc::WaitKind::Key, flight.View());
  EXPECT_EQ(WindowTitle(), "Hobrik's Skyleap");
}

// With the sound off, a tone is shown by the speaker mark in the picture's top right corner
// (the window has no room beside it) for the tone's length, and a short one for 0.3 s.
TEST_F(WindowDeviceTest, AToneUnheardShowsTheSpeakerMark) {
  Keys keys;
  const GraphicsScreen screen("", 0, 0);
  device_->Present(screen.View());
  SDL_Window* window = SDL_GetWindowFromID(1);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int x = width - 2, y = 2;  // in the mark's box
  device_->Tone(1000, 0);
  device_->WaitInput(0, 20000, false, keys);
  EXPECT_EQ(WindowPixel(x, y), 0u) << "a tone heard is shown";
  device_->Tone(0, 0);
  PushKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
  device_->PollInput(0, keys);
  device_->Tone(1000, 0);
  device_->Present(screen.View());
  EXPECT_EQ(WindowPixel(x, y), 0x0000AAu) << "no mark for the tone";
  device_->WaitInput(0, 500000, false, keys);
  device_->Present(screen.View());
  EXPECT_EQ(WindowPixel(x, y), 0x0000AAu) << "the mark went before the tone";
  device_->Tone(0, 0);
  device_->Present(screen.View());
  EXPECT_EQ(WindowPixel(x, y), 0u) << "the mark stayed after a long tone";
  device_->Tone(1000, 0);
  device_->Tone(0, 0);
  device_->Present(screen.View());
  EXPECT_EQ(WindowPixel(x, y), 0x0000AAu) << "a short tone is not seen";
  device_->WaitInput(0, 400000, false, keys);
  device_->Present(screen.View());
  EXPECT_EQ(WindowPixel(x, y), 0u) << "the mark of a short tone stayed";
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
    if (!devices::HaveProgram(tool))
      GTEST_SKIP() << tool << " is not installed: the window cannot be tested here";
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
  devices::GameWindow window(server, dir);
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
    if (!devices::HaveProgram(tool))
      GTEST_SKIP() << tool << " is not installed: the window cannot be tested here";
  }
  const e2e::GameRun headless = e2e::GameDir().Run("8\n");
  int promptRow = 0, promptColumn = 0;
  ASSERT_TRUE(FindOnScreen(headless.snapshots.front(), "Your choice: ", promptRow, promptColumn));

  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  const fs::path recording = dir.Path().parent_path() / "window.rec";
  devices::GameWindow window(server, dir, {"--record", recording.string()});
  ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
  ASSERT_TRUE(window.WaitForCell(promptRow, promptColumn, 'Y').matches)
      << "the menu never appeared";
  // A menu walk into free practice, one jump flown and steered, then out of the game.
  for (const auto& [keys, pause] :
       std::vector<std::pair<std::string, std::chrono::milliseconds>>{{"3 Return", 800ms},
                                                                      {"Return", 1500ms},
                                                                      {"space", 900ms},
                                                                      {"Up", 400ms},
                                                                      {"Left Left", 7000ms},
                                                                      {"space", 1500ms},
                                                                      {"Escape Escape", 1500ms},
                                                                      {"8 Return", 0ms}}) {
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
  EXPECT_NE(replay.run.screenLog.find("Pts: "), std::string::npos)
      << "the jump was replayed to its points";
  for (const char* name : {"topten.hob", "config.hob"})
    EXPECT_EQ(replay.dataFiles[name], dir.Read(name)) << name;
  // Seconds spent waiting for keys write nothing: a line that holds only where a sleep ended
  // is a stall of the machine, and there are few of those.
  std::istringstream lines(e2e::ReadFile(recording));
  int sleepsOnly = 0;
  for (std::string line; std::getline(lines, line);)
    if (std::count(line.begin(), line.end(), ' ') == 2 && line.find(" =") != std::string::npos)
      ++sleepsOnly;
  EXPECT_LE(sleepsOnly, 4) << e2e::ReadFile(recording);
}

}  // namespace

namespace {

// The jumper's skis (palette entry 10) and the trail (entry 12) as the PC's default colours
// show them: no hill picture of ours uses either entry, and hill 0 keeps both.
constexpr uint32_t kSkiGreen = 0x55FF55, kTrailRed = 0xFF5555;

int CountColour(const devices::Image& image, uint32_t colour) {
  return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), colour));
}

// An early take-off with the beep on: the flight that follows shows the jumper in the window in
// every screenshot taken past the edge while the trail still grows.
TEST(WindowGame, AfterAnEarlyTakeOffEveryShotOfTheFlightShowsTheJumper) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!devices::HaveProgram(tool))
      GTEST_SKIP() << tool << " is not installed: the window cannot be tested here";
  }
  devices::XServer server;
  ASSERT_TRUE(server.Started());
  const e2e::GameDir dir;
  dir.Write("config.hob", e2e::ConfigFile({"Anna"}, 20, "Team Hobrik", 1, 1));
  devices::GameWindow window(server, dir, {"--scale", "1"});
  ASSERT_TRUE(window.Opened()) << dir.Read("stderr.txt");
  const e2e::GameRun headless = e2e::GameDir().Run("8\n");
  int promptRow = 0, promptColumn = 0;
  ASSERT_TRUE(FindOnScreen(headless.snapshots.front(), "Your choice: ", promptRow, promptColumn));
  ASSERT_TRUE(window.WaitForCell(promptRow, promptColumn, 'Y').matches)
      << "the menu never appeared";
  window.Keys("3 Return");
  std::this_thread::sleep_for(800ms);
  window.Keys("Return");  // Helsinki, at "Ready..."
  std::this_thread::sleep_for(1500ms);
  // The in-run starts; Up counts from 15 m before the edge (0.4 s in), and the first Up
  // accepted there is early. One xdotool keeps the times.
  const auto start = std::chrono::steady_clock::now();
  window.X("xdotool windowfocus --sync " + window.Id() +
           " key space sleep 0.38 key --delay 35 Up Up Up Up Up Up");
  struct Shot {
    int skis, trail;
    bool pastTheEdge;  // the edge comes about 0.8 s in, the beeps before it
  };
  std::vector<Shot> shots;
  for (const auto until = std::chrono::steady_clock::now() + 3s;
       std::chrono::steady_clock::now() < until;) {
    const bool pastTheEdge = std::chrono::steady_clock::now() - start > 1s;
    const devices::Image image = window.Screenshot();
    if (image.width > 0)
      shots.push_back({CountColour(image, kSkiGreen), CountColour(image, kTrailRed), pastTheEdge});
  }
  int inFlight = 0;
  for (size_t i = 0; i + 1 < shots.size(); ++i) {
    if (!shots[i].pastTheEdge || shots[i + 1].trail <= shots[i].trail) continue;
    ++inFlight;
    EXPECT_GT(shots[i].skis, 0) << "shot " << i << " of the flight (trail " << shots[i].trail
                                << ")";
  }
  EXPECT_GE(inFlight, 2) << "screenshots taken during the flight";
}

}  // namespace
