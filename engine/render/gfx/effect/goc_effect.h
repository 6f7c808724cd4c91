#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/framework/game/go_component.h"
#include "engine/render/gfx/effect/effect_handle.h"

namespace rk::game {
class GOComponentClass;
class TransformFrame;
}
namespace rk::gfx {
class GOCVisualModel;
}

namespace rk::eff {

class EffectManager;

// A position and a rotation.
struct EffectPlayTransform {
    qel::math::Vector4 position{0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
};

// How an effect is placed: by a frame, a visual model's node or the model itself, or a
// fixed transform (kinds below), with an optional local offset.
struct EffectAttachInfo {
    static constexpr uint8_t kKindFrame = 0;          // the frame's position and rotation (scale when asked)
    static constexpr uint8_t kKindNode = 1;           // the node's world position and rotation (scale when asked)
    static constexpr uint8_t kKindFrameAtNode = 2;    // the frame's rotation and scale at the node's position
    static constexpr uint8_t kKindNodePosition = 3;   // no rotation, at the node's position
    static constexpr uint8_t kKindModel = 4;          // the model's placement under its parent frame
    static constexpr uint8_t kKindModelNode = 5;      // the node in model space, placed by the model
    static constexpr uint8_t kKindFixed = 6;
    static constexpr uint8_t kKindFramePair = 7;      // frame B's rotation (scale when asked) at frame A
    static constexpr uint8_t kKindFramePosition = 8;  // no rotation, at the frame's position
    static constexpr uint8_t kFlagNoOffset = 0x1;
    static constexpr uint8_t kFlagApplyScale = 0x2;
    static constexpr uint16_t kNoNode = 0xFFFF;

    uint8_t kind = 0;
    uint8_t flags = kFlagNoOffset;
    uint16_t node = kNoNode;
    gfx::GOCVisualModel* model = nullptr;
    game::TransformFrame* frame = nullptr;
    game::TransformFrame* secondFrame = nullptr;
    qel::math::Matrix44 fixed = qel::math::IdentityMatrix();
    qel::math::Matrix44 offset = qel::math::IdentityMatrix();
};

struct EffectPlayDesc {
    uint8_t reserved = 0;
    // 0: placed once, moved by the next update and then left to itself.
    uint8_t follow = 0;
    uint8_t keepOnDetach = 0;
    const char* name = nullptr;
    float scaleFactor = 1.0f;
    uint32_t userValue = 0;
    float value = 0.0f;
    // Seconds; 0 for no limit.
    float timeLimit = 0.0f;
    uint32_t attachKind = 0;
    EffectPlayTransform offset;
    uint8_t hasOffset = 0;
    // The placement of the fixed kind.
    EffectPlayTransform transform;
    // What the other kinds place by: `first` is the frame (kinds 0, 2, 3, 7 (frame A), 8; the
    // owner's frame when null for 0, 2, 3) or the visual model (kinds 1, 4, 5); `second` is
    // the visual model (kinds 2, 3) or frame B (kind 7). A node is found by name, or by index
    // without one.
    void* first = nullptr;
    void* second = nullptr;
    const char* nodeName = nullptr;
    uint32_t nodeIndex = EffectAttachInfo::kNoNode;
    uint8_t applyScale = 0;
};

class GOCEffect;

// A play request as the listeners may change it: `stop` ends the filtering; with it,
// `cancel` plays nothing and `replaced` plays `replacement` instead.
struct EffectPlayFilter {
    const char* name = nullptr;
    uint8_t stop = 0;
    uint8_t cancel = 0;
    uint8_t replaced = 0;
    std::string replacement;
};

class GOCEffectListener {
public:
    virtual ~GOCEffectListener() = default;
    virtual void FilterPlay(GOCEffect* /*component*/, EffectPlayFilter* /*filter*/) {}
    virtual void OnPlayed(GOCEffect* /*component*/, const EffectHandle& /*handle*/, const EffectPlayDesc* /*desc*/) {}
};

// Plays particle effects for its game object: each is made through the effect manager at
// its placement; followed effects are moved every update until they end, run out of time
// or the component is detached, which stops them unless they were asked to stay.
class GOCEffect final : public rk::game::GOComponent {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    static constexpr uint16_t kComponentFlags = 0x2005;
    static constexpr uint32_t kUpdatePhase = 2;
    static constexpr uint32_t kDefaultDrawGroup = 15;
    static constexpr uint8_t kScaleModeKeep = 0;
    static constexpr uint8_t kScaleModeFromModel = 1;
    static constexpr uint8_t kScaleModeFollowModel = 2;
    static constexpr uint8_t kScaleModeFixed = 3;

    struct Description {
        uint32_t capacity = 0;
        uint8_t scaleMode = 1;
        float fixedScale = 1.0f;
        uint32_t value = 0;
        uint32_t drawGroup = kDefaultDrawGroup;
        uint32_t modelId = 0;
        uint8_t noUpdate = 0;
    };

    struct EffectRecord {
        static constexpr uint8_t kFlagRelease = 0x1;
        static constexpr uint8_t kFlagKeepOnDetach = 0x2;

        EffectHandle handle;
        uint8_t flags = 0;
        EffectAttachInfo attach;
        float timeLeft = 0.0f;
    };

    struct ReleasedEffect {
        EffectHandle handle;
        uint8_t flags = 0;
    };

    explicit GOCEffect(qel::fnd::IAllocator* allocator);
    ~GOCEffect() override;
    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }

    using GOComponent::Setup;
    // Call before the component is attached: the update phase is read then.
    void Setup(const Description& desc);
    // Makes and records the effect; `out` (when given) receives its handle. A node name the
    // visual model does not have does nothing, not even write `out`.
    void PlayEffect(const EffectPlayDesc& desc, EffectHandle* out);
    // The creation step of PlayEffect: the effect at `world`, scaled, tinted and made opaque
    // by the component's values.
    EffectHandle* Play(EffectHandle* out, const char* name, const qel::math::Matrix44& world, uint32_t value,
                       float scaleFactor, const EffectPlayDesc* desc);
    [[nodiscard]] static qel::math::Matrix44 ComputeAttachMatrix(const EffectAttachInfo& attach);

    void Update(uint32_t phase, const rk::game::StepTiming& timing) override;
    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;

    [[nodiscard]] EffectManager* GetManager() const { return manager_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] uint32_t GetDrawGroup() const { return drawGroup_; }
    [[nodiscard]] const std::vector<EffectRecord>& GetActiveEffects() const { return active_; }
    [[nodiscard]] const std::vector<ReleasedEffect>& GetReleasedEffects() const { return released_; }
    [[nodiscard]] gfx::GOCVisualModel* GetModel() const { return model_; }
    void SetColor(const std::array<uint8_t, 4>& color) { color_ = color; }
    // Listeners are not owned.
    void AddListener(GOCEffectListener* listener);
    void RemoveListener(GOCEffectListener* listener);

private:
    [[nodiscard]] bool BuildAttachInfo(const EffectPlayDesc& desc, EffectAttachInfo* attach) const;
    [[nodiscard]] static gfx::GOCVisualModel* PlayModel(const EffectPlayDesc* desc);
    void TakeModelScale();
    void FindModel();
    void DropDeadEffects();
    void ReleaseFinishedEffects(float deltaTime);

    EffectManager* manager_ = nullptr;
    float scale_ = 1.0f;
    uint8_t scaleMode_ = 1;
    std::array<uint8_t, 4> color_{255, 255, 255, 255};
    uint32_t value_ = 0;
    uint32_t drawGroup_ = kDefaultDrawGroup;
    std::vector<EffectRecord> active_;
    std::vector<ReleasedEffect> released_;
    std::vector<GOCEffectListener*> listeners_;
    game::TransformFrame* ownerFrame_ = nullptr;
    gfx::GOCVisualModel* model_ = nullptr;
    uint32_t modelId_ = 0;
};

}  // namespace rk::eff
