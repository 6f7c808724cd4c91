#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/gfx/effect/effect_work_queue.h"
#include "engine/render/gfx/effect/particle_emitter.h"

namespace rk::eff {

// What an effect keeps besides its particles: four values the effect system copies in at
// creation and the orientation its unscaled transform writes.
struct EffectParameterBlock {
    std::array<uint32_t, 4> values{};
    qel::math::Matrix44 orientation = qel::math::IdentityMatrix();
};

// One running effect: an emitter per record of its effect image, placed, scaled, tinted
// and timed by what the engine gives it. The game's thread sets its values while the frame
// jobs simulate and prepare it, so both sides go through the effect's lock.
class EffectInstance final : public EffectWorkItem {
public:
    static constexpr int32_t kNotStarted = -1;
    static constexpr int32_t kRunning = -1;
    // Start index 0: every effect plays from its beginning.
    static constexpr uint32_t kDefaultStartMask = 0x1;
    // Stop(kStopNow) removes the particles at once; any other mode ends emission and lets
    // the particles play out.
    static constexpr uint32_t kStopNow = 0;

    // An effect without emitters: it keeps what it is given and shows nothing.
    explicit EffectInstance(std::string name);
    // An effect of the relocated image's emitter records; `seed` varies its randomness.
    EffectInstance(std::string name, const uint8_t* image, uint32_t seed);

    void OnCreated();
    void Stop(uint32_t mode);
    void SetTransform(const qel::math::Matrix44& world);
    void SetColor(const uint8_t* color);
    void SetAlpha(uint8_t alpha);
    void SetScale(const qel::math::Vector4* scale);
    [[nodiscard]] const qel::math::Vector4* GetScale() const { return &scale_; }
    void SetFloatParameter(float value);
    [[nodiscard]] EffectParameterBlock* GetParameterBlock() { return &parameters_; }
    [[nodiscard]] const char* GetName() const { return name_.c_str(); }
    void SetDrawGroup(uint32_t group);
    [[nodiscard]] uint32_t GetStartMask() const { return kDefaultStartMask; }
    void SetLayer(uint32_t layer);
    void Start(uint32_t index);
    void SetPlaySpeed(float speed);

    // Frame work (EffectWorkItem): Process simulates the step's time, Update notes whether
    // the effect has ended, PrepareRender collects its sprites.
    void Process(float deltaTime) override;
    void Update(float deltaTime) override;
    void PrepareRender(const EffectRenderContext& context) override;

    // Set by the runtime before the process jobs run: this step's time scale of the layer.
    void SetStepTimeScale(float scale);
    // Started, and stopped or out of emission with every particle gone (a stopped effect
    // without emitters is finished at once).
    [[nodiscard]] bool IsFinished() const;
    // The sprites the last PrepareRender collected.
    [[nodiscard]] const std::vector<ParticleSprite>& GetSprites() const { return sprites_; }
    [[nodiscard]] uint32_t GetParticleCount() const;
    [[nodiscard]] uint8_t GetDrawMode() const { return drawMode_; }
    [[nodiscard]] uint32_t GetOpaqueWord() const { return opaqueWord_; }

    [[nodiscard]] bool WasCreated() const { return created_; }
    [[nodiscard]] bool IsStopped() const { return stopMode_ != kRunning; }
    [[nodiscard]] int32_t GetStopMode() const { return stopMode_; }
    [[nodiscard]] int32_t GetStartIndex() const { return startIndex_; }
    [[nodiscard]] uint32_t GetStartCount() const { return startCount_; }
    [[nodiscard]] const qel::math::Matrix44& GetTransform() const { return transform_; }
    [[nodiscard]] const std::array<uint8_t, 4>& GetColor() const { return color_; }
    [[nodiscard]] uint8_t GetAlpha() const { return alpha_; }
    [[nodiscard]] uint32_t GetDrawGroup() const { return drawGroup_; }
    [[nodiscard]] uint32_t GetLayer() const { return layer_; }
    [[nodiscard]] float GetPlaySpeed() const { return playSpeed_; }
    [[nodiscard]] float GetFloatParameter() const { return floatParameter_; }

private:
    [[nodiscard]] bool IsFinishedLocked() const;

    mutable std::mutex lock_;
    std::string name_;
    std::vector<ParticleEmitter> emitters_;
    std::vector<ParticleSprite> sprites_;
    uint8_t drawMode_ = 0;
    uint32_t opaqueWord_ = 0;
    bool created_ = false;
    int32_t stopMode_ = kRunning;
    int32_t startIndex_ = kNotStarted;
    uint32_t startCount_ = 0;
    qel::math::Matrix44 transform_ = qel::math::IdentityMatrix();
    std::array<uint8_t, 4> color_{255, 255, 255, 255};
    uint8_t alpha_ = 255;
    qel::math::Vector4 scale_{1.0f, 1.0f, 1.0f, 0.0f};
    float floatParameter_ = 0.0f;
    float playSpeed_ = 1.0f;
    float stepTimeScale_ = 1.0f;
    uint32_t drawGroup_ = 0;
    uint32_t layer_ = 0;
    EffectParameterBlock parameters_;
};

}  // namespace rk::eff
