#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {
class GOComponent;
}

namespace rk::anim {

class PoseJobDispatcher;

// Answers whether something at a world transform is seen, so that gated components may skip
// their update.
class AnimationVisibilityHook {
public:
    virtual ~AnimationVisibilityHook() = default;
    virtual bool IsVisible(const Transform& world) = 0;
};

// A second opinion for gated components of sub-mode 1 that the hook found visible.
class AnimationUpdateFilter {
public:
    virtual ~AnimationUpdateFilter() = default;
    virtual bool ShouldUpdate(game::GOComponent* component, AnimationVisibilityHook* hook) = 0;
};

// The game service through which one world's animation components find each other: per
// game-object layer the animation and IK components, the components whose updates are
// gated, the hooks that gate them, and the two pose-job dispatchers.
class AnimationManager final : public game::GameService, public game::GameStepListener {
public:
    static constexpr int32_t kLayerCount = 32;
    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GameServiceClass* GetStaticClass();

    explicit AnimationManager(qel::fnd::IAllocator* allocator);
    ~AnimationManager() override;

    [[nodiscard]] const void* GetClass() const override;
    // Makes new dispatchers (replacing any) and listens to the game step.
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;

    // Animation components are held by one reference while registered; IK and gated
    // components are not. A layer outside 0 to 31 is ignored.
    void AddAnimation(game::GOComponent* component, int32_t layer);
    void RemoveAnimation(game::GOComponent* component, int32_t layer);
    void AddIk(game::GOComponent* component, int32_t layer);
    void RemoveIk(game::GOComponent* component, int32_t layer);
    void AddGated(game::GOComponent* component);
    void RemoveGated(game::GOComponent* component);
    // Without a hook every gated component updates; sub-mode 0 never asks the filter.
    [[nodiscard]] bool ShouldUpdate(game::GOComponent* component, const Transform& world, uint8_t subMode) const;

    void SetVisibilityHook(AnimationVisibilityHook* hook) { visibilityHook_ = hook; }
    void SetUpdateFilter(AnimationUpdateFilter* filter) { updateFilter_ = filter; }
    [[nodiscard]] PoseJobDispatcher* GetSampleBlendDispatcher() const { return sampleBlend_; }
    [[nodiscard]] PoseJobDispatcher* GetCalcPoseDispatcher() const { return calcPose_; }
    [[nodiscard]] int32_t GetAnimationCount(int32_t layer) const;
    [[nodiscard]] int32_t GetIkCount(int32_t layer) const;
    [[nodiscard]] int32_t GetGatedCount() const { return static_cast<int32_t>(gated_.size()); }

private:
    struct LayerGroup {
        std::vector<game::GOComponent*> animations;
        std::vector<game::GOComponent*> ik;
    };
    void ReleaseDispatchers();

    std::array<LayerGroup, kLayerCount> groups_;
    std::vector<game::GOComponent*> gated_;
    AnimationVisibilityHook* visibilityHook_ = nullptr;
    AnimationUpdateFilter* updateFilter_ = nullptr;
    PoseJobDispatcher* sampleBlend_ = nullptr;
    PoseJobDispatcher* calcPose_ = nullptr;
};

}  // namespace rk::anim
