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

#include "platform/headless_device.h"
#include "platform/keyboard_internal.h"
#include "platform/screen_text.h"
#include "platform/sdl_screen.h"
#include "platform/sdl_screenshot.h"
#include "platform/vga.h"

namespace platform::detail {

namespace {

// Plays a key script to the program and records what it shows and sounds. The script is consumed
// in order through next_: held entries are typed once their retrace has come, the others at the
// moment the program waits for a key. A held entry's time counts from the key before it, which
// lastKeyRetrace_ remembers. In virtual time a wait is a jump: WaitInput returns the time at which
// it ends without sleeping. Snapshots are taken when a wait begins and when the run finishes.
class HeadlessDevice final : public Device {
 public:
  explicit HeadlessDevice(HeadlessOptions options)
      : options_(std::move(options)),
        script_(ParseKeyScript(options_.keyScript)),
        lastKeyRetrace_(options_.startRetrace) {}

  bool RealTime() const override { return options_.realTime; }
  void Present(const DisplayState&) override {}

  void PollInput(int64_t now, KeyBuffer& keys) override { TypeDueKeys(now, keys); }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey, KeyBuffer& keys) override {
    if (TypeDueKeys(now, keys)) return now;
    int64_t until = deadline;
    if (programWaitsForKey) {
      if (next_ >= script_.size()) {
        keys.Break();  // the script is used up: the run ends as an interruption
        return now;
      }
      // A key that is not held answers the wait at once and costs no emulated time; the current
      // retrace becomes the base for the next held key.
      if (!script_[next_].held) {
        TypeNext(RetraceIndex(now), keys);
        return now;
      }
      // A held key that is not yet due is not typed here: the wait ends at its time, and the next
      // call made with that time types it through TypeDueKeys.
      until = std::min(deadline, DueTime(script_[next_]));
    }
    if (options_.realTime) SleepUntilWall(until);
    return until;
  }

  void WaitBegins(WaitKind, const DisplayState& display) override { Snapshot(display); }

  void Tone(int hertz, int64_t now) override {
    if (toneHertz_ > 0) Log(ToneLine(toneHertz_, now - toneSince_) + "\n");
    toneHertz_ = hertz;
    toneSince_ = now;
  }

  void Finish(const DisplayState& display) override { Snapshot(display); }

 private:
  int64_t DueTime(const ScriptKey& key) const { return RetraceStart(lastKeyRetrace_ + key.retraces); }

  // Held keys arrive at their retrace even while the program only polls.
  bool TypeDueKeys(int64_t now, KeyBuffer& keys) {
    bool typed = false;
    while (next_ < script_.size() && script_[next_].held && DueTime(script_[next_]) <= now) {
      // Passes the scheduled retrace, not the current one, so late polling adds no drift: with the
      // last key at 100 and a hold of 5, a poll at 108 records 105, and a further hold of 5 falls
      // due at 110, not 113.
      TypeNext(lastKeyRetrace_ + script_[next_].retraces, keys);
      typed = true;
    }
    return typed;
  }

  void TypeNext(int64_t retrace, KeyBuffer& keys) {
    const ScriptKey& key = script_[next_++];
    lastKeyRetrace_ = retrace;
    if (key.kind == ScriptKey::Kind::Key) keys.Type(key.key);
    if (key.kind == ScriptKey::Kind::CtrlBreak) keys.Break();
  }

  static void SleepUntilWall(int64_t micros) {
    int64_t left = micros - WallClockMicros();
    if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(left));
  }

  void Snapshot(const DisplayState& display) {
    // Without a screen log no picture is written either, even when a snapshot directory is set.
    if (options_.screenLog.empty()) return;
    // Text and graphics snapshots share the count, so a PNG bears the number of its log block:
    // after one text snapshot the first picture is snapshot-002.png.
    ++snapshots_;
    Log(SnapshotBlock(snapshots_, display));
    if (display.graphicsMode && !options_.snapshotDir.empty()) WritePicture(display);
  }

  void WritePicture(const DisplayState& display) const {
    std::vector<uint32_t> pixels(vga::kVisibleBytes);
    screen::DrawGraphicsScreen(display.frameBuffer, display.palette, pixels.data());
    char name[32];
    std::snprintf(name, sizeof name, "snapshot-%03d.png", snapshots_);
    screenshot::WritePng(std::filesystem::path(options_.snapshotDir) / name, pixels.data(),
                         vga::kScreenWidth, vga::kScreenHeight);
  }

  void Log(const std::string& text) {
    if (options_.screenLog.empty()) return;
    std::ofstream log(options_.screenLog, std::ios::app | std::ios::binary);
    log << text;
  }

  // Must stay declared before script_, which is parsed from this member after the constructor's
  // parameter has been moved from.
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

std::unique_ptr<Device> CreateHeadlessDevice(HeadlessOptions options) {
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
    // Reads to the end of input, so a pipe has to be closed by its writer before the run can
    // start.
    options.keyScript = ReadAll(std::cin);
  }
  options.screenLog = Environment("SKYLEAP_SCREENLOG");
  options.snapshotDir = Environment("SKYLEAP_SNAPSHOTS");
  options.realTime = Environment("SKYLEAP_REALTIME") == "1";
  return options;
}

}  // namespace platform::detail

namespace platform {

std::unique_ptr<Device> CreateHeadlessDevice() {
  return detail::CreateHeadlessDevice(detail::HeadlessOptionsFromEnvironment());
}

}  // namespace platform
