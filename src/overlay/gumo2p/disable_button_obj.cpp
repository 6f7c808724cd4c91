#include "src/overlay/gumo2p/disable_button_obj.h"

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace Gumo::P2P {
namespace {

// The layout's origin is the centre of the virtual screen; its vertical axis counts upward.
constexpr Vec2 kScreenCentre{960.0f, 540.0f};
// The mark sits above the piece's pivot: one column left, two rows up.
constexpr float kColumnLead = 1.0f;
constexpr float kRowLead = 2.0f;

}  // namespace

GameMode::DisableButton* cDisableButtonObj::Make(TaskBase* mode, uint32_t seat) {
    if (rk::ui::GetProjectResource(kProject) == nullptr) return nullptr;
    return new cDisableButtonObj(mode, seat, CurrentMatchPartMakers().uiGame);
}

cDisableButtonObj::cDisableButtonObj(TaskBase* parent, uint32_t seat, rk::game::GameManager* game)
    : DisableButton(parent), seat_(seat) {
    if (!layout_.Create(this, game, kProject, kScene)) return;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    player->SetPriority(kDrawPriority);
    // The mark advances with its own step, which hides it once its animation has ended.
    player->flags |= OrvanitePlayerBase::kPaused;
    player->SetVisible(false);
}

cDisableButtonObj::~cDisableButtonObj() { layout_.Release(); }

Vec2 cDisableButtonObj::PiecePoint(const Field2PBase& display, float column, float row, float pieceY) {
    const FieldDrawFrame& frame = display.GetInnerRect();
    const float width = frame.cellSize.x * display.GetScale().x;
    const float height = frame.cellSize.y * display.GetScale().y;
    return {display.GetPosition().x + width * 0.5f + (column - kColumnLead) * width,
            display.GetPosition().y + pieceY + (row - kRowLead) * height - height * 0.5f};
}

Field2PBase* cDisableButtonObj::SeatDisplay() const {
    const cGumo2P* scene = cGumo2P::GetInstance();
    if (scene == nullptr) return nullptr;
    for (uint32_t p = 0; p < cGumo2P::kMaxFields; ++p) {
        Field2PBase* display = scene->GetField(static_cast<int32_t>(p));
        if (display != nullptr && display->GetDisplaySlot() == seat_) return display;
    }
    return nullptr;
}

const Player::GumoPlayerBase* cDisableButtonObj::SeatPlayer() const {
    const Field2PBase* display = SeatDisplay();
    return display != nullptr ? display->GetPlayer() : nullptr;
}

const Operate::GumoOperateBase* cDisableButtonObj::SeatOperate() const {
    const Player::GumoPlayerBase* player = SeatPlayer();
    return player != nullptr ? dynamic_cast<const Operate::GumoOperateBase*>(player->GetOperate()) : nullptr;
}

void cDisableButtonObj::Place() {
    OrvaniteScenePlayer* mark = layout_.GetPlayer();
    const Field2PBase* display = SeatDisplay();
    const Operate::GumoOperateBase* operate = SeatOperate();
    if (mark == nullptr || display == nullptr || operate == nullptr) return;
    const Vec2 at = PiecePoint(*display, operate->GetColumn(), operate->GetRow(), operate->GetPieceY());
    mark->position[0] = at.x - kScreenCentre.x;
    mark->position[1] = kScreenCentre.y - at.y;
}

// A computer's running mark is left to finish; a person's restarts with the new key.
bool cDisableButtonObj::Play(uint32_t iconPattern) {
    OrvaniteScenePlayer* mark = layout_.GetPlayer();
    if (mark == nullptr) return false;
    const Player::GumoPlayerBase* player = SeatPlayer();
    const bool person = player != nullptr && !player->IsComputer();
    if (!person && !mark->IsHidden()) return false;
    Place();
    static_cast<void>(mark->GetLayer(kLayer).GetCast(kIconCast).SetPattern(static_cast<int32_t>(iconPattern)));
    mark->SetVisible(true);
    mark->PlayAnimationAllByName(kAnimation, true);
    return true;
}

bool cDisableButtonObj::StaysShown() const {
    const cGumo2P* scene = cGumo2P::GetInstance();
    if (scene != nullptr && scene->IsPauseMenuShown()) return false;
    const IManager* manager = IManager::GetCurrent();
    if (manager == nullptr || !manager->IsPlaying()) return false;
    const Operate::GumoOperateBase* operate = SeatOperate();
    return operate != nullptr && operate->IsRotationLocked() && !layout_.GetPlayer()->AreAnimationsEnded();
}

void cDisableButtonObj::Update() {
    OrvaniteScenePlayer* mark = layout_.GetPlayer();
    if (mark == nullptr || mark->IsHidden()) return;
    if (!StaysShown()) {
        Hide();
        return;
    }
    mark->Update();
    Place();
}

void cDisableButtonObj::Hide() { layout_.GetPlayer()->SetVisible(false); }

}  // namespace Gumo::P2P
