// SPDX-License-Identifier: GPL-2.0-or-later
// The window's picture: what changed since the last frame drawn into plain memory, scaled into
// the window surface and handed to the display, only the rectangles that changed.
#include "devices/window/window_painter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "devices/overlay.h"
#include "devices/png_writer.h"
#include "pc/font.h"

namespace devices::window {

namespace {

constexpr const char* kPausedLabel = "Paused";

// The window's own keys, as the keys' help lists them.
const std::vector<std::string_view> kWindowKeys = {
    "Alt+Enter   full screen;  F11 sound on, off;  F12 screenshot",
    "Ctrl-Break  interrupts the game, saving nothing",
};

// The parts are joined in a fixed order, for example the window's title, then " - Paused", then "
// - Sound off". "Paused" is left out while the help is up, just as DrawOverlays then shows the
// help box in place of the label.
std::string Title(const Painter::Overlays& overlays, const std::string& note) {
  std::string title = kWindowTitle;
  if (!overlays.replayMark.empty()) title += " - " + overlays.replayMark;
  if (overlays.paused && !overlays.help) title += " - Paused";
  if (overlays.soundOff) title += " - Sound off";
  if (overlays.readyHint) title += " - " + std::string(overlay::kHelpHint);
  if (!note.empty()) title += " - " + note;
  return title;
}

}  // namespace

// The log file is emptied at each start. If it cannot be opened, frameLog_ stays null and LogFrame
// does nothing.
Painter::Painter(SDL_Window* window, const RealTimeInput& time) : window_(window), time_(time) {
  if (const char* path = std::getenv("SKYLEAP_FRAMELOG"); path != nullptr && *path != '\0') {
    frameLog_ = std::fopen(path, "w");
  }
}

// Takes a new state of the screen. A graphics frame is shown at once; text is held back by the
// frame time, and what is held back stays marked in dirty_ until a later Present, WaitBegins or
// Refresh shows it.
void Painter::Present(const pc::DisplayState& display) {
  // Compared before Take, which overwrites the mode held in screen_.
  const bool modeChanged = display.graphicsMode != screen_.graphicsMode;
  screen_.Take(display);
  if (display.graphicsMode) {
    Show();
    return;
  }
  // Text may change many times within one frame; it is shown at most once per retrace.
  dirty_ = true;
  // (The wall clock steps back after a pause of the PC: that shows it too.)
  const int64_t sinceShown = time_.Now() - lastShown_;
  if (modeChanged || sinceShown >= pc::kFrameMicros || sinceShown < 0) Show();
}

// Text that Present held back is shown now, without regard to the frame time, so that the screen
// is up to date during the wait.
void Painter::WaitBegins(const pc::DisplayState& display) {
  screen_.Take(display);
  dirty_ = true;
  Refresh();
}

// Shows text that is still pending, or a blink that has turned since the last Show. Graphics has
// no blinking here and is shown by Present, so that mode returns at once.
void Painter::Refresh() {
  if (screen_.graphicsMode) return;
  const picture::BlinkPhase phase = PhaseNow();
  const bool turned = phase.textOn != shownPhase_.textOn || phase.cursorOn != shownPhase_.cursorOn;
  // A turned phase alone is no reason to draw: without blinking content on the screen the picture
  // would come out the same.
  if (dirty_ || (turned && picture::TextScreenBlinks(screen_.View()))) Show();
}

// Clearing shownValid_ makes Show paint the whole window instead of comparing with the last frame,
// which is needed when the window's contents were lost or covered by a box.
void Painter::Repaint() {
  shownValid_ = false;
  Show();
}

void Painter::ShowState(const Overlays& overlays) {
  if (overlays == overlays_) return;
  // These three are drawn over the picture; the other overlay states appear in the title alone and
  // need no repaint.
  const bool pictureTurned = overlays.paused != overlays_.paused ||
                             overlays.help != overlays_.help ||
                             overlays.speakerMark != overlays_.speakerMark;
  overlays_ = overlays;
  UpdateTitle();
  if (pictureTurned) Repaint();  // a label put over the picture or taken away
}

// `until` is a moment on the clock of time_.Now(), not a duration. A new note replaces the one
// before it.
void Painter::Note(const std::string& text, int64_t until) {
  note_ = text;
  noteUntil_ = until;
  UpdateTitle();
}

void Painter::UpdateTitle() {
  if (!note_.empty() && time_.Now() >= noteUntil_) note_.clear();
  if (window_ != nullptr) SDL_SetWindowTitle(window_, Title(overlays_, note_).c_str());
}

// Microseconds until Refresh or the title has something to do, INT64_MAX when nothing is due. With
// a note ending in 1500 and a blink turning in 900 the answer is 900; a moment already past gives
// 0.
int64_t Painter::UntilBlinkTurn() const {
  const int64_t t = time_.Now();
  const int64_t note = note_.empty() ? INT64_MAX : std::max<int64_t>(noteUntil_ - t, 0);
  if (screen_.graphicsMode || !picture::TextScreenBlinks(screen_.View())) return note;
  return std::min(note, std::max<int64_t>(picture::NextBlinkTurn(t) - t, 0));
}

bool Painter::FullScreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit, so the whole mask is compared; a
  // plain non-zero test would also accept SDL's other full screen mode.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// In full screen, or once the window is closed, this is the width remembered by ToggleFullScreen
// rather than the present one.
int Painter::WindowedWidth() const {
  if (window_ == nullptr || FullScreen()) return windowedWidth_;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return width;
}

void Painter::ToggleFullScreen() {
  if (FullScreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    // The size has to be read before the switch; afterwards it would be the desktop's, and leaving
    // full screen could not restore the window.
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // Nothing is drawn here; the next Show paints everything.
  shownValid_ = false;
}

// Draws the current screen afresh at its own resolution instead of copying the window, so scaling,
// borders and overlays are not in the picture. Returns the path written, or an empty string on
// failure, which Input::WindowKey tests for its note.
std::string Painter::SaveScreenshot(const std::string& directory) const {
  std::vector<uint32_t> pixels;
  const pc::DisplayState view = screen_.View();
  int width = picture::kTextWidth, height = picture::kTextHeight;
  if (view.graphicsMode) {
    width = pc::vga::kScreenWidth;
    height = pc::vga::kScreenHeight;
    pixels.resize(static_cast<size_t>(width) * height);
    picture::DrawGraphicsScreen(view.frameBuffer, view.palette, pixels.data());
  } else {
    pixels.resize(static_cast<size_t>(width) * height);
    picture::DrawTextScreen(view, PhaseNow(), pixels.data());
  }
  const std::filesystem::path path = png::NextScreenshotName(directory);
  if (png::WritePng(path, pixels.data(), width, height)) {
    std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str());
    return path.string();
  }
  std::fprintf(stderr, "Screenshot not saved: cannot write %s\n", path.c_str());
  return {};
}

// Each pointer is cleared once released, so a second call finds nothing to do. The shadow surface
// is the painter's own to free; the window surface goes with the window.
void Painter::Close() {
  if (frameLog_ != nullptr) std::fclose(frameLog_);
  frameLog_ = nullptr;
  if (window_ == nullptr) return;
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

picture::BlinkPhase Painter::PhaseNow() const {
  // One reading of the clock serves both phases, so they belong to the same moment.
  const int64_t t = time_.Now();
  return {picture::TextBlinkPhaseOn(t), picture::CursorPhaseOn(t)};
}

// Draws the changes into the source picture, scales them into the window, puts the overlays on top
// and hands over the touched rectangles. When there is no surface to draw on it returns early,
// leaving shown_ and dirty_ as they were, so the changes are still pending for the next call.
void Painter::Show() {
  WindowPixels surface;
  if (window_ == nullptr || !LockWindow(surface)) return;
  const bool graphics = screen_.graphicsMode;
  const int sourceWidth = graphics ? pc::vga::kScreenWidth : picture::kTextWidth;
  const int sourceHeight = graphics ? pc::vga::kScreenHeight : picture::kTextHeight;
  const picture::Rect target =
      FullScreen() ? picture::FillScreen(surface.target->w, surface.target->h)
                   : picture::FitScreen(surface.target->w, surface.target->h, sourceWidth);
  const bool layoutChanged = scaler_.SourceWidth() != sourceWidth ||
                             scaler_.Target().width != target.width ||
                             scaler_.Target().height != target.height ||
                             scaler_.Target().x != target.x || scaler_.Target().y != target.y;
  if (layoutChanged) scaler_.SetUp(sourceWidth, sourceHeight, target);
  // After a mode change the last frame is of the other kind and its cells or rows cannot be
  // compared, so everything is drawn.
  const bool all = layoutChanged || !shownValid_ || shown_.graphicsMode != graphics;
  const std::vector<picture::Rect> changed =
      graphics ? DrawGraphicsChanges(all) : DrawTextChanges(all, PhaseNow());
  std::vector<SDL_Rect> updated = PaintChanges(all, changed, surface);
  // The title has no timer of its own: a note that has run out is removed when a frame is shown.
  if (!note_.empty() && time_.Now() >= noteUntil_) UpdateTitle();
  // Overlays come after the picture on every Show, because a changed region may just have been
  // painted across a box.
  DrawOverlays(surface, updated);
  // SDL wants surfaces unlocked before they are blitted or handed to the display.
  if (SDL_MUSTLOCK(surface.target)) SDL_UnlockSurface(surface.target);
  if (surface.target != surface.window) {
    for (SDL_Rect& rect : updated) SDL_BlitSurface(surface.target, &rect, surface.window, &rect);
  }
  if (!updated.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
  }
  // From here this frame is what the next one is compared with, so it is recorded only after the
  // drawing is done.
  shown_ = screen_;
  shownValid_ = true;
  lastShown_ = time_.Now();
  dirty_ = false;
  LogFrame(graphics);
}

// Finds the surface to draw on and locks it if needed. The window surface is asked for each time,
// since SDL makes the old one invalid when the window is resized. Show unlocks the target.
bool Painter::LockWindow(WindowPixels& out) {
  out.window = SDL_GetWindowSurface(window_);
  if (out.window == nullptr) return false;
  // Both formats keep a pixel as a 32-bit 0xRRGGBB value, so the scaler can write straight into
  // the window. For other formats the drawing goes to shadow_, and Show's blit converts it.
  const bool direct = out.window->format->format == SDL_PIXELFORMAT_RGB888 ||
                      out.window->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (direct) {
    out.target = out.window;
  } else {
    if (shadow_ == nullptr || shadow_->w != out.window->w || shadow_->h != out.window->h) {
      if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
      shadow_ = SDL_CreateRGBSurfaceWithFormat(0, out.window->w, out.window->h, 32,
                                               SDL_PIXELFORMAT_RGB888);
      if (shadow_ == nullptr) return false;
    }
    out.target = shadow_;
  }
  if (SDL_MUSTLOCK(out.target) && SDL_LockSurface(out.target) != 0) return false;
  out.pixels = static_cast<uint32_t*>(out.target->pixels);
  // SDL gives the pitch in bytes, the painter counts in pixels: 2560 bytes are 640 pixels. It may
  // exceed the width, so rows are stepped by pitch.
  out.pitch = out.target->pitch / 4;
  return true;
}

// Runs of rows that differ from the frame shown (all of them when the colour table changed).
std::vector<picture::Rect> Painter::DrawGraphicsChanges(bool all) {
  std::vector<picture::Rect> changed;
  const pc::DisplayState now = screen_.View();
  const pc::DisplayState before = shown_.View();
  // A new palette changes the colours of rows whose bytes are the same, so comparing bytes is not
  // enough.
  const bool every = all || screen_.palette != shown_.palette;
  const picture::Colours colours = picture::PaletteColours(now.palette);
  const auto same = [&](int y) {
    return std::equal(now.frameBuffer + y * pc::vga::kScreenWidth,
                      now.frameBuffer + (y + 1) * pc::vga::kScreenWidth,
                      before.frameBuffer + y * pc::vga::kScreenWidth);
  };
  int row = 0;
  while (row < pc::vga::kScreenHeight) {
    if (!every && same(row)) {
      ++row;
      continue;
    }
    // Neighbouring changed rows join into one rectangle: if rows 10, 11, 12 and 40 differ, the
    // result is one of height 3 and one of height 1. The other rows of graphics_ keep their
    // earlier drawing.
    int end = row + 1;
    while (end < pc::vga::kScreenHeight && (every || !same(end))) ++end;
    picture::DrawGraphicsRows(now.frameBuffer, colours, row, end, graphics_.data());
    changed.push_back({0, row, pc::vga::kScreenWidth, end - row});
    row = end;
  }
  return changed;
}

// On each text row, the span from the first to the last cell that looks different.
std::vector<picture::Rect> Painter::DrawTextChanges(bool all, picture::BlinkPhase phase) {
  std::vector<picture::Rect> changed;
  const pc::DisplayState now = screen_.View();
  const pc::DisplayState before = shown_.View();
  for (int row = 0; row < picture::kTextRows; ++row) {
    // Start values for an empty span: a row without changes leaves last at -1 and adds no
    // rectangle.
    int first = picture::kTextColumns, last = -1;
    for (int column = 0; column < picture::kTextColumns; ++column) {
      if (!all && !picture::CellChanged(before, shownPhase_, now, phase, row, column)) continue;
      picture::DrawTextCell(now, phase, row, column, text_.data());
      first = std::min(first, column);
      last = column;
    }
    if (last >= 0) {
      // If cells 3 and 7 changed, the span covers five cells. Those between were not redrawn, but
      // text_ still holds them, so scaling them again does no harm.
      changed.push_back({first * picture::kGlyphWidth, row * picture::kGlyphHeight,
                         (last - first + 1) * picture::kGlyphWidth, picture::kGlyphHeight});
    }
  }
  // Set after the loop, as CellChanged needs the phase of the frame on the screen next to the new
  // one.
  shownPhase_ = phase;
  return changed;
}

// Scales the changed source regions into the window; returns the window rectangles painted.
std::vector<SDL_Rect> Painter::PaintChanges(bool all, const std::vector<picture::Rect>& changed,
                                            const WindowPixels& surface) {
  const uint32_t* source = screen_.graphicsMode ? graphics_.data() : text_.data();
  std::vector<SDL_Rect> updated;
  if (all) {
    // Blackens the whole surface first, because the scaler fills only the target rectangle and the
    // borders may hold remains of an earlier layout.
    std::fill_n(surface.pixels, static_cast<size_t>(surface.pitch) * surface.target->h, 0);
    scaler_.Paint(source, scaler_.Target(), surface.pixels, surface.pitch);
    updated.push_back({0, 0, surface.target->w, surface.target->h});
    return updated;
  }
  for (const picture::Rect& region : changed) {
    // Source pixels do not map one to one to window pixels, so the scaler gives the window
    // rectangle that the region touches; the same rectangle is painted and reported.
    const picture::Rect cover =
        scaler_.Covering(region.x, region.y, region.x + region.width, region.y + region.height);
    scaler_.Paint(source, cover, surface.pixels, surface.pitch);
    updated.push_back({cover.x, cover.y, cover.width, cover.height});
  }
  return updated;
}

// Over the picture: "Paused" or the keys in a box in its middle, in letters about a twelfth of
// its height (the keys smaller, to fit); the speaker mark to its right, or in its top right
// corner when the window has no room beside it.
void Painter::DrawOverlays(const WindowPixels& surface, std::vector<SDL_Rect>& updated) const {
  // Inside this function `picture` now names the rectangle, while `picture::` still means the
  // namespace.
  const picture::Rect& picture = scaler_.Target();
  const overlay::Canvas canvas{surface.pixels, surface.target->w, surface.target->h, surface.pitch};
  const auto draw = [&](const std::vector<std::string>& lines, int scale, overlay::Box box) {
    // A box is added to `updated` only when DrawBox reports true; without that its pixels would
    // not be sent to the display.
    if (overlay::DrawBox(canvas, box, lines, scale))
      updated.push_back({box.x, box.y, box.width, box.height});
  };
  const int centreX = picture.x + picture.width / 2, centreY = picture.y + picture.height / 2;
  if (overlays_.help) {
    static const std::vector<std::string> lines = overlay::HelpLines(kWindowKeys);
    // Whole-number division: a picture 960 high gives scale 2, and one below 480 is raised from 0
    // to 1.
    const int scale = std::max(1, picture.height / 480);
    draw(lines, scale, overlay::BoxAround(lines, scale, centreX, centreY));
  } else if (overlays_.paused) {
    const std::vector<std::string> lines = {kPausedLabel};
    const int scale = std::max(1, picture.height / 200);
    draw(lines, scale, overlay::BoxAround(lines, scale, centreX, centreY));
  }
  if (overlays_.speakerMark) {
    const std::vector<std::string> lines = {
        std::string(1, static_cast<char>(overlay::kSpeakerMarkCode))};
    const int scale = std::max(1, picture.height / 400);
    // Placed around 0,0 just to learn its size; x and y are set below.
    overlay::Box box = overlay::BoxAround(lines, scale, 0, 0);
    // With a window 1920 wide and a picture 1440 wide at x 240, 240 pixels are free on the right,
    // and a box up to that width goes there.
    const bool roomBeside = surface.target->w - (picture.x + picture.width) >= box.width;
    box.x = roomBeside ? picture.x + picture.width : picture.x + picture.width - box.width;
    box.y = picture.y;
    draw(lines, scale, box);
  }
}

// Writes the time in lastShown_ and the mode, so Show calls it after setting that time.
void Painter::LogFrame(bool graphics) {
  if (frameLog_ == nullptr) return;
  std::fprintf(frameLog_, "%lld %s\n", static_cast<long long>(lastShown_),
               graphics ? "graphics" : "text");
}

}  // namespace devices::window
