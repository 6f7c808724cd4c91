#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/go_component.h"
#include "engine/ui/collision/ui_point.h"

namespace Orvanite {
class Cast;
}

namespace rk::game {
class GOComponentClass;
}

namespace rk::ui {

class CastButtonShape;
class CastQuadShape;
class PolygonShape;
class UICollisionWorld;
class UIShape;

// Owns a game object's hit shapes, refreshes them every frame and registers them with the
// game's collision world, which sends the object the pointer messages of its shapes.
class GOCUICollider final : public rk::game::GOComponent {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    static constexpr uint32_t kUpdatePhase = 1;

    explicit GOCUICollider(qel::fnd::IAllocator* allocator);
    ~GOCUICollider() override;
    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }

    void Update(uint32_t phase, const rk::game::StepTiming& timing) override;
    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;

    // The collider takes a reference and registers the shape with the world.
    void AddShape(UIShape* shape);
    // Null when the shape cannot be made (nothing is added then).
    CastQuadShape* AddCastQuadShape(uint32_t priority, Orvanite::Cast* cast);
    // A button area masked by the cast's picture, read through the world's texel reader
    // (without a world the whole bounding rectangle counts).
    CastButtonShape* AddCastButtonShape(uint32_t priority, Orvanite::Cast* cast);
    PolygonShape* AddPolygonShape(uint32_t priority, const UIPoint* points, uint32_t count);
    // Removes every entry of the shape; a shape the collider does not hold changes nothing.
    void RemoveShape(UIShape* shape);
    // Refreshes every shape from what it follows (also the per-frame update).
    void UpdateShapes();

    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] const std::vector<UIShape*>& GetShapes() const { return shapes_; }
    [[nodiscard]] UICollisionWorld* GetWorld() const { return world_; }
    // Registers the shapes with a world directly (a game object finds its world when attached).
    void SetWorld(UICollisionWorld* world);
    // Called by a world that goes away first.
    void ForgetWorld(const UICollisionWorld* world);

private:
    void UnregisterAll();

    qel::fnd::IAllocator* allocator_;
    bool enabled_ = true;
    std::vector<UIShape*> shapes_;
    UICollisionWorld* world_ = nullptr;
};

}  // namespace rk::ui
