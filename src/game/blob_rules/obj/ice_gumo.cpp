#include "src/game/blob_rules/obj/ice_gumo.h"

#include <algorithm>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Obj {

int32_t IceCrackStage(int32_t hp, int32_t maxHp) {
    if (hp >= maxHp) return 3;
    if (maxHp <= 0) return 0;
    return std::clamp(3 * hp / maxHp, 0, 2);
}

IceGumo::IceGumo(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind,
                 int32_t strength)
    : OjamaBase(field, column, row),
      color_(static_cast<int32_t>(kind) - 13),
      iceHp_(strength),
      iceHpMax_(strength) {
    SetKind(kind);
    spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(kind));
    crackStage_ = IceCrackStage(iceHp_, iceHpMax_);
    ChooseStepFunctions(true);
}

bool IceGumo::Crack() {
    const int32_t old = iceHp_;
    --iceHp_;
    crackStage_ = old > iceHpMax_ ? 3 : std::clamp(iceHpMax_ > 0 ? 3 * iceHp_ / iceHpMax_ : 0, 0, 2);
    if (iceHp_ < 0) {
        SetState(kObjErasing);
        return true;
    }
    field_->PlayCue(Cue::kIceCrack);
    return false;
}

void IceGumo::OnErase() {
    timer_ = 0.0f;
    phase_ = 0;
}

void IceGumo::StepLanding() {
    field_->PlaceObject(this);
    SetState(kObjIdle);
}

void BreakIce(OjamaBase* ice, uint32_t freedKind, uint32_t freedState) {
    Field::GumoFieldBase* field = ice->GetField();
    field->PlayCue(Cue::kIceBreak);
    Effect::Base* effect = Effect::Base::GetCurrent();
    Player::GumoPlayerBase* owner = field->GetPlayer();
    if (effect && owner) effect->ForwardToPartyMode(owner->GetPlayerIndex(), ice->GetPosition());
    field->RemoveObject(ice);
    GumoObjBase* freed = field->ReplaceCellObject(ice->GetColumn(), ice->GetRow(), freedKind, freedState);
    if (freed) field->AddToColumnCount(freed);
    ice->SetState(kObjGone);
}

void IceGumo::StepErase() { BreakIce(this, static_cast<uint32_t>(color_), 0); }

}  // namespace Gumo::Obj
