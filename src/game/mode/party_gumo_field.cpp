#include "src/game/mode/party_gumo_field.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/next/next_base.h"
#include "src/game/gumo/obj/gumo_item.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/party_mode.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode::Party {
namespace {

constexpr uint32_t kGumoPartyItemLandingCue = 68;
constexpr uint32_t kGumoPartyUseItemSound = 58;
constexpr uint32_t kGumoPartySpeedUpLevel = 80;
constexpr uint32_t kGumoPartyOnlineItemLead = 23;
constexpr uint32_t kGumoPartyPhaseOjamaFall = 10;
constexpr uint32_t kGumoPartyPhaseOjamaCheck = 8;
constexpr uint32_t kGumoPartyPhaseAfterFall = 2;
constexpr uint32_t kGumoPartyPhaseSpecial = 5;
constexpr uint32_t kGumoPartyKnockoutCue = 29;
constexpr uint32_t kGumoPartyKnockoutVoice = 15;
constexpr float kGumoPartyFreezeSeconds = 4.0f;
constexpr float kGumoPartyFreezeRowSteps = 4.0f;
constexpr int8_t kGumoPartyFreezeFirstRow = 2;
constexpr uint32_t kGumoPartyIceColorOffset = 13;
constexpr uint32_t kGumoPartyIceItemOffset = 10;

enum GumoPartyFreezeStep : int32_t { kGumoPartyFreezeStart = 0, kGumoPartyFreezeRows = 1, kGumoPartyFreezeFinish = 2 };

bool GumoPartyOnline() {
    const Manager* manager = Manager::GetCurrent();
    return manager && manager->IsRelayActive();
}

}  // namespace

PartyGumoField::PartyGumoField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height, int32_t iceStrength)
    : Ice(player, width, height, iceStrength), items_(this, this) {}

// --- Field ---------------------------------------------------------------------------------------

bool PartyGumoField::Step() {
    items_.ShowEffectState();
    items_.RecordScoreSecond();
    return Ice::Step();
}

void PartyGumoField::Start() {
    if (GetState() == Field::kStateCreated) {
        items_.PushStartItems();
        items_.ResetSpeedEnd();
    }
    Ice::Start();
}

void PartyGumoField::Lose() {
    PartyMode* mode = PartyMode::GetCurrent();
    Player::GumoPlayerBase* player = GetPlayer();
    const PartyFieldItems::KnockoutOutcome outcome = items_.JudgeTopOut();
    if (outcome != PartyFieldItems::KnockoutOutcome::kLose) {
        // Knocked out: the field is emptied and plays on.
        Reset();
        StartEntry();
        PlayCue(kGumoPartyKnockoutCue);
        PlayVoice(player->GetPlayerIndex(), kGumoPartyKnockoutVoice, 0, true);
        items_.BeginRevival(outcome == PartyFieldItems::KnockoutOutcome::kRevive);
        return;
    }
    Ice::Lose();
    if (player) {
        if (OjamaGauge::GumoOjamaGaugeBase* gauge = player->GetOjamaGauge(0)) gauge->SetBlocking(false);
        if (mode) mode->PlayPlayerEffect(player->GetDisplayPosition(), "out", 0);
    }
    RemoveItemDisplays();
}

void PartyGumoField::RestartOrEnd() {
    const uint32_t state = GetState();
    if (state == Field::kStateCollapse || state == Field::kStateReentry || state == Field::kStateFinished) return;
    StartEndSequence();
}

void PartyGumoField::StartEntry() {
    Ice::StartEntry();
    // The items of a knock-out drop in the garbage phase of the entry.
    if (GetPhase() == kGumoPartyPhaseOjamaFall) SetPhase(kGumoPartyPhaseOjamaCheck);
}

void PartyGumoField::Reset() {
    RemoveItemDisplays();
    Ice::Reset();
}

// The items obtained in the step make its voice an attack voice of their level.
void PartyGumoField::ReportEraseStep(uint32_t a, uint32_t b, uint32_t /*attackLevel*/) {
    Ice::ReportEraseStep(a, b, items_.GetObtainedFlags());
    items_.ClearObtainedFlags();
}

void PartyGumoField::ApplyFallLevel(uint32_t level) {
    Ice::ApplyFallLevel(level);
    items_.OnFallLevelApplied();
}

uint32_t PartyGumoField::GetEntertainmentLevel(uint32_t value, uint32_t* threshold, uint32_t* remainder) {
    const AttackLevel level = GetBlobAttackLevel(value);
    if (threshold) *threshold = level.base;
    if (remainder) *remainder = level.remainder;
    return level.level;
}

void PartyGumoField::BeginResolve() {
    Ice::BeginResolve();
    if (!freezeRequested_) return;
    freezeRequested_ = 0;
    freezeStep_ = kGumoPartyFreezeStart;
    freezeState_ = 1;
}

void PartyGumoField::RequestPiece() {
    Ice::RequestPiece();
    items_.ClearHeldItems();
    if (IsSuspended() || singleColorLeft_ <= 0) return;
    if (--singleColorLeft_ == 0) {
        Player::GumoPlayerBase* player = GetPlayer();
        if (auto* next = player ? dynamic_cast<Next::Base*>(player->GetNext()) : nullptr) next->SetSingleColor(false);
    }
}

void PartyGumoField::EraseOjamaInCell(Field::Cell* cell) {
    const bool fresh = cell && cell->object && cell->object->IsOjamaKind() && !cell->object->IsErasing();
    Ice::EraseOjamaInCell(cell);
    if (!fresh) return;
    const uint32_t kind = ObjKindToItem(cell->kind);
    if (kind == kItemNone) return;
    Player::GumoPlayerBase* player = GetPlayer();
    if (Effect::Base* effect = Effect::Base::GetCurrent(); effect && player) {
        effect->RequestUseItem(player->GetDisplayPosition(), ObtainedFlagOf(kind) - 1u, cell->column - 1u,
                               cell->row >= 2 ? cell->row - 2u : 0u);
    }
    if (player) PlaySeForPlayer(player->GetPlayerIndex(), kGumoPartyUseItemSound, 0);
    if (!items_.AddHeldItem(kind)) return;
    items_.UseItem(kind);
    items_.NoteObtained(kind);
}

void PartyGumoField::RunPhases() {
    if (freezeState_ == 0) {
        Ice::RunPhases();
        return;
    }
    StepFreeze();
}

void PartyGumoField::PhaseFallEnd() {
    Ice::PhaseFallEnd();
    if (GetPhase() == kGumoPartyPhaseAfterFall) items_.ClearObtainedFlags();
}

void PartyGumoField::PhaseAllClearCheck() {
    Ice::PhaseAllClearCheck();
    if (GetPhase() == kGumoPartyPhaseOjamaCheck && !IsAllClearPending()) items_.TopUpItems();
    items_.ClearObtainedFlags();
}

void PartyGumoField::PhaseOjamaCheck() {
    if (!SyncPoint(GumoPartyOnline() ? kGumoPartyOnlineItemLead : 0)) return;
    if (!items_.DropQueuedItems()) {
        Ice::PhaseOjamaCheck();
        return;
    }
    SetPhase(kGumoPartyPhaseOjamaFall);
}

bool PartyGumoField::PhaseTurnEndCheck() {
    // The turn waits only for moving blobs; a shaking column does not hold it back.
    if (HasBusyObject()) return false;
    if (DropChainSeed()) {
        SetPhase(kGumoPartyPhaseSpecial);
        return false;
    }
    return true;
}

void PartyGumoField::TurnEnd() {
    if (!items_.EndRevival()) return;
    Ice::TurnEnd();
}

void PartyGumoField::OnStepBeforePhases() {
    if (!items_.SyncDueItems()) AbortStep();
}

void PartyGumoField::OnStepAfterTurns() {
    items_.RunScoreTasks();
    items_.ApplyDueItems();
    items_.ExpireEffects();
}

bool PartyGumoField::CheckOnlineReady() { return items_.IsInStepOnline() && Ice::CheckOnlineReady(); }

// --- Items ---------------------------------------------------------------------------------------

void PartyGumoField::ShuffleItemColumns() {
    const RuleBlock* rules = Rules();
    if (!rules || !rules->Has(kRuleRandomGarbageColumns)) return;
    for (uint32_t i = 0; i < itemColumnOrder_.size(); ++i) itemColumnOrder_[i] = i;
    for (uint32_t i = static_cast<uint32_t>(itemColumnOrder_.size()) - 1; i > 0; --i) {
        std::swap(itemColumnOrder_[i], itemColumnOrder_[Random(i + 1)]);
    }
}

void PartyGumoField::DropItem(uint32_t kind) {
    const uint32_t objKind = ItemToObjKind(kind);
    const uint32_t power = GetFieldDamage(objKind, 1);
    ShuffleItemColumns();
    const uint32_t columns = std::min<uint32_t>(static_cast<uint32_t>(itemColumnOrder_.size()), GetInnerWidth());
    if (columns == 0) return;
    const int32_t column = static_cast<int32_t>(itemColumnOrder_[dropColumnIndex_ % columns]) + 1;
    if (scan_.TakeStackRoom(column, GetRowCount() - 2)) {
        ApplyOjamaFallPower(column, objKind, kGumoPartyItemLandingCue, static_cast<int32_t>(power), 0);
    } else {
        // A full column loses the item.
        StartColumnShake(column, static_cast<int32_t>(power));
    }
    dropColumnIndex_ = (dropColumnIndex_ + 1) % columns;
}

uint32_t PartyGumoField::CountItems() const {
    uint32_t count = 0;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (int32_t row = 0; row < static_cast<int32_t>(GetRowCount()); ++row) {
            const Field::Cell* cell = const_cast<PartyGumoField*>(this)->GetCell(column, row);
            if (cell && cell->object && IsItemKind(cell->kind)) ++count;
        }
    }
    return count;
}

void PartyGumoField::RemoveItemDisplays() { CountMarkedObjects(); }

bool PartyGumoField::ApplyRuleSetItem(uint32_t kind) {
    switch (kind) {
        case kItemFreeze: RequestFreeze(); return true;
        case kItemSingleColor: StartSingleColorPieces(); return true;
        default: return false;
    }
}

uint32_t PartyGumoField::SpeedUpFallLevel() const { return kGumoPartySpeedUpLevel; }

void PartyGumoField::StartSingleColorPieces() {
    Player::GumoPlayerBase* player = GetPlayer();
    if (!player) return;
    if (auto* next = dynamic_cast<Next::Base*>(player->GetNext())) next->SetSingleColor(true);
    singleColorLeft_ = kSingleColorPieces;
    if (PartyMode* mode = PartyMode::GetCurrent()) mode->UpdateNextDisplay(player->GetPlayerIndex());
}

// --- Freeze --------------------------------------------------------------------------------------

void PartyGumoField::StepFreeze() {
    if (freezeStep_ == kGumoPartyFreezeStart) {
        if (PartyMode* mode = PartyMode::GetCurrent()) mode->StartFreezeEffect(PlayerIndex(), kGumoPartyFreezeSeconds);
        freezeStep_ = kGumoPartyFreezeRows;
        freezeTimer_ = kGumoPartyFreezeRowSteps;
        freezeRow_ = kGumoPartyFreezeFirstRow;
    }
    if (freezeStep_ == kGumoPartyFreezeRows) {
        freezeTimer_ += 1.0f;
        if (freezeTimer_ >= kGumoPartyFreezeRowSteps) {
            freezeTimer_ = 0.0f;
            FreezeRow(freezeRow_++);
            if (freezeRow_ >= static_cast<int32_t>(GetRowCount()) - 1) freezeStep_ = kGumoPartyFreezeFinish;
        }
        return;
    }
    freezeState_ = 0;
    Player::GumoPlayerBase* player = GetPlayer();
    if (player && player->HasThink() && player->GetThink()) {
        player->GetThink()->ResetCounters();
        player->GetThink()->Update(0);
    }
}

void PartyGumoField::FreezeRow(int32_t row) {
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        const Field::Cell* cell = GetCell(column, row);
        if (!cell || !cell->object) continue;
        const uint32_t kind = cell->kind;
        const uint32_t state = cell->object->GetState();
        if (state == kObjErasing) continue;
        if (IsColorKind(kind)) ReplaceCellObject(column, row, kind + kGumoPartyIceColorOffset, state);
        else if (kind >= kKindItemFirst && kind <= kKindItemLast) ReplaceCellObject(column, row, kind + kGumoPartyIceItemOffset, state);
    }
}

}  // namespace Gumo::GameMode::Party
