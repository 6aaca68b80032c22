// The headless device: no screen, keys from a script, virtual time by default (a run is
// instant and, with a fixed seed, deterministic), a screen log and PNG snapshots for tests.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "devices/headless/headless_device.h"
#include "devices/screen_text.h"
#include "devices/screen_picture.h"
#include "devices/png_writer.h"
#include "pc/vga.h"

namespace devices::headless {

namespace {

class HeadlessDevice final : public pc::Device {
 public:
  explicit HeadlessDevice(HeadlessOptions options)
      : options_(std::move(options)),
        script_(ParseKeyScript(options_.keyScript)),
        lastKeyRetrace_(options_.startRetrace) {}

  bool RealTime() const override { return options_.realTime; }
  void Present(const pc::DisplayState&) override {}

  void PollInput(int64_t now, pc::KeyBuffer& keys) override { TypeDueKeys(now, keys); }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey, pc::KeyBuffer& keys) override {
    if (TypeDueKeys(now, keys)) return now;
    int64_t until = deadline;
    if (programWaitsForKey) {
      if (next_ >= script_.size()) {
        keys.Break();  // the script is used up: the run ends as an interruption
        return now;
      }
      if (!script_[next_].held) {
        TypeNext(pc::RetraceIndex(now), keys);
        return now;
      }
      until = std::min(deadline, DueTime(script_[next_]));
    }
    if (options_.realTime) SleepUntilWall(until);
    return until;
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override { Snapshot(display); }

  void Tone(int hertz, int64_t now) override {
    if (toneHertz_ > 0) LogTone(ToneLine(toneHertz_, now - toneSince_));
    toneHertz_ = hertz;
    toneSince_ = now;
  }

  void Finish(const pc::DisplayState& display) override { Snapshot(display); }

 private:
  int64_t DueTime(const ScriptKey& key) const { return pc::RetraceStart(lastKeyRetrace_ + key.retraces); }

  // Held keys arrive at their retrace even while the program only polls.
  bool TypeDueKeys(int64_t now, pc::KeyBuffer& keys) {
    bool typed = false;
    while (next_ < script_.size() && script_[next_].held && DueTime(script_[next_]) <= now) {
      TypeNext(lastKeyRetrace_ + script_[next_].retraces, keys);
      typed = true;
    }
    return typed;
  }

  void TypeNext(int64_t retrace, pc::KeyBuffer& keys) {
    const ScriptKey& key = script_[next_++];
    lastKeyRetrace_ = retrace;
    if (key.kind == ScriptKey::Kind::Key) keys.Type(key.key);
    if (key.kind == ScriptKey::Kind::CtrlBreak) keys.Break();
  }

  static void SleepUntilWall(int64_t micros) {
    int64_t left = micros - pc::WallClockMicros();
    if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(left));
  }

  void Snapshot(const pc::DisplayState& display) {
    if (options_.screenLog.empty()) return;
    ++snapshots_;
    Log(text::SnapshotBlock(snapshots_, display));
    if (display.graphicsMode && !options_.snapshotDir.empty()) WritePicture(display);
  }

  void WritePicture(const pc::DisplayState& display) const {
    std::vector<uint32_t> pixels(pc::vga::kVisibleBytes);
    picture::DrawGraphicsScreen(display.frameBuffer, display.palette, pixels.data());
    char name[32];
    std::snprintf(name, sizeof name, "snapshot-%03d.png", snapshots_);
    png::WritePng(std::filesystem::path(options_.snapshotDir) / name, pixels.data(),
                         pc::vga::kScreenWidth, pc::vga::kScreenHeight);
  }

  void LogTone(const std::string& line) {
    if (options_.toneLog) options_.toneLog->push_back(line);
    Log(line + "\n");
  }

  void Log(const std::string& text) {
    if (options_.screenLog.empty()) return;
    std::ofstream log(options_.screenLog, std::ios::app | std::ios::binary);
    log << text;
  }

  HeadlessOptions options_;
  std::vector<ScriptKey> script_;
  size_t next_ = 0;
  int64_t lastKeyRetrace_ = 0;
  int snapshots_ = 0;
  int toneHertz_ = 0;
  int64_t toneSince_ = 0;
};

std::string ReadAll(std::istream& in) {
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string ToneLine(int hertz, int64_t micros) {
  return "tone " + std::to_string(hertz) + " Hz " + std::to_string((micros + 500) / 1000) + " ms";
}

std::unique_ptr<pc::Device> CreateHeadlessDevice(HeadlessOptions options) {
  return std::make_unique<HeadlessDevice>(std::move(options));
}

HeadlessOptions HeadlessOptionsFromEnvironment() {
  HeadlessOptions options;
  std::string keys = Environment("SKYLEAP_KEYS");
  if (!keys.empty()) {
    std::ifstream in(keys, std::ios::binary);
    if (!in) std::cerr << "skyleap: cannot read the key script " << keys << "\n";
    options.keyScript = ReadAll(in);
  } else if (!::isatty(STDIN_FILENO)) {
    options.keyScript = ReadAll(std::cin);
  }
  options.screenLog = Environment("SKYLEAP_SCREENLOG");
  options.snapshotDir = Environment("SKYLEAP_SNAPSHOTS");
  options.realTime = Environment("SKYLEAP_REALTIME") == "1";
  return options;
}

}  // namespace devices::headless

namespace devices {

std::unique_ptr<pc::Device> CreateHeadlessDevice() {
  return headless::CreateHeadlessDevice(headless::HeadlessOptionsFromEnvironment());
}

}  // namespace devices
