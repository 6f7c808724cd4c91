#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gfx/effect/effect_handle.h"
#include "engine/render/gfx/effect/effect_instance.h"

namespace rk::eff {

class ResEffect;

// What the effect system hands the runtime with each new effect.
struct EffectCreateInfo {
    const ResEffect* resource = nullptr;
};

// The runtime that would simulate and draw particles. This one only keeps its effects and
// their slots: an effect lives until its slot is reused for a later effect after it was
// stopped, or until the runtime shuts down.
class EffectRuntime {
public:
    EffectRuntime() = default;
    EffectRuntime(const EffectRuntime&) = delete;
    EffectRuntime& operator=(const EffectRuntime&) = delete;
    ~EffectRuntime();

    // Writes the new effect's handle, or the null handle when the runtime is shut down or
    // there is no effect data.
    void CreateInstance(EffectHandle* out, const void* effectData, const EffectCreateInfo& info, uint32_t reserved0,
                        uint32_t userValue, uint32_t reserved1);
    // Ends every effect; every handle of this runtime is dead afterwards.
    void Shutdown(uint32_t mode);

    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    // Effects not stopped yet.
    [[nodiscard]] uint32_t GetRunningCount() const;
    [[nodiscard]] uint32_t GetCreatedCount() const { return createdCount_; }
    [[nodiscard]] uint32_t GetLastUserValue() const { return lastUserValue_; }

private:
    struct Entry {
        EffectSlot slot;
        std::unique_ptr<EffectInstance> instance;
    };

    [[nodiscard]] Entry* TakeEntry();

    // Entries never move, so slot addresses stay valid for the runtime's life.
    std::vector<std::unique_ptr<Entry>> entries_;
    uint8_t enabled_ = 1;
    uint32_t createdCount_ = 0;
    uint32_t lastUserValue_ = 0;
};

}  // namespace rk::eff
