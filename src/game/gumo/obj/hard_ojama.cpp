#include "src/game/gumo/obj/hard_ojama.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Obj {

HardOjama::HardOjama(Field::GumoFieldBase* field, int32_t column, int32_t row)
    : OjamaBase(field, column, row) {
    SetKind(kKindHardOjama);
    spriteCell_ = GetObjSpriteCell(kKindHardOjama);
    ChooseStepFunctions(true);
}

bool HardOjama::Update() { return RunCountedUpdate(); }

void HardOjama::SetState(uint32_t state) {
    if (state == kObjErasing && state_ == kObjErasing) {
        OnErase();  // a second hit while the first erase runs
        return;
    }
    GumoObjBase::SetState(state);
}

void HardOjama::OnErase() {
    if (hitCount_ > 1) {
        animCounter_ = 0.0f;
        timer_ = 0.0f;
        return;
    }
    ++hitCount_;
    if (hitCount_ == 2) {
        if (Player::GumoPlayerBase* owner = field_->GetPlayer()) {
            if (owner->GetScore()) owner->GetScore()->AddErase(kKindHardOjama, 1);
        }
        phase_ = 10;
    } else {
        phase_ = 0;
    }
    animCounter_ = 0.0f;
    timer_ = 0.0f;
}

void HardOjama::StepErase() {
    const float s = NormalSpeed() * ojamaEraseSpeedRatio_;
    switch (phase_) {
        case 0: {
            animCounter_ += 1.0f;
            const bool plain = (static_cast<int32_t>(animCounter_) & 2) != 0;
            spriteCell_ = GetObjSpriteCell(plain ? kKindOjama : kKindHardOjama);
            timer_ += s;
            if (timer_ >= 36.0f) {
                if (OjamaBase* garbage = dynamic_cast<OjamaBase*>(ReplaceSelf(kKindOjama, 0))) {
                    garbage->SetCountErase(1);
                }
            }
            break;
        }
        case 10:
            animCounter_ += 1.0f;
            SetVisible((static_cast<int32_t>(animCounter_) & 2) == 0);
            timer_ += s;
            if (timer_ >= 16.0f) {
                SetVisible(true);
                spriteCell_ = GetObjSpriteCellSet2(kKindHardOjama);
                phase_ = 11;
                timer_ = 0.0f;
            }
            break;
        case 11:
            timer_ += s;
            if (timer_ >= 8.0f) {
                Effect::Base* effect = Effect::Base::GetCurrent();
                Player::GumoPlayerBase* owner = field_->GetPlayer();
                if (effect && owner) effect->RequestHardOjama(owner->GetPlayerIndex(), GetPosition());
                SetVisible(false);
                phase_ = 12;
                timer_ = 0.0f;
            }
            break;
        case 12:
            timer_ += s;
            if (timer_ >= 12.0f) SetState(kObjGone);
            break;
        default:
            break;
    }
}

}  // namespace Gumo::Obj
