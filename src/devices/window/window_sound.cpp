// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's square wave and the SDL audio device that plays it.
#include "devices/window/window_sound.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "devices/overlay.h"
#include "pc/clock.h"

namespace devices::window {

void FillSquareWave(int16_t* samples, int count, int hertz, int sampleRate, double& phase) {
  if (hertz <= 0 || sampleRate <= 0) {
    for (int i = 0; i < count; ++i) samples[i] = 0;
    return;
  }
  const double step = static_cast<double>(hertz) / sampleRate;
  for (int i = 0; i < count; ++i) {
    samples[i] = phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase += step;
    phase -= std::floor(phase);
  }
}

namespace {

// The sound libraries below SDL complain on standard error when there is no sound card; for
// the game that is no news, so their voices are muted while the device is opened.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

Speaker::Speaker() {
  available_ = Open(pc::WallClockMicros());
  Close();
}

Speaker::~Speaker() { Close(); }

bool Speaker::Open(int64_t now) {
  if (device_ != 0) return true;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sampleRate_ = got.freq;
  // The queue starts with the lead's silence: what sounds from now on is heard that much later.
  started_ = now - kLeadMicros;
  queuedSamples_ = 0;
  phase_ = 0;
  Queue(now);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Speaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

// Square wave (or silence) from the last sample queued up to wall-clock time `until`.
void Speaker::Queue(int64_t until) {
  const int64_t wanted = (until - started_) * sampleRate_ / 1000000;
  if (wanted <= queuedSamples_) return;
  std::vector<int16_t> samples(static_cast<size_t>(wanted - queuedSamples_));
  FillSquareWave(samples.data(), static_cast<int>(samples.size()), muted_ ? 0 : hertz_, sampleRate_,
                 phase_);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  queuedSamples_ = wanted;
}

void Speaker::Tone(int hertz) {
  const int64_t now = pc::WallClockMicros();
  Feed();  // what sounded until now, at the old frequency
  const bool heard = available_ && !muted_;
  if (hertz > 0 && heard && device_ == 0) Open(now);
  if (hertz > 0 && !heard && hertz_ == 0) unheardSince_ = now;
  if (hertz > 0 && heard) unheardSince_ = INT64_MIN;
  hertz_ = hertz;
  lastSound_ = now;
}

void Speaker::SetMuted(bool muted) {
  Feed();
  muted_ = muted;
  const int hertz = hertz_;
  hertz_ = 0;
  Tone(hertz);
}

void Speaker::Feed() {
  if (device_ == 0) return;
  const int64_t now = pc::WallClockMicros();
  Queue(now);
  if (hertz_ > 0 && !muted_) lastSound_ = now;
  // (What is still queued then is the lead's silence.)
  if (now - lastSound_ >= kCloseAfterMicros) Close();
}

int64_t Speaker::UntilFeed() const { return device_ == 0 ? INT64_MAX : kFeedGapMicros; }

bool Speaker::MarkShown() const {
  if (unheardSince_ == INT64_MIN) return false;
  return hertz_ > 0 || pc::WallClockMicros() - unheardSince_ < overlay::kShortestMarkMicros;
}

int64_t Speaker::UntilMarkEnds() const {
  if (!MarkShown() || hertz_ > 0) return INT64_MAX;
  return unheardSince_ + overlay::kShortestMarkMicros - pc::WallClockMicros();
}

}  // namespace devices::window
