#pragma once
#include <cstdint>
#include <vector>

#include "engine/devtools/anim/animation_viewer_context.h"

namespace rk::anim {

class GOCCharacterIk;

// Draws the bone axes of every tracked component's output pose in its model's world.
class PoseViewerContext final : public AnimationViewerContext {
public:
    using AnimationViewerContext::AnimationViewerContext;
    void OnNotify(GOCAnimationSingle* component) override;
};

// Draws the bone names of every tracked component's output pose at the bones.
class BoneNameViewerContext final : public AnimationViewerContext {
public:
    static constexpr uint32_t kTextColor = 0xFFFFFFFFu;
    using AnimationViewerContext::AnimationViewerContext;
    void OnNotify(GOCAnimationSingle* component) override;
};

// Tracks the character IK components of the objects it watches and draws what their
// solvers aim for.
class CharacterIkViewerContext final : public game::ViewerContextBase, public game::GameObjectListener {
public:
    explicit CharacterIkViewerContext(qel::fnd::IAllocator* allocator = nullptr) noexcept
        : game::ViewerContextBase(allocator) {}
    ~CharacterIkViewerContext() override;

    void Watch(game::GameObject* object);
    void Unwatch(game::GameObject* object);
    void OnComponentAdded(game::GameObject* object, game::GOComponent* component) override;
    void OnComponentRemoved(game::GameObject* object, game::GOComponent* component) override;
    // Every solver of every tracked component, over every parameter set.
    void Draw();

    void SetDrawer(dbg::DebugDrawer* drawer) { drawer_ = drawer; }
    [[nodiscard]] const std::vector<GOCCharacterIk*>& GetComponents() const { return components_; }

private:
    dbg::DebugDrawer* drawer_ = nullptr;
    std::vector<GOCCharacterIk*> components_;
    std::vector<game::GameObject*> watched_;
};

}  // namespace rk::anim
