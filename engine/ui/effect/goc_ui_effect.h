#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/framework/game/go_component.h"
#include "engine/render/gfx/effect/effect_handle.h"
#include "engine/ui/sprite/orvanite_handle.h"

namespace Orvanite {
class Cast;
}

namespace rk::eff {
class GOCEffect;
}

namespace rk::game {
class GOComponentClass;
}

namespace rk::ui {

class GOCSprite;

// Told when an effect of a layout's cast starts and when it stops.
class UIEffectListener {
public:
    virtual ~UIEffectListener() = default;
    virtual void OnEffectStarted(const char* effectName) = 0;
    virtual void OnEffectStopped(const char* effectName) = 0;
};

// One cast whose user data names an effect, and the effect playing for it.
struct UIEffectBinding {
    std::string effectName;
    OrvaniteCastHandle cast;
    qel::math::Vector4 position{0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    qel::math::Vector4 scale{1.0f, 1.0f, 1.0f, 0.0f};
    rk::eff::EffectHandle effect;
    uint8_t started = 0;
    // Non-zero: the effect fades with the cast's alpha.
    uint8_t syncAlpha = 0;
};

// Plays the particle effects a layout asks for: every cast of the object's sprite whose user
// data has "EFF_NAME" gets that effect while the cast shows (the cast, the casts above it,
// its layer, the scene and any reference cast showing the layer), placed at the cast's world
// position, rotation and scale and, with "EFF_SYNC_ALPHA", faded with its alpha. A cast that
// hides stops its effect; showing it again plays a new one. The effects are made through the
// object's GOCEffect and drawn in the effect pass just above the sprite.
class GOCUIEffect final : public rk::game::GOComponent {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    static constexpr uint16_t kComponentFlags = 0x2005;
    static constexpr uint32_t kUpdatePhase = 1;
    static constexpr int32_t kNoDrawGroup = -1;

    struct Description {
        // Passed to every effect stopped when the component is removed.
        uint8_t stopMode = 0;
    };

    // An effect and the cast it plays for (null when the cast is gone).
    struct EffectCast {
        rk::eff::EffectHandle effect;
        Orvanite::Cast* cast = nullptr;
    };

    explicit GOCUIEffect(qel::fnd::IAllocator* allocator);
    ~GOCUIEffect() override;
    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }

    // The first byte of the record is the stop mode.
    void Setup(const void* setupRecord) override;
    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;
    void Update(uint32_t phase, const rk::game::StepTiming& timing) override;

    // Listeners are not owned; the owner removes them before they go.
    void AddListener(UIEffectListener* listener);
    void RemoveListener(UIEffectListener* listener);
    // Appends one entry per binding, in binding order.
    void CollectEffectHandles(std::vector<EffectCast>& out) const;

    // The frame work runs only with an effect component, a sprite and at least one binding.
    [[nodiscard]] bool IsUpdating() const { return updating_; }
    [[nodiscard]] int32_t GetDrawGroup() const { return drawGroup_; }
    [[nodiscard]] uint8_t GetStopMode() const { return stopMode_; }
    [[nodiscard]] const std::vector<UIEffectBinding>& GetBindings() const { return bindings_; }
    [[nodiscard]] rk::eff::GOCEffect* GetEffectComponent() const { return effectComponent_; }
    [[nodiscard]] GOCSprite* GetSprite() const { return sprite_; }

private:
    void BuildBindings();
    void StopAll(uint32_t mode);
    void RefreshUpdating();
    void FindDrawGroup();
    void RefreshTransform(UIEffectBinding& binding) const;
    void FollowCast(UIEffectBinding& binding) const;
    void PlaceDrawingInCastScene(const Orvanite::Cast& cast) const;
    void StartEffect(UIEffectBinding& binding);
    void StopEffect(UIEffectBinding& binding, uint32_t mode);

    uint8_t stopMode_ = 0;
    rk::eff::GOCEffect* effectComponent_ = nullptr;
    GOCSprite* sprite_ = nullptr;
    int32_t drawGroup_ = kNoDrawGroup;
    std::vector<UIEffectBinding> bindings_;
    std::vector<UIEffectListener*> listeners_;
    bool updating_ = false;
};

// Whether the cast shows: neither it nor a cast above it is hidden, its own display value is
// on, its layer and scene are shown, and so is every reference cast (with its own casts
// above, layer and scene) through which its layer is shown.
[[nodiscard]] bool IsEffectCastVisible(const Orvanite::Cast& cast);
// The rotation Rz * Ry * Rx of three angles in radians (the one about x is applied first).
[[nodiscard]] qel::math::Quaternion EffectRotationFromAngles(float x, float y, float z);

}  // namespace rk::ui
