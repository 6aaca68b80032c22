// The speaker's square wave and the SDL audio device that plays it.
#include "devices/window/window_sound.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>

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
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;  // about 12 ms: a 15 ms beep is heard as one
  wanted.callback = &Speaker::Callback;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sampleRate_ = got.freq;
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::Tone(int hertz) {
  hertz_ = hertz;
  if (device_ == 0) return;
  // A paused device costs nothing while the speaker is silent.
  SDL_PauseAudioDevice(device_, hertz > 0 && !muted_ ? 0 : 1);
}

void Speaker::SetMuted(bool muted) {
  muted_ = muted;
  Tone(hertz_);
}

void Speaker::Callback(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<Speaker*>(self);
  FillSquareWave(reinterpret_cast<int16_t*>(stream), bytes / 2, speaker->hertz_,
                 speaker->sampleRate_, speaker->phase_);
}

}  // namespace devices::window
