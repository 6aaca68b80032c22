// SPDX-License-Identifier: GPL-2.0-or-later
// The recording and the replay devices. Both number the points where the emulated PC asks for
// input by the emulated time and their order at that time: a session given the same input
// asks at the same points, so the replay types each recorded key where it came.
#include "devices/recorder/input_devices.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/real_time_input.h"
#include "devices/recorder/sessions.h"
#include "devices/replay_view.h"
#include "pc/clock.h"
#include "pc/key_codes.h"

namespace devices::recorder {

namespace {

// Counts the points at which the PC asks for input.
class PointCounter {
 public:
  InputPoint Next() {
    const int64_t now = pc::EmulatedMicros();
    ordinal_ = now == time_ && started_ ? ordinal_ + 1 : 0;
    time_ = now;
    started_ = true;
    return {now, ordinal_, std::nullopt, {}, false};
  }

 private:
  int64_t time_ = 0;
  uint32_t ordinal_ = 0;
  bool started_ = false;
};

// The keys the shown device types go on to the PC, noted at the point they came. The Pause
// key and the key that ends the pause are not noted: the PC's clock stands still meanwhile and
// that key never reaches the game, so the session goes on as if neither had come.
class NotedKeys final : public pc::KeyBuffer {
 public:
  NotedKeys(pc::KeyBuffer& target, InputPoint& point, bool& paused)
      : target_(target), point_(point), paused_(paused) {}
  void Type(uint16_t key) override {
    if (paused_) {
      paused_ = false;  // the PC swallows it
    } else {
      point_.keys.push_back(key);
    }
    target_.Type(key);
  }
  void Break() override {
    point_.ctrlBreak = true;
    target_.Break();
  }
  void Pause() override {
    paused_ = true;
    target_.Pause();
  }

 private:
  pc::KeyBuffer& target_;
  InputPoint& point_;
  bool& paused_;
};

// The part both devices pass straight on to the device that shows the PC.
class Passing : public pc::Device {
 public:
  explicit Passing(std::unique_ptr<pc::Device> shown) : shown_(std::move(shown)) {}
  void Present(const pc::DisplayState& display) override { shown_->Present(display); }
  void WaitBegins(pc::WaitKind kind, const pc::DisplayState& display) override {
    shown_->WaitBegins(kind, display);
  }
  void Tone(int hertz, int64_t now) override { shown_->Tone(hertz, now); }
  void JumpJudged(const pc::JumpOutcome& outcome) override { shown_->JumpJudged(outcome); }

 protected:
  std::unique_ptr<pc::Device> shown_;
};

// "round 1, hill 3, Anna"
std::string JumpName(const pc::JumpOutcome& jump) {
  std::string player = jump.player;
  for (char& c : player)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';  // the message stays one line
  return "round " + std::to_string(jump.round) + ", hill " + std::to_string(jump.hill + 1) + ", " +
         player;
}

bool Noted(const InputPoint& point) {
  return point.sleepEnd || point.ctrlBreak || !point.keys.empty();
}

class RecordingInput final : public Passing {
 public:
  RecordingInput(std::unique_ptr<pc::Device> shown, std::shared_ptr<RecordingFile> file)
      : Passing(std::move(shown)), file_(std::move(file)) {}

  bool RealTime() const override { return shown_->RealTime(); }

  void PollInput(int64_t now, pc::KeyBuffer& keys) override {
    Begin();
    NotedKeys noted(keys, point_, paused_);
    shown_->PollInput(now, noted);
    Close();
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    if (paused_) return WaitInPause(now, deadline, programWaitsForKey, keys);
    Begin();
    NotedKeys noted(keys, point_, paused_);
    int64_t reached = shown_->WaitInput(now, deadline, programWaitsForKey, noted);
    // On the wall clock a key wait wakes now and then only to look for a signal: such wakes
    // are no input, so the whole wait stays one point, however long the player takes.
    while (programWaitsForKey && deadline == pc::kNoDeadline && shown_->RealTime() &&
           !Noted(point_) && !paused_ && !pc::SignalPending())
      reached = shown_->WaitInput(pc::WallClockMicros(), deadline, true, noted);
    waiting_ = true;
    return reached;
  }

  // The wait's point is complete once the clock has settled where it ended.
  void SleepEnded(int64_t step, int64_t reached) override {
    if (!waiting_) return;
    waiting_ = false;
    if (reached != step) point_.sleepEnd = reached;
    Close();
  }

  void Finish(const pc::DisplayState& display) override {
    WriteHeld();
    shown_->Finish(display);
  }

  void JumpJudged(const pc::JumpOutcome& outcome) override {
    file_->Write(JumpLine(outcome));
    shown_->JumpJudged(outcome);
  }

 private:
  // The waits of a pause are no points of the session, so that a replay, which has no pause,
  // asks at the same points. A Ctrl-Break (or a signal) in the pause is kept at the last point
  // asked before it, where the replay types it: the program then ends where the session did.
  int64_t WaitInPause(int64_t now, int64_t deadline, bool programWaitsForKey, pc::KeyBuffer& keys) {
    InputPoint inPause;
    NotedKeys noted(keys, inPause, paused_);
    const int64_t reached = shown_->WaitInput(now, deadline, programWaitsForKey, noted);
    if (inPause.ctrlBreak || pc::SignalArrived()) {
      if (!held_) held_ = InputPoint{point_.time, point_.ordinal, std::nullopt, {}, false};
      held_->ctrlBreak = true;
    }
    if (held_ && (held_->ctrlBreak || !paused_)) WriteHeld();
    return reached;
  }

  void Begin() {
    WriteHeld();
    point_ = counter_.Next();
  }

  // A point closed during a pause is held until the pause ends: a Ctrl-Break may join it.
  void Close() {
    if (pc::SignalArrived()) point_.ctrlBreak = true;  // the clock types it as Ctrl-Break
    if (!Noted(point_)) return;
    if (paused_) {
      held_ = point_;
    } else {
      file_->Write(PointLine(point_));
    }
  }

  void WriteHeld() {
    if (held_) file_->Write(PointLine(*held_));
    held_.reset();
  }

  std::shared_ptr<RecordingFile> file_;
  PointCounter counter_;
  InputPoint point_;  // the last point asked
  std::optional<InputPoint> held_;
  bool waiting_ = false;
  bool paused_ = false;  // the shown device typed the Pause key, and no key since
};

// The viewer's keys while a replay plays, none of which reaches the PC: Pause or P holds the
// replay until the next key, which does nothing else; F goes faster (x2, x4, x8, then the recorded
// pace again); N goes on to the next jump; Esc three times within a second, Ctrl-C or a closed
// window stop the replay.
class ViewerKeys final : public pc::KeyBuffer {
 public:
  static constexpr int64_t kStopWithin = 1000000;
  void Type(uint16_t key) override {
    if (key == pc::keycode::kEsc) NoteEscape();
    if (held_) {
      held_ = false;
      return;
    }
    if (key == 'p' || key == 'P') held_ = true;
    if (key == 'f' || key == 'F') ++faster_;
    if (key == 'n' || key == 'N') ++skips_;
  }
  void Break() override { stop_ = true; }
  void Pause() override { held_ = true; }
  bool Stop() const { return stop_; }
  bool Held() const { return held_ && !stop_; }
  int TakeFaster() { return std::exchange(faster_, 0); }
  int TakeSkips() { return std::exchange(skips_, 0); }

 private:
  void NoteEscape() {
    std::rotate(escapes_.begin(), escapes_.begin() + 1, escapes_.end());
    escapes_.back() = pc::WallClockMicros();
    if (escapes_.front() >= 0 && escapes_.back() - escapes_.front() <= kStopWithin) stop_ = true;
  }

  std::array<int64_t, 3> escapes_{-1, -1, -1};
  bool stop_ = false;
  bool held_ = false;
  int faster_ = 0, skips_ = 0;
};

// When the recorded moments are due on the wall clock. The anchor moves whenever the pace
// changes or a hold ends, so that the replay goes on from where it stood.
class PaceClock {
 public:
  static constexpr int kFastest = 8;
  int64_t DueAt(int64_t emulated) const { return wall_ + (emulated - emulated_) / speed_; }
  // The emulated moment the wall clock has reached, but not past `limit`.
  int64_t Reached(int64_t wall, int64_t limit) const {
    return std::min(limit, emulated_ + (wall - wall_) * speed_);
  }
  void Anchor(int64_t emulated, int64_t wall) {
    emulated_ = emulated;
    wall_ = wall;
  }
  // x2, x4, x8, then x1 again.
  void Faster() { speed_ = speed_ >= kFastest ? 1 : speed_ * 2; }
  int Speed() const { return speed_; }

 private:
  int64_t emulated_ = 0, wall_ = 0;
  int speed_ = 1;
};

// A key or a break ends the hold of the final screen.
class AnyKey final : public pc::KeyBuffer {
 public:
  void Type(uint16_t) override { pressed = true; }
  void Break() override { pressed = true; }
  void Pause() override { pressed = true; }
  bool pressed = false;
};

class ReplayInput final : public Passing {
 public:
  ReplayInput(std::unique_ptr<pc::Device> shown, Recording recording,
              std::shared_ptr<ReplayReport> report, int firstShownJump)
      : Passing(std::move(shown)),
        points_(std::move(recording.points)),
        jumps_(std::move(recording.jumps)),
        jumpsChecked_(recording.formatVersion >= 2),
        whole_(recording.end.has_value()),
        report_(std::move(report)),
        viewer_(dynamic_cast<ReplayViewer*>(shown_.get())),
        showFrom_(std::max(firstShownJump, 1)) {
    ShowMark();
  }

  // The replay computes in virtual time; only its pace follows the wall clock.
  bool RealTime() const override { return false; }

  // Before the jump the viewer sees from, the session plays unseen and unheard.
  void Present(const pc::DisplayState& display) override {
    last_ = display;
    if (!Unseen()) shown_->Present(display);
  }
  void WaitBegins(pc::WaitKind kind, const pc::DisplayState& display) override {
    if (!Unseen()) shown_->WaitBegins(kind, display);
    if (std::exchange(judged_, false)) nextBeginsWithInput_ = true;
  }
  void Tone(int hertz, int64_t now) override {
    if (!Unseen()) shown_->Tone(hertz, now);
  }

  void PollInput(int64_t, pc::KeyBuffer& keys) override {
    if (Paced()) LookAtViewer();
    Deliver(counter_.Next(), keys);
  }

  int64_t WaitInput(int64_t now, int64_t deadline, bool programWaitsForKey,
                    pc::KeyBuffer& keys) override {
    const InputPoint here = counter_.Next();
    int64_t end = deadline;
    if (const InputPoint* recorded = Deliver(here, keys)) {
      // Input at a wait without a deadline ends it at once.
      end = recorded->sleepEnd.value_or(deadline == pc::kNoDeadline ? now : deadline);
    } else if (programWaitsForKey && next_ == points_.size()) {
      keys.Break();  // the recording is used up: the replay ends here
      end = now;
    } else if (programWaitsForKey && deadline == pc::kNoDeadline) {
      // A wait for a key without a deadline ends only with input, so the session had a point
      // here: it was elsewhere.
      Depart("the session went on at emulated time " + std::to_string(points_[next_].time) +
                 " where the replay waits for a key at " + std::to_string(now),
             keys);
      end = now;
    } else if (programWaitsForKey) {
      // Blocked on the keyboard, the PC only counts retraces until the next recorded point.
      end = std::max(deadline, pc::RetraceStart(pc::RetraceIndex(points_[next_].time)));
    }
    Pace(end, keys);
    return end;
  }

  // Each jump as the session's: the first that differs ends the replay at the next question.
  void JumpJudged(const pc::JumpOutcome& outcome) override {
    shown_->JumpJudged(outcome);
    judged_ = true;
    const size_t number = ++report_->jumpsJudged;
    if (!jumpsChecked_ || !report_->departure.empty()) return;
    const std::string jump = "jump " + std::to_string(number);
    if (number > jumps_.size()) {
      if (whole_) DepartAtNextQuestion(jump + " was not in the session");
      return;
    }
    if (std::string what = JumpDifference(jumps_[number - 1], outcome); !what.empty())
      DepartAtNextQuestion(jump + " (" + JumpName(jumps_[number - 1]) + ") differs: " + what);
  }

  void Finish(const pc::DisplayState& display) override {
    if (Unseen()) {
      showFrom_ = current_;  // the viewer asked past the last jump: the end is shown
      shown_->Present(display);
    }
    if (Paced() && !report_->stoppedByPlayer && !pc::SignalPending()) {
      // The final screen stays until a key is pressed.
      shown_->WaitBegins(pc::WaitKind::Key, display);
      AnyKey key;
      while (!key.pressed && !pc::SignalPending())
        shown_->WaitInput(pc::WallClockMicros(), pc::kNoDeadline, true, key);
    }
    shown_->Finish(display);
  }

 private:
  static constexpr int64_t kViewerLookMicros =
      20000;  // how often an unseen replay reads the viewer's keys

  bool Paced() const { return shown_->RealTime(); }
  bool Unseen() const { return current_ < showFrom_; }
  bool Ending() const { return viewerKeys_.Stop() || pc::SignalPending(); }

  // Types what was recorded at this point; the recorded point, or nullptr when none is due here.
  const InputPoint* Deliver(const InputPoint& here, pc::KeyBuffer& keys) {
    StopIfAsked(keys);
    if (next_ >= points_.size()) return nullptr;
    const InputPoint& due = points_[next_];
    if (here.time > due.time || (here.time == due.time && here.ordinal > due.ordinal)) {
      Depart("the recorded input at emulated time " + std::to_string(due.time) +
                 " was never asked for",
             keys);
      return nullptr;
    }
    if (here.time != due.time || here.ordinal != due.ordinal) return nullptr;
    ++next_;
    for (uint16_t key : due.keys) keys.Type(key);
    if (due.ctrlBreak) keys.Break();
    // A jump begins with the first input after the wait that follows the judging of the last.
    if (std::exchange(nextBeginsWithInput_, false)) BeginJump();
    return &due;
  }

  void BeginJump() {
    const bool wasUnseen = Unseen();
    ++current_;
    if (wasUnseen && !Unseen()) TakeOver();
    ShowMark();
  }

  // The shown device takes over from the unseen play at the recorded pace, from here.
  void TakeOver() {
    pace_.Anchor(pc::EmulatedMicros(), pc::WallClockMicros());
    if (last_) shown_->Present(*last_);
  }

  void Depart(const std::string& what, pc::KeyBuffer& keys) {
    if (report_->departure.empty()) report_->departure = what;
    next_ = points_.size();
    keys.Break();
  }
  void DepartAtNextQuestion(const std::string& what) {
    report_->departure = what;
    next_ = points_.size();
    breakDue_ = true;
  }

  void StopIfAsked(pc::KeyBuffer& keys) {
    if (breakDue_) keys.Break();
    if (!viewerKeys_.Stop() || report_->stoppedByPlayer) return;
    report_->stoppedByPlayer = true;
    keys.Break();
  }

  // Reads the viewer's keys, while unseen no more often than the window needs to stay alive.
  void LookAtViewer() {
    const int64_t now = pc::WallClockMicros();
    if (Unseen() && now - lastLook_ < kViewerLookMicros) return;
    lastLook_ = now;
    shown_->PollInput(now, viewerKeys_);
    Follow(pc::EmulatedMicros());
  }

  // What the viewer asked for since: a faster pace, the next jump, a hold (kept here until it
  // ends). `reached` is where the replay stands.
  void Follow(int64_t reached) {
    for (int faster = viewerKeys_.TakeFaster(); faster > 0; --faster) {
      pace_.Anchor(pace_.Reached(pc::WallClockMicros(), reached), pc::WallClockMicros());
      pace_.Faster();
    }
    if (const int skips = viewerKeys_.TakeSkips(); skips > 0) {
      if (!Unseen())
        shown_->Tone(0, pc::EmulatedMicros());  // no note sounds on through the unseen part
      showFrom_ = std::max(showFrom_, current_) + skips;
    }
    if (viewerKeys_.Held()) Hold(reached);
    ShowMark();
  }

  void Hold(int64_t reached) {
    const int64_t at = pace_.Reached(pc::WallClockMicros(), reached);
    ShowMark();
    while (viewerKeys_.Held() && !Ending())
      shown_->WaitInput(pc::WallClockMicros(), pc::WallClockMicros() + kLongestWaitMicros, false,
                        viewerKeys_);
    pace_.Anchor(at, pc::WallClockMicros());
  }

  void ShowMark() {
    if (viewer_ == nullptr) return;
    const int jumps = static_cast<int>(jumps_.size());
    const ReplayView view{jumps > 0 ? std::min(current_, jumps) : 0, jumps, pace_.Speed(),
                          viewerKeys_.Held()};
    if (shownView_ && *shownView_ == view) return;
    shownView_ = view;
    viewer_->ShowReplay(view);
  }

  // On a device that follows the wall clock, the replay waits until the recorded moment, at
  // the viewer's pace. A signal ends the wait at once: the sleeps are short enough for a device
  // whose sleep a signal does not cut.
  void Pace(int64_t until, pc::KeyBuffer& keys) {
    if (!Paced()) return;
    if (Unseen()) LookAtViewer();
    while (!Unseen() && !Ending()) {
      Follow(until);
      const int64_t now = pc::WallClockMicros(), due = pace_.DueAt(until);
      if (Unseen() || now >= due) break;
      shown_->WaitInput(now, std::min(due, now + kLongestWaitMicros), false, viewerKeys_);
    }
    if (pc::SignalPending()) keys.Break();
    StopIfAsked(keys);
  }

  std::vector<InputPoint> points_;
  size_t next_ = 0;
  std::vector<pc::JumpOutcome> jumps_;
  bool jumpsChecked_ = false;  // the recording keeps its jumps
  bool whole_ = false;         // and the session's end
  bool breakDue_ = false;
  std::shared_ptr<ReplayReport> report_;
  PointCounter counter_;
  ViewerKeys viewerKeys_;
  ReplayViewer* viewer_;  // the shown device, when it shows the replay's mark
  std::optional<ReplayView> shownView_;
  PaceClock pace_;
  int current_ = 1;                       // the jump under way, from 1
  int showFrom_ = 1;                      // the jump the viewer sees from (--jump N; N skips on)
  bool judged_ = false;                   // a jump was judged, and no wait has begun since
  bool nextBeginsWithInput_ = false;      // the next jump begins with the next recorded input
  std::optional<pc::DisplayState> last_;  // what the PC showed last, for the take-over
  int64_t lastLook_ = 0;
};

}  // namespace

std::unique_ptr<pc::Device> RecordingDevice(std::unique_ptr<pc::Device> shown,
                                            std::shared_ptr<RecordingFile> file) {
  return std::make_unique<RecordingInput>(std::move(shown), std::move(file));
}

std::unique_ptr<pc::Device> ReplayDevice(std::unique_ptr<pc::Device> shown, Recording recording,
                                         std::shared_ptr<ReplayReport> report, int firstShownJump) {
  return std::make_unique<ReplayInput>(std::move(shown), std::move(recording), std::move(report),
                                       firstShownJump);
}

std::string PointsText(int tenths) {
  const int magnitude = std::abs(tenths);
  return (tenths < 0 ? "-" : "") + (magnitude >= 10 ? std::to_string(magnitude / 10) : "") + "." +
         std::to_string(magnitude % 10);
}

std::string JumpDifference(const pc::JumpOutcome& recorded, const pc::JumpOutcome& replayed) {
  std::string text;
  auto differs = [&text](bool differ, const std::string& replayedText,
                         const std::string& recordedText) {
    if (differ)
      text += (text.empty() ? "" : "; ") + replayedText + " where the session had " + recordedText;
  };
  differs(replayed.round != recorded.round, "round " + std::to_string(replayed.round),
          "round " + std::to_string(recorded.round));
  differs(replayed.hill != recorded.hill, "hill " + std::to_string(replayed.hill + 1),
          "hill " + std::to_string(recorded.hill + 1));
  differs(replayed.player != recorded.player, "another player", "its own");
  differs(replayed.metres != recorded.metres, std::to_string(replayed.metres) + " m",
          std::to_string(recorded.metres) + " m");
  differs(replayed.points != recorded.points, PointsText(replayed.points) + " points",
          PointsText(recorded.points) + " points");
  differs(replayed.randomState != recorded.randomState, "another state of the random numbers",
          "its own");
  return text;
}

}  // namespace devices::recorder
