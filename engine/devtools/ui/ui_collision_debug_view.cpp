#include "engine/devtools/ui/ui_collision_debug_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_shape.h"

namespace rk::ui {
namespace {

// One pulse every two seconds.
constexpr float kPulsesPerSecond = 0.5f;
constexpr float kHalfChannel = 127.5f;

bool IsLive(const UIShape& shape) {
    return shape.IsEnabled() && (shape.GetCollider() == nullptr || shape.GetCollider()->IsEnabled());
}

std::vector<UIPoint> OutlineOf(const UIShape& shape) {
    if (const auto* quad = dynamic_cast<const CastQuadShape*>(&shape)) {
        const auto& corners = quad->GetCorners();
        if (quad->GetCast() != nullptr) return {corners.begin(), corners.end()};
        const UIRect& box = quad->GetBounds();
        return {box.min, {box.min.x, box.max.y}, box.max, {box.max.x, box.min.y}};
    }
    if (const auto* polygon = dynamic_cast<const PolygonShape*>(&shape)) return polygon->GetPoints();
    return {};
}

}  // namespace

void UICollisionDebugView::Advance(float deltaTime) {
    phase_ += deltaTime * kPulsesPerSecond;
    while (phase_ >= 1.0f) phase_ -= 1.0f;
}

uint32_t UICollisionDebugView::GetPulseColour() const {
    const auto grey = static_cast<uint32_t>((std::sin(2.0f * std::numbers::pi_v<float> * phase_) + 1.0f) * kHalfChannel);
    return grey | (grey << 8) | (grey << 16) | (grey << 24);
}

std::vector<UICollisionDebugShape> UICollisionDebugView::CollectShapes(std::span<rk::game::GameObject* const> watched) const {
    std::vector<UICollisionDebugShape> shapes;
    std::vector<const UICollisionWorld*> seen;
    for (const rk::game::GameObject* object : watched) {
        rk::game::GameManager* game = object != nullptr ? object->GetManager() : nullptr;
        const auto* world = game != nullptr ? static_cast<const UICollisionWorld*>(game->GetService(UICollisionWorld::GetStaticClass())) : nullptr;
        if (world == nullptr || std::find(seen.begin(), seen.end(), world) != seen.end()) continue;
        seen.push_back(world);
        for (const UIShape* shape : world->GetShapes()) {
            if (!IsLive(*shape)) continue;
            const bool polygon = dynamic_cast<const PolygonShape*>(shape) != nullptr;
            const uint32_t kindColour = polygon ? kPolygonShapeColour : kCastShapeColour;
            const uint32_t ownColour = shape->GetDebugColour() != 0 ? shape->GetDebugColour() : kindColour;
            const uint32_t colour = world->IsTarget(shape) ? GetPulseColour() : ownColour;
            shapes.push_back({OutlineOf(*shape), colour});
        }
    }
    return shapes;
}

}  // namespace rk::ui
