#pragma once
#include <cstddef>
#include <cstdint>

#include "src/system/param_edit.h"

namespace Gumo::Field {

// The frames a field waits in the show of a chain step (before its sound, its projectile and
// its effect), before the next piece comes under control, and before its fourth timed event,
// and the share of a garbage drop's strength its fall shakes with. The tunables of a match
// override the defaults: they are read again whenever the list changes or an edit of it is
// noted.
class FieldWaits {
public:
    [[nodiscard]] uint32_t GetSound() const { return sound_; }
    [[nodiscard]] uint32_t GetProjectile() const { return projectile_; }
    [[nodiscard]] uint32_t GetEffect() const { return effect_; }
    [[nodiscard]] uint32_t GetControl() const { return control_; }
    [[nodiscard]] uint32_t GetFourth() const { return fourth_; }
    void SetFourth(uint32_t frames) { fourth_ = frames; }
    [[nodiscard]] float GetOjamaFallPower() const { return ojamaFallPower_; }

    // Takes the values the list holds, if it may have changed since the last call; without a
    // list the values stay as they are.
    void Refresh(ParamEdit::ParameterEditor* list);

private:
    static constexpr size_t kTunableCount = 5;

    uint32_t sound_ = 22;
    uint32_t projectile_ = 30;
    uint32_t effect_ = 24;
    uint32_t control_ = 1;
    uint32_t fourth_ = 30;
    float ojamaFallPower_ = 1.0f;
    ParamEdit::TunableEntries<kTunableCount> tunables_;
};

}  // namespace Gumo::Field
