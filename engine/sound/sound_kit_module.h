#pragma once
#include <cstdint>

#include "engine/framework/app/framework_module.h"

namespace rk::snd {

// The sound kit's audio runtime settings.
struct SoundKitConfig {
    uint32_t serverFrequency = 60;
    uint32_t outputSamplingRate = 48000;
    uint32_t maxVoices = 64;
    uint32_t maxVirtualVoices = 128;

    void SetDefaults() { *this = SoundKitConfig{}; }
};

// The framework module of the sound kit's audio runtime. It keeps its settings; the runtime
// itself arrives with the sound system.
class SoundKitModule final : public fw::FrameworkModule {
public:
    static const fw::ModuleTypeRecord kType;  // "CriAtom"

    explicit SoundKitModule(qel::fnd::IAllocator* allocator) : fw::FrameworkModule(allocator) {}
    void Assign(const SoundKitConfig& config) { config_ = config; }
    [[nodiscard]] const SoundKitConfig& GetConfig() const { return config_; }

private:
    SoundKitConfig config_;
};

}  // namespace rk::snd
