#include "src/overlay/gumo2p/field_point_layout.h"

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kTranslationX = 12;
constexpr uint32_t kTranslationY = 13;

// Half the size of the space the sprite's layout is laid out in.
void HalfLayoutSize(const rk::ui::GOCSprite* sprite, float* halfWidth, float* halfHeight) {
    const Orvanite::Project* project = sprite != nullptr ? sprite->GetProject() : nullptr;
    if (project != nullptr && !project->GetScenes().empty()) {
        *halfWidth = project->GetScenes().front()->GetWidth() * 0.5f;
        *halfHeight = project->GetScenes().front()->GetHeight() * 0.5f;
        return;
    }
    const Orvanite::ScreenSize screen = Orvanite::GetScreenSize();
    *halfWidth = static_cast<float>(screen.width) * 0.5f;
    *halfHeight = static_cast<float>(screen.height) * 0.5f;
}

}  // namespace

bool TransformFieldPoint(float point[4], const rk::ui::GOCSprite* sprite, const Field2PBase& field) {
    if (!BeginFieldDrawScaled(field, Vec2{})) return false;
    Graphic* graphic = Graphic::GetInstance();
    const float* matrix = graphic->GetMatrix();
    const float ox = matrix[kTranslationX];
    const float oy = matrix[kTranslationY];
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    HalfLayoutSize(sprite, &halfWidth, &halfHeight);
    const float x = point[0];
    const float y = point[1];
    point[0] = x + ox - halfWidth;
    point[1] = halfHeight - (y + oy);
    point[2] = 0.0f;
    point[3] = 0.0f;
    graphic->PopMatrix(1);
    return true;
}

bool FieldPointToLayout(float point[4], const rk::ui::GOCSprite* sprite, int32_t player) {
    const cGumo2P* scene = cGumo2P::GetInstance();
    const Field2PBase* field = scene != nullptr ? scene->GetField(player) : nullptr;
    return field != nullptr && TransformFieldPoint(point, sprite, *field);
}

}  // namespace Gumo::P2P
