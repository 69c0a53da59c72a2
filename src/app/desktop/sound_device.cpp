/*
 * Plays voices through an SDL audio device, with three threads sharing one voice table. The game
 * thread starts, changes and stops voices, SDL's audio thread mixes them, and a maker thread
 * produces samples for voices that must wait for them. One mutex guards the table and a second
 * guards the maker's queue; the two are never held together, so they cannot deadlock. If SDL gives
 * no device, the error text is kept and Play returns kNoVoice before it reaches the table.
 */
#include "app/desktop/sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/log.h"

namespace engine::desktop {

struct SoundDevice::Impl {
  explicit Impl(std::size_t voices) : table(voices) {}

  // Runs on SDL's audio thread. Holds the lock only for one mix; allocates nothing.
  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    // SDL counts bytes, the mixer counts floats: 1024 stereo frames arrive as 8192 bytes and
    // become 2048 floats, left and right interleaved.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(bytes) / sizeof(float));
    std::lock_guard lock(self->mutex);
    self->table.Mix(out, self->sampleRate);
  }

  // Drops the clips of ended voices here on the game thread, outside the lock.
  void ReleaseEnded() {
    // Both vectors are declared before the lock, so they are destroyed after it is released.
    // Freeing large sample buffers then never keeps the audio thread waiting.
    std::vector<SharedClip> ended;
    std::vector<SharedPcm> samples;
    {
      std::lock_guard lock(mutex);
      table.TakeEndedClips(ended, samples);
    }
  }

  // Makes the samples of voices that wait for them, one clip after another, off the game
  // thread: a music loop takes a good part of a second to synthesise, and the game must not
  // stop for it.
  void Make(SharedClip clip, VoiceId voice) {
    {
      std::lock_guard lock(makerMutex);
      toMake.emplace_back(std::move(clip), voice);
      // The thread starts with the first clip that has to wait. It blocks on makerMutex until this
      // scope ends and then finds the queue filled, so a notify that comes before its wait is not
      // lost.
      if (!maker.joinable()) maker = std::thread([this] { MakeWaiting(); });
    }
    makerWake.notify_one();
  }

  void MakeWaiting() {
    std::unique_lock makerLock(makerMutex);
    while (true) {
      makerWake.wait(makerLock, [this] { return stopping || !toMake.empty(); });
      // Stopping is tested before the queue, so clips still queued at shutdown are dropped, not
      // made.
      if (stopping) return;
      auto [clip, voice] = std::move(toMake.front());
      toMake.pop_front();
      // Neither mutex is held during Acquire, the slow step, so Play can queue more clips and the
      // callback can go on mixing.
      makerLock.unlock();
      const SharedPcm samples = clip->Acquire();
      {
        std::lock_guard lock(mutex);
        table.Attach(voice, samples);
      }
      makerLock.lock();
    }
  }

  // Waits for a clip that is being made to finish. The join is required: destroying a std::thread
  // that is still joinable ends the program.
  void StopMaking() {
    {
      std::lock_guard lock(makerMutex);
      stopping = true;
    }
    makerWake.notify_one();
    if (maker.joinable()) maker.join();
  }

  // Guards table, which the game, audio and maker threads all use.
  mutable std::mutex mutex;
  VoiceTable table;
  // Guards toMake and stopping; makerWake is signalled after either changes.
  std::mutex makerMutex;
  std::condition_variable makerWake;
  std::deque<std::pair<SharedClip, VoiceId>> toMake;
  std::thread maker;
  bool stopping = false;
  SDL_AudioDeviceID device = 0;
  int sampleRate = 0;
  bool subsystemStarted = false;
  std::string error;
};

SoundDevice::SoundDevice(const SoundDeviceOptions& options)
    : impl_(std::make_unique<Impl>(options.voices)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    impl_->error = SDL_GetError();
    Log::Info("sound: no audio (" + impl_->error + "); playing silently");
    return;
  }
  impl_->subsystemStarted = true;
  SDL_AudioSpec wanted{};
  wanted.freq = options.sampleRate > 0 ? options.sampleRate : 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  // Keeps the request within 64 to 8192 frames, which also fits SDL's 16-bit field: 16 becomes 64.
  wanted.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
  wanted.callback = &Impl::Callback;
  wanted.userdata = impl_.get();
  SDL_AudioSpec obtained{};
  // Only the frequency may differ from the request. SDL converts format and channel count itself,
  // so the callback can rely on stereo floats.
  impl_->device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (impl_->device == 0) {
    impl_->error = SDL_GetError();
    Log::Info("sound: no audio device (" + impl_->error + "); playing silently");
    return;
  }
  impl_->sampleRate = obtained.freq;
  // SDL opens devices paused, so the callback first runs after this call, when sampleRate is
  // already set.
  SDL_PauseAudioDevice(impl_->device, 0);
}

// The maker goes first because it uses the table, then the device, which ends the callbacks. Only
// then is Impl, which both threads point to, destroyed.
SoundDevice::~SoundDevice() {
  impl_->StopMaking();
  if (impl_->device != 0) SDL_CloseAudioDevice(impl_->device);
  if (impl_->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDevice::HasDevice() const {
  return impl_->device != 0;
}
int SoundDevice::SampleRate() const {
  return impl_->sampleRate;
}
const std::string& SoundDevice::DeviceError() const {
  return impl_->error;
}

VoiceId SoundDevice::Play(SharedClip clip, float volume, bool loop) {
  if (impl_->device == 0) return kNoVoice;
  impl_->ReleaseEnded();
  VoiceId voice = kNoVoice;
  bool waiting = false;
  {
    std::lock_guard lock(impl_->mutex);
    voice = impl_->table.Play(clip, volume, loop);
    waiting = impl_->table.Waiting(voice);
  }
  // Called after the table's lock is released, because Make takes the other mutex.
  if (waiting) impl_->Make(std::move(clip), voice);
  return voice;
}

void SoundDevice::Stop(VoiceId voice) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->table.Stop(voice);
  }
  impl_->ReleaseEnded();
}

void SoundDevice::StopAll() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->table.StopAll();
  }
  impl_->ReleaseEnded();
}

void SoundDevice::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(impl_->mutex);
  impl_->table.SetVolume(voice, volume);
}

bool SoundDevice::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->table.IsPlaying(voice);
}

void SoundDevice::SetMasterVolume(float volume) {
  std::lock_guard lock(impl_->mutex);
  impl_->table.SetMasterVolume(volume);
}

float SoundDevice::MasterVolume() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->table.MasterVolume();
}

void SoundDevice::SetPaused(bool paused) {
  // Stops only the callbacks; the maker thread goes on preparing samples during a pause.
  if (impl_->device != 0) SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

}  // namespace engine::desktop
