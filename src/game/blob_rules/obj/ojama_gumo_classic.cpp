#include "src/game/blob_rules/obj/ojama_gumo_classic.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Obj {
namespace {
int32_t OjamaGumoClassicCeilSteps(float left, float s) {
    if (left <= 0.0f || s <= 0.0f) return 0;
    return static_cast<int32_t>((left + s - 1.0f) / s);
}
}  // namespace

OjamaGumoClassic::OjamaGumoClassic(Field::GumoFieldBase* field, int32_t column, int32_t row)
    : OjamaBase(field, column, row) {
    SetKind(kKindOjama);
    spriteCell_ = GetObjSpriteCell(kKindOjama);
    ChooseStepFunctions(true);
}

bool OjamaGumoClassic::Update() { return RunCountedUpdate(); }

void OjamaGumoClassic::OnLand() {
    if (row_ <= 2) {
        SetState(kObjGone);
        return;
    }
    OjamaBase::OnLand();
}

void OjamaGumoClassic::OnErase() {
    if (countErase_) {
        if (Player::GumoPlayerBase* owner = field_->GetPlayer()) {
            if (owner->GetScore()) owner->GetScore()->AddErase(kind_, 1);
        }
    }
    timer_ = 0.0f;
    phase_ = 0;
}

void OjamaGumoClassic::StepErase() {
    const float s = NormalSpeed() * ojamaEraseSpeedRatio_;
    timer_ += s;
    if (phase_ == 0) {
        if (timer_ >= 6.0f) {
            phase_ = 1;
            timer_ = 0.0f;
            animCounter_ = 0.0f;
        }
    } else if (phase_ == 1) {
        animCounter_ += 1.0f;
        SetVisible((static_cast<int32_t>(animCounter_) & 2) == 0);
        if (timer_ >= 24.0f) {
            SetVisible(true);
            phase_ = 2;
            timer_ = 0.0f;
        }
    } else {
        if (timer_ >= 24.0f) {
            alpha_ = 0;
            SetState(kObjGone);
        } else {
            alpha_ = static_cast<uint8_t>(255.0f - timer_ * 10.625f);
        }
    }
}

int32_t OjamaGumoClassic::GetEraseFramesLeft() {
    const float s = NormalSpeed() * ojamaEraseSpeedRatio_;
    const float ends[3] = {6.0f, 24.0f, 24.0f};
    int32_t total = 0;
    for (int32_t p = phase_; p >= 0 && p < 3; ++p) total += OjamaGumoClassicCeilSteps(ends[p] - (p == phase_ ? timer_ : 0.0f), s);
    return total;
}

void OjamaGumoClassic::StepIdle() { StepIdleBlink(); }

}  // namespace Gumo::Obj
