// SPDX-License-Identifier: GPL-2.0-or-later
// The jump capture: a frame for each retrace of the chosen jump, timed by the emulated clock,
// so that the pictures play at the pace the game played, whatever the device showing it.
#include "devices/capture/jump_capture.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "devices/gif_writer.h"
#include "devices/png_writer.h"
#include "devices/screen_picture.h"
#include "pc/clock.h"
#include "pc/vga.h"

namespace devices::capture {

namespace {

namespace fs = std::filesystem;

gif::Palette EightBitPalette(const uint8_t* vgaPalette) {
  gif::Palette palette{};
  for (int i = 0; i < 256; ++i) {
    const uint32_t rgb = picture::PaletteColour(vgaPalette, static_cast<uint8_t>(i));
    palette[i * 3] = static_cast<uint8_t>(rgb >> 16);
    palette[i * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
    palette[i * 3 + 2] = static_cast<uint8_t>(rgb);
  }
  return palette;
}

class JumpCapture final : public pc::Device {
 public:
  JumpCapture(std::unique_ptr<pc::Device> shown, JumpCaptureOptions options,
              std::shared_ptr<JumpCaptureReport> report)
      : shown_(std::move(shown)), options_(std::move(options)), report_(std::move(report)) {}

  bool RealTime() const override { return shown_->RealTime(); }
  void Present(const pc::DisplayState& display) override {
    Follow(display);
    shown_->Present(display);
  }
  void PollInput(int64_t now, pc::KeyBuffer& keys) override { shown_->PollInput(now, keys); }
  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    return shown_->WaitInput(now, deadline, programWaitsForKey, keys);
  }
  void SleepEnded(int64_t step, int64_t reached) override { shown_->SleepEnded(step, reached); }
  void WaitBegins(pc::WaitKind kind, const pc::DisplayState& display) override {
    Follow(display);
    // The first wait for a key after the jump is judged shows its end ("Press a key...").
    if (segmentOpen_ && report_->jumpsSeen > judgedAtOpening_) finalWait_ = true;
    shown_->WaitBegins(kind, display);
  }
  void JumpJudged(const pc::JumpOutcome& outcome) override {
    ++report_->jumpsSeen;
    shown_->JumpJudged(outcome);
  }
  void Tone(int hertz, int64_t now) override { shown_->Tone(hertz, now); }
  void Finish(const pc::DisplayState& display) override {
    Follow(display);
    EndCapture();
    shown_->Finish(display);
  }

 private:
  // A jump is played on the graphics screen from where the screen opens, or where the jump
  // before it on the same screen ended (free practice stays in graphics), to the key that ends
  // its last wait. It is the jump after those judged so far when the game judges one there:
  // the speed measurement of -l draws on a graphics screen too.
  void Follow(const pc::DisplayState& display) {
    if (segmentOpen_ && (!display.graphicsMode || finalWait_)) EndCapture();
    if (display.graphicsMode && !segmentOpen_) {
      segmentOpen_ = true;
      judgedAtOpening_ = report_->jumpsSeen;
      if (report_->jumpsSeen + 1 == options_.jump) StartCapture();
    }
    if (capturing_ && display.graphicsMode) Keep(display);
  }

  void StartCapture() {
    capturing_ = true;
    report_->writeFailed = false;
    startMicros_ = pc::EmulatedMicros();
    if (options_.gif && !gif_.Open(*options_.gif, pc::vga::kScreenWidth, pc::vga::kScreenHeight))
      report_->writeFailed = true;
    if (options_.pngDir) {
      std::error_code error;
      fs::create_directories(*options_.pngDir, error);
      if (error) report_->writeFailed = true;
    }
  }

  void Keep(const pc::DisplayState& display) {
    const int64_t now = pc::EmulatedMicros();
    const std::vector<uint8_t> pixels(display.frameBuffer,
                                      display.frameBuffer + pc::vga::kVisibleBytes);
    const gif::Palette palette = EightBitPalette(display.palette);
    if (options_.gif) gif_.AddFrame(pixels, palette, now);
    if (options_.pngDir && (pixels != lastPixels_ || palette != lastPalette_))
      WritePng(display, now);
    lastPixels_ = pixels;
    lastPalette_ = palette;
  }

  void WritePng(const pc::DisplayState& display, int64_t now) {
    std::vector<uint32_t> rgb(pc::vga::kVisibleBytes);
    picture::DrawGraphicsScreen(display.frameBuffer, display.palette, rgb.data());
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05lld.png",
                  static_cast<long long>(pc::RetraceIndex(now) - pc::RetraceIndex(startMicros_)));
    const fs::path path = fs::path(*options_.pngDir) / name;
    if (!png::WritePng(path, rgb.data(), pc::vga::kScreenWidth, pc::vga::kScreenHeight))
      report_->writeFailed = true;
    pngsWritten_.push_back(path);
  }

  void EndCapture() {
    segmentOpen_ = finalWait_ = false;
    if (!capturing_) return;
    capturing_ = false;
    if (report_->jumpsSeen == judgedAtOpening_) {  // no jump after all: the next screen is it
      gif_.Discard();
      std::error_code ignored;
      for (const fs::path& path : pngsWritten_) fs::remove(path, ignored);
      pngsWritten_.clear();
      lastPixels_.clear();
      return;
    }
    if (options_.gif && !gif_.Close(pc::EmulatedMicros())) report_->writeFailed = true;
    report_->captured = !report_->writeFailed;
  }

  std::unique_ptr<pc::Device> shown_;
  JumpCaptureOptions options_;
  std::shared_ptr<JumpCaptureReport> report_;
  bool segmentOpen_ = false;
  bool finalWait_ = false;
  bool capturing_ = false;
  int judgedAtOpening_ = 0;
  std::vector<fs::path> pngsWritten_;
  int64_t startMicros_ = 0;
  gif::Writer gif_;
  std::vector<uint8_t> lastPixels_;
  gif::Palette lastPalette_{};
};

}  // namespace

std::unique_ptr<pc::Device> JumpCaptureDevice(std::unique_ptr<pc::Device> shown,
                                              JumpCaptureOptions options,
                                              std::shared_ptr<JumpCaptureReport> report) {
  return std::make_unique<JumpCapture>(std::move(shown), std::move(options), std::move(report));
}

}  // namespace devices::capture
