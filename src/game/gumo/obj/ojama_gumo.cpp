#include "src/game/gumo/obj/ojama_gumo.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/gumo_score_interface.h"

namespace Gumo::Obj {
namespace {
int32_t CeilSteps(float left, float s) {
    if (left <= 0.0f || s <= 0.0f) return 0;
    return static_cast<int32_t>((left + s - 1.0f) / s);
}
}  // namespace

OjamaGumo::OjamaGumo(Field::GumoFieldBase* field, int32_t column, int32_t row)
    : OjamaBase(field, column, row) {
    SetKind(kKindOjama);
    spriteCell_ = GetObjSpriteCell(kKindOjama);
}

bool OjamaGumo::Update() { return RunCountedUpdate(); }

void OjamaGumo::OnFall() {
    BreakBigBlock();
    GumoObjBase::OnFall();
}

void OjamaGumo::OnErase() {
    BreakBigBlock();
    if (countErase_) {
        if (Player::GumoPlayerBase* owner = field_->GetPlayer()) {
            if (owner->GetScore()) owner->GetScore()->AddErase(kind_, 1);
        }
    }
    if (NormalSpeed() >= 0.0f) {
        timer_ = 0.0f;
        phase_ = 0;
    } else {
        alpha_ = 0;
        timer_ = 20.0f;
        phase_ = 1;
    }
}

void OjamaGumo::StepErase() {
    const float s = NormalSpeed() * ojamaEraseSpeedRatio_;
    if (s < 0.0f) {
        ReverseErase();
        return;
    }
    if (phase_ == 0) {
        timer_ += s;
        if (timer_ >= 16.0f) {
            if (reportErase_) field_->ReportEffect(this);
            timer_ = 0.0f;
            phase_ = 1;
        }
        return;
    }
    timer_ += s;
    if (timer_ >= 20.0f) {
        alpha_ = 0;
        SetState(kObjGone);
        return;
    }
    alpha_ = static_cast<uint8_t>(255.0f - timer_ * 12.75f);
}

void OjamaGumo::ReverseErase() {
    const float s = NormalSpeed() * ojamaEraseSpeedRatio_;
    if (phase_ == 1) {
        timer_ += s;
        if (timer_ <= 0.0f) {
            alpha_ = 255;
            timer_ = 16.0f;
            phase_ = 0;
        } else {
            alpha_ = static_cast<uint8_t>(timer_ * 12.75f);
        }
        return;
    }
    timer_ += s;
    if (timer_ <= 0.0f) SetState(kObjIdle);
}

int32_t OjamaGumo::GetEraseFramesLeft() {
    const float s = NormalSpeed() * ojamaEraseSpeedRatio_;
    const float ends[2] = {16.0f, 20.0f};
    int32_t total = 0;
    for (int32_t p = phase_; p >= 0 && p < 2; ++p) total += CeilSteps(ends[p] - (p == phase_ ? timer_ : 0.0f), s);
    return total;
}

void OjamaGumo::SetBigBlockCorner(int32_t corner) {
    static constexpr uint8_t kCornerLinks[5] = {0, kLinkRight | kLinkDown, kLinkLeft | kLinkDown,
                                                kLinkRight | kLinkUp, kLinkLeft | kLinkUp};
    TouchRestingColumn();  // a blinking object at rest takes the field's sprite cell each frame
    bigBlockCorner_ = corner;
    spriteCell_ = 164;
    kind_ = kKindBigBlock;
    if (corner >= 1 && corner <= 4) linkFlags_ = kCornerLinks[corner];
}

void OjamaGumo::BecomePlain() {
    Disturb();
    if (Field::Cell* cell = field_->GetCell(column_, row_)) {
        if (cell->object == this) {
            cell->kind = kKindOjama;
            field_->NoteStackChanged();
        }
    }
    kind_ = kKindOjama;
    bigBlockCorner_ = 0;
    spriteCell_ = GetObjSpriteCell(kKindOjama);
    SetVisible(true);
    bounce_ = stackSquash_ = stretch_ = 1.0f;
    linkFlags_ = 0;
}

void OjamaGumo::BreakBigBlock() {
    if (bigBlockCorner_ < 1 || bigBlockCorner_ > 4) return;
    // Towards the inside of the block: corner 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
    const int32_t dc = (bigBlockCorner_ == 1 || bigBlockCorner_ == 3) ? 1 : -1;
    const int32_t dr = (bigBlockCorner_ == 1 || bigBlockCorner_ == 2) ? 1 : -1;
    const int32_t others[3][2] = {{column_ + dc, row_}, {column_, row_ + dr}, {column_ + dc, row_ + dr}};
    for (const auto& at : others) {
        Field::Cell* cell = field_->GetCell(at[0], at[1]);
        if (!cell || !cell->object) continue;
        if (OjamaGumo* quarter = dynamic_cast<OjamaGumo*>(cell->object)) quarter->BecomePlain();
    }
    BecomePlain();
}

}  // namespace Gumo::Obj
