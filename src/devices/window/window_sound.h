// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker in the window: a quiet square wave at the tone's frequency through SDL audio,
// queued for each tone's own length. No audio device is not an error: the game then plays
// silently, and the tones are shown.
#pragma once
#include <SDL2/SDL_audio.h>

#include <cstdint>

namespace devices::window {

// Fills `count` samples of a square wave of `hertz` (0 = silence) at `sampleRate`, carrying
// the wave's phase (0..1) from one call to the next so that the tone never clicks.
void FillSquareWave(int16_t* samples, int count, int hertz, int sampleRate, double& phase);

inline constexpr int16_t kAmplitude = 2000;  // about a sixteenth of full scale

// The speaker follows the wall clock: each tone is queued sample by sample for the time it
// sounded, so that a 15 ms beep sounds 15 ms, a little after the game played it (kLead). The
// audio device is opened by a tone and closed after a second of silence: while the game is
// silent no audio thread wakes.
class Speaker {
 public:
  // Microseconds of sound queued ahead of the wall clock, and how long the speaker may go
  // unfed before the queue runs dry.
  static constexpr int64_t kLeadMicros = 40000;
  static constexpr int64_t kFeedGapMicros = 10000;
  static constexpr int64_t kCloseAfterMicros = 1000000;

  Speaker();  // looks for an audio device, and closes it again
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void Tone(int hertz);
  // A muted speaker stays silent whatever the game plays; unmuted, it plays the tone on.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  // False when there is no audio device: the game is silent.
  bool Available() const { return available_; }
  // Queues what sounded up to now; closes the device after a second of silence.
  void Feed();
  // Microseconds until the speaker wants feeding; INT64_MAX while its device is closed.
  int64_t UntilFeed() const;
  // A tone sounds that nobody hears (the sound off, no audio device): its mark is shown for
  // the tone's length, and overlay::kShortestMarkMicros at least.
  bool MarkShown() const;
  // Microseconds until the mark goes; INT64_MAX when it lasts as long as the tone.
  int64_t UntilMarkEnds() const;

 private:
  // Opens the device, its queue holding the lead's silence up to wall-clock time `now`.
  bool Open(int64_t now);
  void Close();
  void Queue(int64_t until);

  SDL_AudioDeviceID device_ = 0;
  bool available_ = false;
  int sampleRate_ = 0;
  int hertz_ = 0;
  double phase_ = 0;
  bool muted_ = false;
  int64_t started_ = 0;  // wall clock of the queue's first sample, less the lead
  int64_t queuedSamples_ = 0;
  int64_t lastSound_ = 0;             // when the speaker last fell silent or sounded
  int64_t unheardSince_ = INT64_MIN;  // when an unheard tone began
};

}  // namespace devices::window
