#include "src/game/gumo/obj/ojama_base.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Obj {

OjamaBase::OjamaBase(Field::GumoFieldBase* field, int32_t column, int32_t row)
    : GumoObjBase(field, column, row, field ? field->GetLayoutKind() : 0) {}

void OjamaBase::ShakeOnLanding(bool padFeedback) {
    if (fallPower_ <= 0) return;
    field_->StartVerticalShake(fallPower_);
    field_->StartColumnShake(column_, fallPower_);
    if (padFeedback) {
        IManager* manager = IManager::GetCurrent();
        Player::GumoPlayerBase* owner = field_->GetPlayer();
        if (manager && owner) {
            if (Player::GumoPlayerBase* p = manager->GetPlayer(owner->GetPlayerIndex(), 2)) {
                p->RequestPadFeedback(9);
            }
        }
    }
    fallPower_ = 0;
}

void OjamaBase::OnLand() {
    GumoObjBase::OnLand();
    ShakeOnLanding(true);
    landingCue_ = Cue::kLanding;
}

void OjamaBase::StepFall() {
    GumoObjBase::StepFall();
    if (fallPower_ <= 127 || row_ < field_->GetFloatCheckRow()) return;
    if (!fallTrailStarted_) {
        fallTrailStarted_ = true;
        animCounter_ = y_;
        return;
    }
    if (y_ - animCounter_ < 0.5f) return;
    animCounter_ = y_;
    Effect::Base* effect = Effect::Base::GetCurrent();
    Player::GumoPlayerBase* owner = field_->GetPlayer();
    if (!effect || !owner) return;
    const float h = row_ > 0 ? field_->GetRowValue(row_) : 0.0f;
    const uint8_t player = owner->GetPlayerIndex();
    for (int side = 0; side < 2; ++side) {
        const int32_t column = side == 0 ? column_ - 1 : column_ + 1;
        const Field::Cell* cell = field_->GetCell(column, row_);
        if (cell && cell->kind != kKindEmpty && !cell->object) {
            effect->RequestOjamaFall(player, GetPosition(), side == 0 ? h : h + 1.125f);
        }
    }
}

GumoObjBase* OjamaBase::ReplaceSelf(uint32_t kind, uint32_t state) {
    field_->RemoveObject(this);
    GumoObjBase* successor = field_->ReplaceCellObject(column_, row_, kind, state);
    if (successor) field_->AddToColumnCount(successor);
    SetState(kObjGone);
    return successor;
}

}  // namespace Gumo::Obj
