#pragma once
#include <cstdint>
#include <memory>

namespace platform::audio {

// Where the kit's mixer sends its sound: interleaved signed 16-bit stereo frames at the
// output's rate.
class AudioOutput {
public:
    static constexpr uint32_t kChannels = 2;

    virtual ~AudioOutput() = default;
    [[nodiscard]] virtual uint32_t GetSampleRate() const = 0;
    virtual void Write(const int16_t* frames, uint32_t frameCount) = 0;
    // False for an output that only counts the frames it is given: the kit then writes it
    // silence instead of mixing.
    [[nodiscard]] virtual bool ReadsSamples() const { return true; }
    // A name for the log: "null" or the device's.
    [[nodiscard]] virtual const char* GetName() const = 0;
};

// An output that plays nothing: it only counts the frames it was given, so the kit's time
// advances as it would on a device.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(uint32_t sampleRate) : sampleRate_(sampleRate) {}
    [[nodiscard]] uint32_t GetSampleRate() const override { return sampleRate_; }
    void Write(const int16_t* /*frames*/, uint32_t frameCount) override { framesWritten_ += frameCount; }
    [[nodiscard]] bool ReadsSamples() const override { return false; }
    [[nodiscard]] const char* GetName() const override { return "null"; }
    [[nodiscard]] uint64_t GetFramesWritten() const { return framesWritten_; }

private:
    uint32_t sampleRate_;
    uint64_t framesWritten_ = 0;
};

// The machine's default audio device through SDL2, or null when there is none to open.
// Headless runs and tests never call this.
[[nodiscard]] std::unique_ptr<AudioOutput> OpenDeviceOutput(uint32_t sampleRate);

}  // namespace platform::audio
