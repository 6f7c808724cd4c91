#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/render/resource/animation_playback.h"

namespace rk::gfnd {
class ResVertexAnimationTexture;
}

namespace rk::gfx {

class GOCVisualModel;

// Plays a vertex animation texture on one visual model: its clock steps in the model's
// background update, and whenever the clock changed the model's first material gets the
// switch "is_vat_enabled" and the vector "u_vat_param" (progress, first and last frame of
// the texture's range, speed over the length).
class VertexAnimationController final : public fnd::ReferencedObject {
public:
    static constexpr const char* kEnabledParameter = "is_vat_enabled";
    static constexpr const char* kParameter = "u_vat_param";

    // Holds the resource (null: the range is (0, 1)). The visual model is not held: it holds
    // the controller.
    VertexAnimationController(qel::fnd::IAllocator* allocator, GOCVisualModel* visual,
                              gfnd::ResVertexAnimationTexture* resource);
    ~VertexAnimationController() override;
    VertexAnimationController(const VertexAnimationController&) = delete;
    VertexAnimationController& operator=(const VertexAnimationController&) = delete;

    // Steps the clock; writes the parameters only when it changed.
    void Update(float dt);
    // Writes both parameters (both are always tried); true only when both were written.
    bool ApplyParameters(bool enabled, float progress, float normalisedSpeed);

    [[nodiscard]] float GetCurrentFrame() const { return state_.GetCurrentFrame(); }
    [[nodiscard]] float GetEndFrame() const { return state_.GetEndFrame(); }
    [[nodiscard]] float GetSpeed() const { return state_.GetSpeed(); }
    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    // The clock: its end, rate, speed and mode are the maker's to set.
    [[nodiscard]] vadrel::AnimationPlayback& GetState() { return state_; }
    // "u_vat_param" as last written.
    [[nodiscard]] const float* GetParameter() const { return parameter_; }

private:
    uint8_t enabled_ = 0;
    gfnd::ResVertexAnimationTexture* resource_;  // counted
    GOCVisualModel* visual_;
    vadrel::AnimationPlayback state_;
    float parameter_[4] = {};
};

}  // namespace rk::gfx
