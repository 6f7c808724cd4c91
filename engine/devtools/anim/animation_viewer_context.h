#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/dev/viewer_context_base.h"
#include "engine/framework/game/game_object_listener.h"

namespace rk::dbg {
class DebugDrawer;
}

namespace rk::anim {

class GOCAnimationSingle;

// Tracks the animation components of the objects it watches, for viewers that draw them.
class AnimationViewerContext : public game::ViewerContextBase, public game::GameObjectListener {
public:
    explicit AnimationViewerContext(qel::fnd::IAllocator* allocator = nullptr) noexcept
        : game::ViewerContextBase(allocator) {}
    ~AnimationViewerContext() override;

    // Collects the object's animation components and listens to it for more.
    void Watch(game::GameObject* object);
    void Unwatch(game::GameObject* object);
    void OnComponentAdded(game::GameObject* object, game::GOComponent* component) override;
    void OnComponentRemoved(game::GameObject* object, game::GOComponent* component) override;
    // The notification once per tracked component.
    void NotifyAll();
    virtual void OnNotify(GOCAnimationSingle* component) { (void)component; }

    void SetDrawer(dbg::DebugDrawer* drawer) { drawer_ = drawer; }
    [[nodiscard]] dbg::DebugDrawer* GetDrawer() const { return drawer_; }
    [[nodiscard]] const std::vector<GOCAnimationSingle*>& GetComponents() const { return components_; }

private:
    dbg::DebugDrawer* drawer_ = nullptr;
    std::vector<GOCAnimationSingle*> components_;
    std::vector<game::GameObject*> watched_;
};

}  // namespace rk::anim
