#include "src/overlay/gumo2p/effect/use_item_eff_task.h"

#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kUseItemProject = "ui_party_eff_useitem";
constexpr const char* kGoodScene = "ui_party_eff_useitem_good";
constexpr const char* kBadScene = "ui_party_eff_useitem_bad";
constexpr const char* kUseItemAnimation = "in";
// The layout's origin is the screen's centre; the player's vertical position counts upward.
constexpr Vec2 kUseItemCentre{960.0f, 540.0f};

}  // namespace

Vec2 UseItemEffTask::CellPoint(const Field2PBase& display, uint32_t column, uint32_t row) {
    const FieldDrawFrame& frame = display.GetInnerRect();
    const float width = frame.cellSize.x * display.GetScale().x;
    const float height = frame.cellSize.y * display.GetScale().y;
    return {(static_cast<float>(column) + 0.5f) * width + display.GetPosition().x,
            static_cast<float>(row) * height + display.GetPosition().y - height / 2.0f};
}

const char* UseItemEffTask::SceneName(uint32_t kind) { return kind == kGood ? kGoodScene : kBadScene; }

UseItemEffTask::UseItemEffTask(Field2PBase* display, rk::game::GameManager* game, uint32_t kind, uint32_t column,
                               uint32_t row)
    : EffectTask(display) {
    if (display == nullptr || !layout_.Create(this, game, kUseItemProject, SceneName(kind))) return;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    const Vec2 at = CellPoint(*display, column, row);
    player->SetPriority(kDrawPriority);
    player->position[0] = at.x - kUseItemCentre.x;
    player->position[1] = kUseItemCentre.y - at.y;
    player->PlayAnimationAllByName(kUseItemAnimation, true);
    player->SetVisible(true);
    // The task advances the scene itself.
    player->flags |= OrvanitePlayerBase::kPaused;
}

UseItemEffTask::~UseItemEffTask() { layout_.Release(); }

bool UseItemEffTask::Step(float /*speed*/) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    if (player == nullptr || player->AreAnimationsEnded()) return true;
    player->Update();
    return false;
}

}  // namespace Gumo::P2P
