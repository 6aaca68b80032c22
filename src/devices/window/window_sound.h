// The PC speaker in the window: a quiet square wave at the tone's frequency through SDL audio.
// No audio device is not an error: the game then plays silently.
#pragma once
#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>

namespace devices::window {

// Fills `count` samples of a square wave of `hertz` (0 = silence) at `sampleRate`, carrying
// the wave's phase (0..1) from one call to the next so that the tone never clicks.
void FillSquareWave(int16_t* samples, int count, int hertz, int sampleRate, double& phase);

inline constexpr int16_t kAmplitude = 2000;  // about a sixteenth of full scale

class Speaker {
 public:
  Speaker();  // opens the audio device if there is one
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void Tone(int hertz);
  // A muted speaker stays silent whatever the game plays; unmuted, it plays the tone on.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  std::atomic<int> hertz_{0};
  double phase_ = 0;
  bool muted_ = false;
};

}  // namespace devices::window
