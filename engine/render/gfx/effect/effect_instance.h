#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math/matrix.h"

namespace rk::eff {

// What an effect keeps besides its particles: four values the effect system copies in at
// creation and the orientation its unscaled transform writes.
struct EffectParameterBlock {
    std::array<uint32_t, 4> values{};
    qel::math::Matrix44 orientation = qel::math::IdentityMatrix();
};

// One running effect. No particles are simulated or drawn: the effect keeps what the engine
// gives it (placement, colour, opacity, scale, draw group, layer, how it was started and
// stopped) so that callers can be checked.
class EffectInstance {
public:
    static constexpr int32_t kNotStarted = -1;
    static constexpr int32_t kRunning = -1;
    // Start index 0: every effect plays from its beginning.
    static constexpr uint32_t kDefaultStartMask = 0x1;

    explicit EffectInstance(std::string name) : name_(std::move(name)) {}

    void OnCreated() { created_ = true; }
    void Stop(uint32_t mode) { stopMode_ = static_cast<int32_t>(mode); }
    void SetTransform(const qel::math::Matrix44& world) { transform_ = world; }
    void SetColor(const uint8_t* color) { color_ = {color[0], color[1], color[2], color[3]}; }
    void SetAlpha(uint8_t alpha) { alpha_ = alpha; }
    void SetScale(const qel::math::Vector4* scale) { scale_ = *scale; }
    [[nodiscard]] const qel::math::Vector4* GetScale() const { return &scale_; }
    void SetFloatParameter(float value) { floatParameter_ = value; }
    [[nodiscard]] EffectParameterBlock* GetParameterBlock() { return &parameters_; }
    [[nodiscard]] const char* GetName() const { return name_.c_str(); }
    void SetDrawGroup(uint32_t group) { drawGroup_ = group; }
    [[nodiscard]] uint32_t GetStartMask() const { return kDefaultStartMask; }
    void SetLayer(uint32_t layer) { layer_ = layer; }
    void Start(uint32_t index) {
        startIndex_ = static_cast<int32_t>(index);
        ++startCount_;
    }
    void SetPlaySpeed(float speed) { playSpeed_ = speed; }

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
    std::string name_;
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
    uint32_t drawGroup_ = 0;
    uint32_t layer_ = 0;
    EffectParameterBlock parameters_;
};

}  // namespace rk::eff
