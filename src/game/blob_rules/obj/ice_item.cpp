#include "src/game/blob_rules/obj/ice_item.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/blob_rules/obj/ice_gumo.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Obj {

IceItem::IceItem(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind,
                 int32_t strength)
    : GumoItem(field, column, row, kind),
      itemKind_(static_cast<int32_t>(kind) - 10),
      iceHp_(strength),
      iceHpMax_(strength) {
    crackStage_ = IceCrackStage(iceHp_, iceHpMax_);
}

bool IceItem::Crack() {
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

void IceItem::OnErase() {
    timer_ = 0.0f;
    phase_ = 0;
}

void IceItem::StepLanding() {
    field_->PlaceObject(this);
    SetState(kObjIdle);
}

void IceItem::StepErase() { BreakIce(this, static_cast<uint32_t>(itemKind_), 1); }

}  // namespace Gumo::Obj
