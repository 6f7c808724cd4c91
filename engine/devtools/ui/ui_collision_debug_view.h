#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/dev/viewer_base.h"
#include "engine/ui/collision/ui_point.h"

namespace rk::game {
class GameObject;
}

namespace rk::ui {

// One outline the collision view draws: points around the shape in normalised screen
// coordinates, and its colour (R in the lowest byte).
struct UICollisionDebugShape {
    std::vector<UIPoint> points;
    uint32_t colour = 0;
};

// Shows every hit shape of the UI collision worlds of the watched objects, in the shape's own
// debug colour when it has one, else in the colour of its kind; the shape under the pointer
// pulses grey once every two seconds.
class UICollisionDebugView final : public rk::dev::ViewerBase {
public:
    static constexpr const char* kName = "UICollider";
    static constexpr uint32_t kCastShapeColour = 0xFF00FF00u;
    static constexpr uint32_t kPolygonShapeColour = 0xFFFF8000u;

    explicit UICollisionDebugView(qel::fnd::IAllocator* allocator = nullptr) : ViewerBase(allocator) {}

    void Advance(float deltaTime);
    [[nodiscard]] float GetPhase() const { return phase_; }
    [[nodiscard]] uint32_t GetPulseColour() const;
    // The outlines of the enabled shapes of each watched object's world, once per world.
    [[nodiscard]] std::vector<UICollisionDebugShape> CollectShapes(std::span<rk::game::GameObject* const> watched) const;

private:
    float phase_ = 0.0f;
};

}  // namespace rk::ui
