// SPDX-License-Identifier: GPL-2.0-or-later
// The headless device: no screen, keys from a script, virtual time by default (a run is
// instant and, with a fixed seed, deterministic), a screen log and PNG snapshots for tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <thread>

#include "devices/headless/headless_device.h"
#include "devices/png_writer.h"
#include "devices/screen_picture.h"
#include "devices/screen_text.h"
#include "devices/start_failure.h"
#include "pc/clock.h"
#include "pc/program_end.h"
#include "pc/vga.h"

namespace devices::headless {

namespace {

// The exit code of a run whose key script turns out unreadable or not a key script.
constexpr int kBadKeyScript = 2;

class HeadlessDevice final : public pc::Device {
 public:
  explicit HeadlessDevice(HeadlessOptions options)
      : options_(std::move(options)),
        reader_(options_.keySource ? std::move(options_.keySource) : BytesOf(options_.keyScript)),
        lastKeyRetrace_(options_.startRetrace) {}

  bool RealTime() const override { return options_.realTime; }
  void Present(const pc::DisplayState& display) override {
    if (options_.onPresent) options_.onPresent(display);
  }

  void PollInput(int64_t now, pc::KeyBuffer& keys) override {
    TypeDueKeys(now, keys);
    if (options_.onPoll) options_.onPoll(keys);
  }

  // In virtual time a program blocked on the keyboard skips straight to the next held key's
  // retrace: nothing happens on the screen meanwhile, so a wait costs the same for any length.
  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    if (TypeDueKeys(now, keys)) return now;
    int64_t until = deadline;
    if (programWaitsForKey) {
      const ScriptKey* next = Upcoming();
      if (!next) {
        keys.Break();  // the script is used up: the run ends as an interruption
        return now;
      }
      if (!next->held) {
        TypeNext(pc::RetraceIndex(now), keys);
        return now;
      }
      until = options_.realTime ? std::min(deadline, DueTime(*next)) : DueTime(*next);
    }
    return options_.realTime ? SleepUntilWall(until) : until;
  }

  void WaitBegins(pc::WaitKind, const pc::DisplayState& display) override { Snapshot(display); }

  void Tone(int hertz, int64_t now) override {
    if (toneHertz_ > 0) LogTone(ToneLine(toneHertz_, now - toneSince_));
    toneHertz_ = hertz;
    toneSince_ = now;
  }

  void Finish(const pc::DisplayState& display) override { Snapshot(display); }

 private:
  int64_t DueTime(const ScriptKey& key) const {
    return pc::RetraceStart(lastKeyRetrace_ + key.retraces);
  }

  // The key the script types next, read from it when first wanted; nullptr once it is used up.
  const ScriptKey* Upcoming() {
    if (!upcoming_ && !usedUp_) {
      upcoming_ = reader_.Next();
      usedUp_ = !upcoming_;
      if (usedUp_ && !reader_.Problem().empty()) {
        std::cerr << "skyleap: the key script " << options_.keySourceName << " "
                  << reader_.Problem() << "\n";
        throw pc::ProgramEnd{kBadKeyScript, false};
      }
    }
    return upcoming_ ? &*upcoming_ : nullptr;
  }

  // Held keys arrive at their retrace even while the program only polls.
  bool TypeDueKeys(int64_t now, pc::KeyBuffer& keys) {
    bool typed = false;
    for (const ScriptKey* next; (next = Upcoming()) && next->held && DueTime(*next) <= now;) {
      TypeNext(lastKeyRetrace_ + next->retraces, keys);
      typed = true;
    }
    return typed;
  }

  void TypeNext(int64_t retrace, pc::KeyBuffer& keys) {
    const ScriptKey key = *upcoming_;
    upcoming_.reset();
    lastKeyRetrace_ = retrace;
    if (key.kind == ScriptKey::Kind::Key) keys.Type(key.key);
    if (key.kind == ScriptKey::Kind::CtrlBreak) keys.Break();
    if (key.kind == ScriptKey::Kind::Pause) keys.Pause();
  }

  // Returns `micros`, or the wall clock's time when a signal cut the sleep short: the machine
  // looks at the signal then, however long the wait was to be.
  static int64_t SleepUntilWall(int64_t micros) {
    const int64_t left = micros - pc::WallClockMicros();
    if (left <= 0) return micros;
    const timespec span{static_cast<time_t>(left / 1000000),
                        static_cast<long>(left % 1000000) * 1000};
    if (nanosleep(&span, nullptr) == 0) return micros;
    return std::min(micros, pc::WallClockMicros());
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
  KeyScriptReader reader_;
  std::optional<ScriptKey> upcoming_;
  bool usedUp_ = false;
  int64_t lastKeyRetrace_ = 0;
  int snapshots_ = 0;
  int toneHertz_ = 0;
  int64_t toneSince_ = 0;
};

// Reads the script from an open file as the device asks for more; the file closes with it.
ScriptBytes BytesOfFile(int descriptor) {
  auto file = std::shared_ptr<int>(new int(descriptor), [](int* fd) {
    if (*fd > STDIN_FILENO) ::close(*fd);
    delete fd;
  });
  return [file](char* buffer, size_t size) -> long {
    for (;;) {
      const ssize_t got = ::read(*file, buffer, size);
      if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
  };
}

std::string Absolute(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

int OpenKeyScript(const std::string& name) {
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    throw StartFailure("the key script " + name + " cannot be opened: " + std::strerror(errno));
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    throw StartFailure("the key script " + name + " is a directory");
  }
  return descriptor;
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
    options.keySource = BytesOfFile(OpenKeyScript(keys));
    options.keySourceName = keys;
  } else if (!::isatty(STDIN_FILENO)) {
    options.keySource = BytesOfFile(STDIN_FILENO);
    options.keySourceName = "on standard input";
  }
  // Absolute: a replay runs in a scratch directory of its own.
  options.screenLog = Absolute(Environment("SKYLEAP_SCREENLOG"));
  options.snapshotDir = Absolute(Environment("SKYLEAP_SNAPSHOTS"));
  options.realTime = Environment("SKYLEAP_REALTIME") == "1";
  return options;
}

}  // namespace devices::headless

namespace devices {

std::unique_ptr<pc::Device> CreateHeadlessDevice() {
  return headless::CreateHeadlessDevice(headless::HeadlessOptionsFromEnvironment());
}

}  // namespace devices
