#include "src/game/gumo/obj/gumo_item.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Obj {

GumoItem::GumoItem(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind)
    : OjamaBase(field, column, row) {
    SetKind(kind);
    spriteCell_ = GetObjSpriteCell(static_cast<int32_t>(kind));
    if (field && field->GetPlayer()) playerIndex_ = field->GetPlayer()->GetPlayerIndex();
    ChooseStepFunctions(true);
}

GumoItem::~GumoItem() { ReleaseGlitter(); }

const char* GumoItem::GlitterName(uint32_t kind) {
    switch (kind) {
        case 24: case 25: case 26: case 30: case 31: return "ui_paty_eff_glitter_good_gumo";
        default: return "ui_paty_eff_glitter_bad_gumo";
    }
}

bool GumoItem::Update() {
    const bool goesOn = GumoObjBase::Update();
    if (goesOn && !glitter_.IsEmpty()) {
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
            mode->MoveItemGlitter(glitter_.Get(), playerIndex_, drawX_, drawY_);
        }
    }
    return goesOn;
}

void GumoItem::StepLanding() {
    if (glitter_.IsEmpty() && kind_ >= kKindItemFirst && kind_ <= kKindItemLast) {
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
            glitter_.Set(mode->CreateItemGlitter(field_, playerIndex_, GlitterName(kind_)));
        }
    }
    SetState(kObjIdle);
}

void GumoItem::OnLand() {
    GumoObjBase::OnLand();
    ShakeOnLanding(false);
    landingCue_ = Cue::kItemLanding;
}

void GumoItem::OnErase() {
    timer_ = 0.0f;
    phase_ = 0;
    ReleaseParts();
}

void GumoItem::OnFlyOff() {
    GumoObjBase::OnFlyOff();
    ReleaseParts();
}

void GumoItem::StepErase() {
    const float s = NormalSpeed() * eraseSpeedRatio_;
    timer_ += s;
    if (phase_ == 0) {
        if (timer_ >= 16.0f) {
            phase_ = 1;
            timer_ = 0.0f;
        }
        return;
    }
    if (timer_ >= 20.0f) {
        alpha_ = 0;
        SetState(kObjGone);
        return;
    }
    alpha_ = static_cast<uint8_t>(255.0f - timer_ * 12.75f);
}

void GumoItem::ReleaseGlitter() { glitter_.KillAndReset(); }

}  // namespace Gumo::Obj
