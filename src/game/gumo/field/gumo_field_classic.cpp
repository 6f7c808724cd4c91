#include "src/game/gumo/field/gumo_field_classic.h"

#include <algorithm>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/make_common_object.h"
#include "src/game/gumo/field/once_cues.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/blob_rules/obj/color_gumo_classic.h"
#include "src/game/blob_rules/obj/ojama_gumo_classic.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Field {

GumoFieldClassic::GumoFieldClassic(Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : GumoFieldBase(player, width, height, 0) {
    fall_.SetTick(0.03125f);
    fall_.SetDroppedPartFall(0.0625f, 0.01171875f);
}

bool GumoFieldClassic::IsSupported(Obj::GumoObjBase* obj) const {
    const int32_t row = obj->GetRow();
    if (row <= 0) return false;
    const int32_t belowRow = std::min(row + 1, static_cast<int32_t>(rowCount_) - 1);
    const Cell* below = FindCell(obj->GetColumn(), belowRow);
    if (!below || below->kind == kKindEmpty) return false;
    float top = PositionFromRow(belowRow);
    if (below->object) {
        if (below->object->IsFalling()) return false;
        top = below->object->GetPosition().y;
    }
    return top - (obj->GetPosition().y + obj->GetScale().y) < 0.1f;
}

Obj::GumoObjBase* GumoFieldClassic::DropPieceObject(Obj::GumoObjBase* part, uint32_t index) {
    Obj::GumoObjBase* obj = GumoFieldBase::DropPieceObject(part, index);
    auto* blob = dynamic_cast<Obj::ColorGumoClassic*>(obj);
    if (!blob) return obj;
    if (blob->GetState() == kObjLanding) {
        blob->SetLandingAnim(21);
        blob->SetAnimCounter(part->IsFlashDone() ? 240.0f : static_cast<float>(part->GetFlashFrame()));
    } else if (blob->IsFalling()) {
        blob->SetLandingSpeedScale(1.5f);
    }
    return obj;
}

void GumoFieldClassic::PlayCueOnce(int32_t /*column*/, int32_t /*row*/, float /*strength*/, uint32_t cue) {
    if (!ClaimOnceCue(cue)) return;
    PlayCue(cue);
}

Obj::GumoObjBase* GumoFieldClassic::CreateObject(int32_t column, int32_t row, uint32_t kind) {
    return MakeCommonObject<Obj::ColorGumoClassic, Obj::OjamaGumoClassic>(this, column, row, kind);
}

std::span<const std::size_t> GumoFieldClassic::CellObjectSizes() const {
    static_assert(kCommonObjectsPooled<Obj::ColorGumoClassic, Obj::OjamaGumoClassic>);
    return kCommonObjectSizes<Obj::ColorGumoClassic, Obj::OjamaGumoClassic>;
}

void GumoFieldClassic::ScoreChainStep() {
    GumoFieldBase::ScoreChainStep();
    if (allClearShown_) {
        allClearLevelBonus_ = 1;
        allClearShown_ = 0;
    }
}

void GumoFieldClassic::OnAllClear() {
    PlayCue(Cue::kAllClear);
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (lastChain_ < 3 && mode) mode->PlayVoice(PlayerIndex(), Voice::kAllClear, 0, 1);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestAllClearFontClassic(PlayerIndex());
    // The classic all-clear is worth the all-clear factor in garbage blobs at the rule's rate.
    const RuleBlock* rules = Rules();
    Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (rules && score) {
        score->AddScore(static_cast<uint32_t>(rules->targetPoints) * allClearFactor_, true);
        score->BuildTotalDigits();
    }
    ++allClears_;
    LogAllClearAction();
}

void GumoFieldClassic::PhaseAllClearCheck() {
    if (IsFieldEmpty()) {
        CountAllClear();
        OnAllClear();
    }
    resolution_.SetPhase(8);
}

float GumoFieldClassic::OjamaFallAccel(int32_t column) {
    static constexpr float kTable[6] = {72, 76, 64, 84, 68, 80};
    const int32_t i = ((column - 1) % 6 + 6) % 6;
    return kTable[i] / 8192.0f;
}

Obj::GumoObjBase* GumoFieldClassic::ApplyOjamaFallPower(int32_t column, uint32_t kind, uint32_t landingCue,
                                                        int32_t power, uint32_t /*index*/) {
    Obj::GumoObjBase* obj = DropObjInColumn(column, kind, 0.0f);
    if (!obj) return nullptr;
    obj->SetFallPower(static_cast<int32_t>(static_cast<float>(power) * waits_.GetOjamaFallPower()));
    obj->SetLandingCue(landingCue);
    obj->SetFallSpeed(0.0f);
    obj->SetFallAccel(OjamaFallAccel(column));
    return obj;
}

}  // namespace Gumo::Field
