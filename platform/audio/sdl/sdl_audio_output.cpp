#include <SDL.h>

#include <cstdio>

#include "platform/audio/audio_output.h"

namespace platform::audio {
namespace {

// Frames kept queued on the device at most; the mixer's steps beyond it are dropped so
// that a stalled device never makes the sound lag further and further behind.
constexpr uint32_t kMaxQueuedMilliseconds = 200;

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, uint32_t sampleRate) : device_(device), sampleRate_(sampleRate) {
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    [[nodiscard]] uint32_t GetSampleRate() const override { return sampleRate_; }
    void Write(const int16_t* frames, uint32_t frameCount) override {
        const uint32_t frameBytes = kChannels * sizeof(int16_t);
        const uint32_t limit = sampleRate_ * kMaxQueuedMilliseconds / 1000 * frameBytes;
        if (SDL_GetQueuedAudioSize(device_) > limit) return;
        SDL_QueueAudio(device_, frames, frameCount * frameBytes);
    }
    [[nodiscard]] const char* GetName() const override { return "SDL audio device"; }

private:
    SDL_AudioDeviceID device_;
    uint32_t sampleRate_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(uint32_t sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio device (%s); playing to the null output\n", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(sampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioOutput::kChannels;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::fprintf(stderr, "sound: the audio device did not open (%s); playing to the null output\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioOutput>(device, sampleRate);
}

}  // namespace platform::audio
