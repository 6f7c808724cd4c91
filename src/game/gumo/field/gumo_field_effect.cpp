// What the field asks for besides the rules: sound cues, shakes, effects, cut-ins, the
// launch of attacks, the named tunables and the replay's action records.
#include <algorithm>
#include <bit>
#include <cmath>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/field/once_cues.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"
#include "src/system/param_edit.h"

namespace Gumo::Field {

// --- Cues ---------------------------------------------------------------------------------

void GumoFieldBase::PlayCue(uint32_t cue) {
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->PlaySeForPlayer(PlayerIndex(), cue, 0);
}

void GumoFieldBase::PlayCueOnce(int32_t column, int32_t row, float strength, uint32_t cue) {
    SpreadLandingImpact(column, row, strength);
    if (!ClaimOnceCue(cue)) return;
    PlayCue(cue);
}

uint32_t GumoFieldBase::GetChainCueHigh(uint32_t n) const {
    return n < 4 ? Cue::kChainFirst : Cue::kChainRising + std::min<uint32_t>(n - 4, 3);
}

uint32_t GumoFieldBase::GetChainCueLow(uint32_t n) const {
    return n < 2 ? Cue::kChainFirst : Cue::kChainRising + std::min<uint32_t>(n - 2, 3);
}

uint32_t GumoFieldBase::GetCycleCue(int32_t n) const {
    return n > 4 ? Cue::kChainFirst : Cue::kChainRising + static_cast<uint32_t>(((n % 3) + 3) % 3);
}

// --- Shakes -----------------------------------------------------------------------------------

void GumoFieldBase::StartShake(uint32_t strength) { shakes_.StartHorizontal(strength); }

void GumoFieldBase::StartVerticalShake(int32_t amount) { shakes_.StartVertical(amount); }

void GumoFieldBase::StartColumnShake(int32_t column, int32_t amount) { shakes_.StartColumn(column, amount); }

void GumoFieldBase::StartImpactShake(int32_t amount) {
    PlayCue(Cue::kHeavyLanding);
    ResetShake();
    StartVerticalShake(amount);
}

void GumoFieldBase::ResetShake() { shakes_.StopAll(); }

bool GumoFieldBase::IsShakeIdle() const { return shakes_.IsIdle(); }

const ShakeRecord& GumoFieldBase::GetColumnShake(int32_t column) const { return shakes_.GetColumn(column); }

float GumoFieldBase::GetColumnShakeOffset(int32_t column) const { return GetColumnDrop(column); }

void GumoFieldBase::StepShakes() {
    if (shakes_.IsAllAtRest()) {
        // Most frames nothing shakes: every offset rests at zero (the drops and the column
        // oscillators both come one per playable column).
        collapse_.ClearDrops();
        displayOffset_.x = 0.0f;
        spin_.SetSpinAngle(0);
        return;
    }
    StepMovingShakes();
}

// Out of line: inlined, its work would make every frame's call at rest set it up too.
[[gnu::noinline]] void GumoFieldBase::StepMovingShakes() {
    shakes_.StepAll();
    const std::vector<ShakeRecord>& columnShakes = shakes_.Columns();
    // Column oscillators at rest put every drop at zero, where the drops may be already.
    const bool dropsStay = shakes_.AreColumnsAtRest() && collapse_.AreDropsAtZero();
    for (size_t i = 0; !dropsStay && i < columnShakes.size(); ++i) {
        const ShakeRecord& record = columnShakes[i];
        collapse_.SetDrop(
            static_cast<int32_t>(i) + 1,
            record.amplitude == 0 ? 0.0f : FieldShakes::PhaseSine(record.phase) * record.amplitude / 256.0f);
    }
    const ShakeRecord& horizontalShake = shakes_.Horizontal();
    displayOffset_.x = horizontalShake.amplitude == 0
        ? 0.0f
        : FieldShakes::PhaseSine(horizontalShake.phase) * horizontalShake.amplitude / 512.0f;
    const ShakeRecord& verticalShake = shakes_.Vertical();
    if (verticalShake.amplitude == 0) {
        spin_.SetSpinAngle(0);
        return;
    }
    const float v = FieldShakes::PhaseSine(verticalShake.phase) * verticalShake.amplitude / 512.0f;
    int32_t tilt = static_cast<int32_t>(v * 4096.0f + (v > 0.0f ? 0.5f : -0.5f));
    if (player_ && (player_->GetDisplayPosition() & 1) == 0) tilt = -tilt;
    spin_.SetSpinAngle(static_cast<uint16_t>(static_cast<int16_t>(tilt)));
}

// --- Effects and cut-ins -------------------------------------------------------------------

void GumoFieldBase::ReportChainStep(Vec2 position, uint32_t count) {
    uint32_t value = std::min<uint32_t>(count, 99);
    uint32_t voiceSet = 0;
    const Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (chainVoiceKind_ == 1) {
        value = std::min<uint32_t>(score ? score->GetColourCount() : 0, 99);
        voiceSet = 3;
    } else if (chainVoiceKind_ == 2) {
        value = std::min<uint32_t>(score ? score->GetStepErased() : 0, 255);
        voiceSet = 2;
    }
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        effect->RequestTaskChainFont(PlayerIndex(), position, value, voiceSet, 0);
    }
}

void GumoFieldBase::ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) {
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (!effect) return;
    const uint8_t target = static_cast<uint8_t>(targetSeat);
    if (direct) {
        effect->RequestAttackGumo2(PlayerIndex(), target, amount, chain, 0);
        return;
    }
    const uint16_t colours = player_ && player_->GetScore() ? player_->GetScore()->GetStepColours() : 0;
    for (uint32_t colour = 1; colour <= 5; ++colour) {
        if ((colours & (1u << (colour - 1))) == 0) continue;
        effect->RequestEraseEffect(PlayerIndex(), positions_[colour], chain);
        effect->RequestAttackGumo(PlayerIndex(), target, positions_[colour], amount, chain, colour);
    }
}

void GumoFieldBase::ReportEffect(Obj::GumoObjBase* obj) {
    if (Effect::Base* effect = Effect::Base::GetCurrent()) {
        effect->RequestPopEffect(PlayerIndex(), obj->GetPosition(), obj->GetKind());
    }
}

void GumoFieldBase::ReportEraseStep(uint32_t a, uint32_t b, uint32_t attackLevel) {
    IManager* manager = IManager::GetCurrent();
    if (manager) manager->StartCutIn(PlayerIndex(), a, b, attackLevel);
}

void GumoFieldBase::ReportSpecialCue() {
    IManager* manager = IManager::GetCurrent();
    if (manager) manager->EndPlayerCutIn(PlayerIndex(), 7);
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
        mode->PlayVoice(PlayerIndex(), Voice::kSpecial, 0, 1);
        mode->ClearVoiceFlag(PlayerIndex());
    }
}

void GumoFieldBase::AddChainEffect(const ChainAttackRecord& record, uint32_t value) {
    const uint32_t pending = GetPlayerGauge();
    if (IsGumoPlayer() && record.IsLastStep()) (void)EstimateSettleFrame();
    const RuleBlock* rules = Rules();
    IManager* manager = IManager::GetCurrent();
    Fire::IManager* fire = Fire::IManager::GetCurrent();
    const uint32_t frame = PlayerFrame();
    if (rules && rules->Has(kRuleOffset) && pending > 0) {
        if (!record.IsStarted() && !(record.chain >= rules->chainThreshold && rules->Has(kRuleChainHold))) return;
        if (manager) manager->SetPlayerStage(PlayerIndex(), 2);
        if (fire && player_) fire->FireAtTarget(player_, record, frame, value);
        if (manager) manager->StartOffsetCutIn(PlayerIndex(), pending);
        if (!firstOffsetDone_) {
            firstOffsetDone_ = 1;
            if (manager && manager->IsRecordingReplay()) {
                ActionRecord action;
                FillActionRecord(&action, kActionFirstOffset, sentThisChain_);
                manager->AddActionLog(action);
            }
        }
        return;
    }
    if (!record.IsStarted()) return;
    if (manager) manager->SetPlayerStage(PlayerIndex(), 3);
    if (fire && player_) fire->FireAttack(player_, 0, record, frame, value);
    const int32_t gameKind = GetGameState()->gameKind;
    if (manager && manager->IsMatchInProgress() && gameKind != kKindBigBang && gameKind != kKindSkillBattle &&
        IsGumoPlayer() && record.IsLastStep() && player_) {
        player_->EndChainToAll(EstimateSettleFrame());
    }
}

// --- Tunables and action records ---------------------------------------------------------

void GumoFieldBase::ApplyTunables() { waits_.Refresh(ParamEdit::GetParameterList()); }

void GumoFieldBase::FillActionRecord(ActionRecord* record, uint8_t kind, uint32_t value) const {
    *record = ActionRecord{};
    record->frame = PlayerFrame();
    record->controlStartFrame = turn_.GetControlStartFrame();
    record->value = value;
    record->chainLength = chainCount_;
    record->playerIndex = PlayerIndex();
    record->colourBits |= (kind == kActionFirstOffset || kind == kActionFieldEvent1) ? chainStats_.GetPassColourBits()
                                                                                     : chainStats_.GetFirstStepColourBits();
    record->kind = kind;
}

void GumoFieldBase::FillActionRecordByte(ActionRecord* record, uint8_t value) const {
    FillActionRecord(record, kActionByte, 0);
    record->extra[3] = value;
}

void GumoFieldBase::FillActionRecordPair(ActionRecord* record, uint8_t a, uint8_t b) const {
    FillActionRecord(record, kActionPair, 0);
    record->extra[5] = a;
    record->extra[4] = b;
}

void GumoFieldBase::FillActionRecordValue(ActionRecord* record, uint8_t kind, uint32_t value) const {
    *record = ActionRecord{};
    record->frame = PlayerFrame();
    record->controlStartFrame = PlayerFrame();
    record->chainLength = value;
    record->playerIndex = PlayerIndex();
    record->kind = kind;
}

void GumoFieldBase::LogAllClearAction() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    ActionRecord record;
    FillActionRecord(&record, kActionAllClear, sentThisChain_);
    manager->AddActionLog(record);
}

void GumoFieldBase::LogRoundValueAction(uint32_t value) {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    ActionRecord record;
    FillActionRecord(&record, kActionRoundValue, value);
    manager->AddActionLog(record);
}

void GumoFieldBase::LogRoundTotalAction(uint32_t value) {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    ActionRecord record;
    FillActionRecord(&record, kActionRoundTotal, value);
    manager->AddActionLog(record);
}

void GumoFieldBase::OnFieldEvent(uint32_t kind, int32_t value) {
    if (kind != 1 && kind != 2) return;
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    ActionRecord record;
    FillActionRecord(&record, kind == 1 ? kActionFieldEvent1 : kActionFieldEvent2, static_cast<uint32_t>(value));
    manager->AddActionLog(record);
}

}  // namespace Gumo::Field
