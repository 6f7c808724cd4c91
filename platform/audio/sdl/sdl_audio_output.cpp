#include <SDL.h>

#include <cstdio>

#include "platform/audio/audio_output.h"
#include "platform/sdl/sdl_library.h"

namespace platform::audio {
namespace {

// Frames kept queued on the device at most; the mixer's steps beyond it are dropped so
// that a stalled device never makes the sound lag further and further behind.
constexpr uint32_t kMaxQueuedMilliseconds = 200;

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput(const sdl::SdlLibrary& sdl, SDL_AudioDeviceID device, uint32_t sampleRate)
        : sdl_(sdl), device_(device), sampleRate_(sampleRate) {
        sdl_.PauseAudioDevice(device_, 0);
    }
    ~SdlAudioOutput() override {
        sdl_.CloseAudioDevice(device_);
        sdl_.QuitSubSystem(SDL_INIT_AUDIO);
    }
    [[nodiscard]] uint32_t GetSampleRate() const override { return sampleRate_; }
    void Write(const int16_t* frames, uint32_t frameCount) override {
        const uint32_t frameBytes = kChannels * sizeof(int16_t);
        const uint32_t limit = sampleRate_ * kMaxQueuedMilliseconds / 1000 * frameBytes;
        if (sdl_.GetQueuedAudioSize(device_) > limit) return;
        sdl_.QueueAudio(device_, frames, frameCount * frameBytes);
    }
    [[nodiscard]] const char* GetName() const override { return "SDL audio device"; }

private:
    const sdl::SdlLibrary& sdl_;
    SDL_AudioDeviceID device_;
    uint32_t sampleRate_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceOutput(uint32_t sampleRate) {
    const sdl::SdlLibrary* sdl = sdl::LoadSdl();
    if (sdl == nullptr) {
        std::fprintf(stderr, "sound: no audio device (no display system library); playing to the null output\n");
        return nullptr;
    }
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio device (%s); playing to the null output\n", sdl->GetError());
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(sampleRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioOutput::kChannels;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::fprintf(stderr, "sound: the audio device did not open (%s); playing to the null output\n", sdl->GetError());
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioOutput>(*sdl, device, sampleRate);
}

}  // namespace platform::audio
