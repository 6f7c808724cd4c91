#pragma once
#include <cstdint>

#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/framework_listener.h"

namespace rk::snd {

// The record the sound kit starts with, kept at the offsets the kit reads: values are u32
// unless they are frequencies (f32). Fields whose role this program does not know are kept
// as the application sets them.
struct SoundKitConfig {
    static constexpr uint32_t kRecordSize = 208;
    static constexpr uint32_t kBlockWords = 10;
    static constexpr uint32_t kServerFrequency = 4;
    static constexpr uint32_t kMixerFrequency = 112;
    static constexpr uint32_t kMixerChannels = 120;
    static constexpr uint32_t kSamplingRate = 124;
    static constexpr uint32_t kSecondFrequency = 152;
    static constexpr uint32_t kStreamingBlock = 184;
    static constexpr uint32_t kStreamingBlockSize = 24;

    uint8_t record[kRecordSize] = {};
    uint32_t block[kBlockWords] = {};
    // The block the record points to: its own after SetDefaults and Assign.
    const uint32_t* blockPointer = nullptr;

    void SetDefaults();
    // Copies the other record and its block, and points at the copy of the block.
    void Assign(const SoundKitConfig& other);

    [[nodiscard]] uint32_t GetU32(uint32_t offset) const;
    [[nodiscard]] float GetF32(uint32_t offset) const;
    void SetU32(uint32_t offset, uint32_t value);
    void SetF32(uint32_t offset, float value);
};

// Brings the sound kit into the engine: its heap, its runtime over an output, and its
// per-frame main work in the frame's first hook.
class SoundKitModule final : public fw::FrameworkModule, public fw::FrameworkFrameListener {
public:
    static const fw::ModuleTypeRecord kType;  // "CriAtom"

    enum class Output : uint8_t {
        kAutomatic,  // the machine's device unless the program runs headless; the null output otherwise
        kNull,
    };

    explicit SoundKitModule(qel::fnd::IAllocator* allocator);
    ~SoundKitModule() override;

    void Assign(const SoundKitConfig& config) { config_.Assign(config); }
    [[nodiscard]] const SoundKitConfig& GetConfig() const { return config_; }
    void SetOutput(Output output) { output_ = output; }
    // Tests advance the kit themselves.
    void SetServerThreaded(bool threaded) { threaded_ = threaded; }
    // The kit reads a cue sheet's waves when their cues first start, not when the sheet loads.
    void SetWavesReadOnFirstStart(bool late) { wavesReadOnFirstStart_ = late; }

    // Set-up and shutdown.
    void Initialize(fw::Application* application) override;
    void Finalize(fw::Application* application) override;
    [[nodiscard]] bool IsRunning() const { return running_; }
    [[nodiscard]] uint32_t GetStreamingId() const { return streamingId_; }

    void OnFrameBegin(fw::FrameworkContext* context) override;

private:
    SoundKitConfig config_;
    uint32_t streamingId_ = 0xFFFFFFFFu;
    Output output_ = Output::kAutomatic;
    bool threaded_ = true;
    bool wavesReadOnFirstStart_ = false;
    bool running_ = false;
    bool periodBegun_ = false;
    fw::FrameworkContext* listenedContext_ = nullptr;
};

}  // namespace rk::snd
