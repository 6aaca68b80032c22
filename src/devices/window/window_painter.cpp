// The window's picture: what changed since the last frame drawn into plain memory, scaled into
// the window surface and handed to the display, only the rectangles that changed.
#include "devices/window/window_painter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "devices/png_writer.h"
#include "pc/font.h"

namespace devices::window {

namespace {

constexpr const char* kPausedLabel = "Paused";
constexpr uint32_t kLabelText = 0xFFFFFF, kLabelBox = 0x0000AA;

std::string Title(bool paused, bool muted) {
  std::string title = kWindowTitle;
  if (paused) title += " - Paused";
  if (muted) title += " - Sound off";
  return title;
}

// `text` in the 8x16 font, each font pixel `scale` window pixels square, from (x, y).
void DrawLabelText(const WindowPixels& surface, std::string_view text, int x, int y, int scale) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    for (int line = 0; line < 16 * scale; ++line) {
      uint32_t* row = surface.pixels + static_cast<size_t>(y + line) * surface.pitch;
      for (int dx = 0; dx < 8 * scale; ++dx) {
        const bool set = pc::font::kGlyphs8x16[code][line / scale] & (0x80 >> (dx / scale));
        if (set) row[x + static_cast<int>(i) * 8 * scale + dx] = kLabelText;
      }
    }
  }
}

}  // namespace

Painter::Painter(SDL_Window* window, const RealTimeInput& time) : window_(window), time_(time) {
  if (const char* path = std::getenv("SKYLEAP_FRAMELOG"); path != nullptr && *path != '\0') {
    frameLog_ = std::fopen(path, "w");
  }
}

void Painter::Present(const pc::DisplayState& display) {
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

void Painter::WaitBegins(const pc::DisplayState& display) {
  screen_.Take(display);
  dirty_ = true;
  Refresh();
}

void Painter::Refresh() {
  if (screen_.graphicsMode) return;
  const picture::BlinkPhase phase = PhaseNow();
  const bool turned = phase.textOn != shownPhase_.textOn || phase.cursorOn != shownPhase_.cursorOn;
  if (dirty_ || (turned && picture::TextScreenBlinks(screen_.View()))) Show();
}

void Painter::Repaint() {
  shownValid_ = false;
  Show();
}

void Painter::ShowState(bool paused, bool muted) {
  if (paused == paused_ && muted == muted_) return;
  if (window_ != nullptr) SDL_SetWindowTitle(window_, Title(paused, muted).c_str());
  const bool pauseTurned = paused != paused_;
  paused_ = paused;
  muted_ = muted;
  if (pauseTurned) Repaint();  // the label put over the picture or taken away
}

int64_t Painter::UntilBlinkTurn() const {
  if (screen_.graphicsMode || !picture::TextScreenBlinks(screen_.View())) return INT64_MAX;
  const int64_t t = time_.Now();
  return std::max<int64_t>(picture::NextBlinkTurn(t) - t, 0);
}

bool Painter::FullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Painter::ToggleFullScreen() {
  SDL_SetWindowFullscreen(window_, FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  shownValid_ = false;
}

void Painter::SaveScreenshot() const {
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
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  const std::filesystem::path path = png::NextScreenshotName(directory);
  if (png::WritePng(path, pixels.data(), width, height)) {
    std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str());
  } else {
    std::fprintf(stderr, "Screenshot not saved: cannot write %s\n", path.c_str());
  }
}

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
  const int64_t t = time_.Now();
  return {picture::TextBlinkPhaseOn(t), picture::CursorPhaseOn(t)};
}

void Painter::Show() {
  WindowPixels surface;
  if (window_ == nullptr || !LockWindow(surface)) return;
  const bool graphics = screen_.graphicsMode;
  const int sourceWidth = graphics ? pc::vga::kScreenWidth : picture::kTextWidth;
  const int sourceHeight = graphics ? pc::vga::kScreenHeight : picture::kTextHeight;
  const picture::Rect target = FullScreen()
                                   ? picture::FillScreen(surface.target->w, surface.target->h)
                                   : picture::FitScreen(surface.target->w, surface.target->h, sourceWidth);
  const bool layoutChanged = scaler_.SourceWidth() != sourceWidth ||
                             scaler_.Target().width != target.width ||
                             scaler_.Target().height != target.height ||
                             scaler_.Target().x != target.x || scaler_.Target().y != target.y;
  if (layoutChanged) scaler_.SetUp(sourceWidth, sourceHeight, target);
  const bool all = layoutChanged || !shownValid_ || shown_.graphicsMode != graphics;
  const std::vector<picture::Rect> changed =
      graphics ? DrawGraphicsChanges(all) : DrawTextChanges(all, PhaseNow());
  std::vector<SDL_Rect> updated = PaintChanges(all, changed, surface);
  if (paused_) DrawPausedLabel(surface, updated);
  if (SDL_MUSTLOCK(surface.target)) SDL_UnlockSurface(surface.target);
  if (surface.target != surface.window) {
    for (SDL_Rect& rect : updated) SDL_BlitSurface(surface.target, &rect, surface.window, &rect);
  }
  if (!updated.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
  }
  shown_ = screen_;
  shownValid_ = true;
  lastShown_ = time_.Now();
  dirty_ = false;
  LogFrame(graphics);
}

bool Painter::LockWindow(WindowPixels& out) {
  out.window = SDL_GetWindowSurface(window_);
  if (out.window == nullptr) return false;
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
  out.pitch = out.target->pitch / 4;
  return true;
}

// Runs of rows that differ from the frame shown (all of them when the colour table changed).
std::vector<picture::Rect> Painter::DrawGraphicsChanges(bool all) {
  std::vector<picture::Rect> changed;
  const pc::DisplayState now = screen_.View();
  const pc::DisplayState before = shown_.View();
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
    int first = picture::kTextColumns, last = -1;
    for (int column = 0; column < picture::kTextColumns; ++column) {
      if (!all && !picture::CellChanged(before, shownPhase_, now, phase, row, column)) continue;
      picture::DrawTextCell(now, phase, row, column, text_.data());
      first = std::min(first, column);
      last = column;
    }
    if (last >= 0) {
      changed.push_back({first * picture::kGlyphWidth, row * picture::kGlyphHeight,
                         (last - first + 1) * picture::kGlyphWidth, picture::kGlyphHeight});
    }
  }
  shownPhase_ = phase;
  return changed;
}

// Scales the changed source regions into the window; returns the window rectangles painted.
std::vector<SDL_Rect> Painter::PaintChanges(bool all, const std::vector<picture::Rect>& changed,
                                            const WindowPixels& surface) {
  const uint32_t* source = screen_.graphicsMode ? graphics_.data() : text_.data();
  std::vector<SDL_Rect> updated;
  if (all) {
    std::fill_n(surface.pixels, static_cast<size_t>(surface.pitch) * surface.target->h, 0);
    scaler_.Paint(source, scaler_.Target(), surface.pixels, surface.pitch);
    updated.push_back({0, 0, surface.target->w, surface.target->h});
    return updated;
  }
  for (const picture::Rect& region : changed) {
    const picture::Rect cover = scaler_.Covering(region.x, region.y, region.x + region.width,
                                                region.y + region.height);
    scaler_.Paint(source, cover, surface.pixels, surface.pitch);
    updated.push_back({cover.x, cover.y, cover.width, cover.height});
  }
  return updated;
}

// "Paused" in a box in the middle of the picture, in letters about a twelfth of its height.
void Painter::DrawPausedLabel(const WindowPixels& surface, std::vector<SDL_Rect>& updated) const {
  const picture::Rect& picture = scaler_.Target();
  const std::string_view text = kPausedLabel;
  const int scale = std::max(1, picture.height / 200);
  const int width = (static_cast<int>(text.size()) * 8 + 16) * scale;
  const int height = 32 * scale;
  const int x = picture.x + (picture.width - width) / 2;
  const int y = picture.y + (picture.height - height) / 2;
  if (x < 0 || y < 0 || x + width > surface.target->w || y + height > surface.target->h) return;
  for (int row = y; row < y + height; ++row) {
    std::fill_n(surface.pixels + static_cast<size_t>(row) * surface.pitch + x, width, kLabelBox);
  }
  DrawLabelText(surface, text, x + 8 * scale, y + 8 * scale, scale);
  updated.push_back({x, y, width, height});
}

void Painter::LogFrame(bool graphics) {
  if (frameLog_ == nullptr) return;
  std::fprintf(frameLog_, "%lld %s\n", static_cast<long long>(lastShown_),
               graphics ? "graphics" : "text");
}

}  // namespace devices::window
