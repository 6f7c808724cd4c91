#include "src/game/gumo/gumo_fire_obj.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/klotan_attack.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"
#include "src/system/task_ref.h"

namespace Gumo::Fire {
namespace {

constexpr uint32_t kFixedHitShake = 7;

int32_t GameKind() { return GetGameState()->gameKind; }

TaskBase* WorkTaskOf(Player::GumoPlayerBase* attacker) {
    Field::GumoFieldBase* field = attacker ? attacker->GetField() : nullptr;
    return field ? field->GetWorkTask(1) : nullptr;
}

bool MatchInProgress() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    return manager && manager->IsMatchInProgress();
}

uint16_t FirstEntryFlags(const ChainAttackRecord& record) {
    return record.entries.empty() ? 0 : record.entries.front().flags;
}

}  // namespace

Obj::Obj(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target, const ChainAttackRecord& record,
         uint32_t startFrame, uint32_t flight, uint8_t gaugeIndex, uint8_t sourceFlag, uint8_t isOffset)
    : WorkClass(WorkTaskOf(attacker)),
      record_(record),
      attackerIndex_(attacker ? attacker->GetPlayerIndex() : 0),
      senderNumber_(attacker ? attacker->GetGaugeSender() : 0),
      targetIndex_(target ? target->GetPlayerIndex() : 0),
      gaugeIndex_(gaugeIndex),
      flight_(flight),
      startFrame_(startFrame),
      isOffset_(isOffset),
      sourceFlag_(sourceFlag) {
    if (Field::GumoFieldBase* field = target ? target->GetField() : nullptr) {
        field->AddStepObserver(this);
        targetField_.Set(field);
    }
}

Obj::~Obj() {
    if (auto* field = static_cast<Field::GumoFieldBase*>(targetField_.Get())) field->RemoveStepObserver(this);
}

Player::GumoPlayerBase* Obj::GetPlayer(uint32_t seat) const {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    return manager ? manager->GetPlayer(seat, 2) : nullptr;
}

bool Obj::BetweenTeams(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target) const {
    return attacker->GetTeamIndex() != target->GetTeamIndex();
}

OjamaGauge::GumoOjamaGaugeBase* Obj::GetTargetGauge(Player::GumoPlayerBase* target) const {
    if (!target) return nullptr;
    if (gaugeIndex_ == 0 || target->GetCurrentGaugeIndex() != 0) return target->GetOjamaGauge(gaugeIndex_ & 1);
    return target->GetOjamaGauge(0);
}

// --- Start ----------------------------------------------------------------------------------

void Obj::AnnounceBetweenTeams(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target) {
    OjamaGauge::GumoOjamaGaugeBase* gauge = GetTargetGauge(target);
    const uint32_t attackerSeat = senderNumber_;
    const int32_t kind = GameKind();
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (IsSkillBattleKind(kind) && mode) {
        float factor = 1.0f;
        const int32_t level = attacker->GetTimeLevel();
        if (level >= 0) factor = mode->GetSkillMarginFactor(level, attacker->IsGumoPlayer());
        if (!target->IsGumoPlayer()) {
            mode->AnnounceSkillAttack(gauge, attackerSeat, record_.finalLevel, factor, FirstEntryFlags(record_));
            if (gauge) gauge->OnOtherUnitAnnounced(attackerSeat);
        } else if (record_.reserved == 0) {
            mode->AnnounceSkillAttack(gauge, attackerSeat, record_.units, factor, FirstEntryFlags(record_));
        } else {
            float entryFactor = factor;
            if (record_.units != 0) {
                entryFactor = factor * static_cast<float>(ConvertKlotanAttack(record_.finalLevel)) /
                              static_cast<float>(record_.units);
            }
            for (const ChainAttackEntry& entry : record_.entries) {
                mode->AnnounceSkillAttack(gauge, attackerSeat, entry.units, entryFactor, entry.flags);
            }
        }
    } else if (gauge) {
        if (target->IsGumoPlayer()) {
            gauge->AddIncoming(attackerSeat, record_.units);
        } else {
            gauge->AddIncoming(attackerSeat, record_.finalLevel);
            gauge->OnOtherUnitAnnounced(attackerSeat);
        }
    }
    // The target keeps the attacker's garbage waiting while the chain goes on.
    attacker->HoldOjamaAtTarget(targetIndex_);
}

void Obj::Launch() {
    Player::GumoPlayerBase* attacker = GetPlayer(attackerIndex_);
    Player::GumoPlayerBase* target = GetPlayer(targetIndex_);
    if (!attacker || !target) return;
    if (Field::GumoFieldBase* field = attacker->GetField()) fieldValue_ = field->GetFireValue();
    attacker->SetStatusByte(targetIndex_, 1);
    if (BetweenTeams(attacker, target)) {
        AnnounceBetweenTeams(attacker, target);
        if (Step()) finished_ = 1;
        return;
    }
    if (isOffset_) {
        // The attacker's own pending garbage is cancelled at the start.
        const uint32_t cancelled = target->OffsetOjama(record_.units);
        record_.units -= std::min(cancelled, record_.units);
        return;
    }
    if (OjamaGauge::GumoOjamaGaugeBase* gauge = GetTargetGauge(target)) gauge->AddIncoming(senderNumber_, record_.units);
}

// --- Flight ---------------------------------------------------------------------------------

bool Obj::CanLand(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target) {
    if (BetweenTeams(attacker, target) || GameKind() == kKindBigBang) return true;
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    Field::GumoFieldBase* field = target->GetField();
    if (!manager || !field) return true;
    if (manager->IsSmallGroupMode() && !field->SyncPoint2(GetLandingFrame(), 0)) return false;
    if (manager->IsLargeGroupMode() && !field->SyncPoint2(GetLandingFrame(), 0)) return false;
    return true;
}

bool Obj::CheckCancelFrame() {
    Player::GumoPlayerBase* attacker = GetPlayer(attackerIndex_);
    Player::GumoPlayerBase* target = GetPlayer(targetIndex_);
    if (!attacker || !target || landed_) return true;
    if (target->GetFrameCount() < GetLandingFrame()) return true;
    return CanLand(attacker, target);
}

void Obj::Update() {
    if (finished_ || Step()) delete this;
}

bool Obj::Step() {
    Player::GumoPlayerBase* attacker = GetPlayer(attackerIndex_);
    Player::GumoPlayerBase* target = GetPlayer(targetIndex_);
    if (!attacker || !target) return true;
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!reached_) {
        if (manager && manager->IsRelayActive()) {
            reached_ = target->GetFrameCount() >= GetLandingFrame() ? 1 : 0;
        } else {
            progress_ += 1.0f;
            reached_ = progress_ >= static_cast<float>(flight_) ? 1 : 0;
        }
        if (reached_) {
            RequestHitEffect();
            PlayHitSound();
            if (BetweenTeams(attacker, target) && target->GetField()) {
                target->GetField()->StartShake(attacker->UsesFixedHitShake() ? kFixedHitShake : record_.chain);
            }
        }
    }
    if (!landed_) {
        if (target->GetFrameCount() < GetLandingFrame() || !CheckCancelFrame()) return false;
        Arrive();
        landed_ = 1;
    }
    return reached_ && landed_;
}

// --- Landing --------------------------------------------------------------------------------

void Obj::Arrive() {
    Player::GumoPlayerBase* attacker = GetPlayer(attackerIndex_);
    Player::GumoPlayerBase* target = GetPlayer(targetIndex_);
    if (!attacker || !target) return;
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (attackerIndex_ != 0 && target->GetResultFlag()) {
        if (mode) mode->TakeSkillArrival(attacker, target);
        return;
    }
    if (BetweenTeams(attacker, target)) {
        OjamaGauge::GumoOjamaGaugeBase* gauge = GetTargetGauge(target);
        if (gauge && gauge->IsBlocking() && !reflected_ && mode && mode->HasPartyRules()) {
            reflected_ = mode->PartyBlockHolds(target, GetLandingFrame()) ? 1 : 0;
            if (reflected_) {
                if (Manager* manager = Manager::GetCurrentManager()) {
                    manager->ForwardToAttacker(target, attacker, record_, GetLandingFrame(), flight_);
                }
                if (gauge->IsBlocking()) {
                    mode->PlayPartyAnimation("hit", target->GetDisplayPosition());
                    mode->PlaySeForPlayer(targetIndex_, Cue::kBlockHit, 0);
                }
            }
        }
        Deliver(attacker, target);
        if (target->GetField() && target->GetField()->IsLostWaiting()) target->SyncOpponentChain();
        if (!attacker->IsGumoPlayer() && attacker->GetField()) attacker->GetField()->OnOwnAttackArrived();
        return;
    }
    if (isOffset_) {
        LandOffset(target);
        return;
    }
    if (OjamaGauge::GumoOjamaGaugeBase* gauge = GetTargetGauge(target)) gauge->CommitIncoming(senderNumber_, forced_);
    if (forced_) Deliver(attacker, target);
}

void Obj::LandOffset(Player::GumoPlayerBase* target) {
    Field::GumoFieldBase* field = target->GetField();
    OjamaGauge::GumoOjamaGaugeBase* current = target->GetOjamaGauge(-1);
    if (current && current->AnyOtherUnit()) {
        if (record_.finalLevel != 0 && target->GetOjamaTotal() != 0) {
            const uint32_t cancelled = target->OffsetOjama(record_.finalLevel);
            record_.finalLevel -= std::min(cancelled, record_.finalLevel);
            record_.level -= std::min(cancelled, record_.level);
        }
        target->RefreshOjama(-1);
        target->NotifyOffsetTargets();
        if (record_.finalLevel != 0) {
            record_.units = ConvertKlotanAttack(record_.level);
            record_.unitsTotal = ConvertKlotanAttack(record_.finalLevel);
            ForwardRemaining(target);
        }
        return;
    }
    if (record_.units != 0 && target->GetOjamaTotal() != 0) {
        const uint32_t cancelled = target->OffsetOjama(record_.units);
        record_.units -= std::min(cancelled, record_.units);
    }
    target->RefreshOjama(-1);
    target->NotifyOffsetTargets();
    if (record_.units != 0) {
        const uint32_t level = field ? field->GetEntertainmentLevel(record_.unitsTotal, nullptr, nullptr) : 0;
        record_.level = record_.finalLevel = record_.extraLevel + level;
        if (field) field->NotifyEvent(1, -1);
        ForwardRemaining(target);
    } else if (target->GetOjamaTotal() == 0 && field) {
        field->NotifyEvent(3, 0);
    }
}

void Obj::Deliver(Player::GumoPlayerBase* attacker, Player::GumoPlayerBase* target) {
    if (OjamaGauge::GumoOjamaGaugeBase* gauge = GetTargetGauge(target)) gauge->CommitIncoming(senderNumber_, forced_);
    const int32_t kind = GameKind();
    if (target->IsGumoPlayer()) {
        Player::AttackLogRecord log;
        log.attacker = attackerIndex_;
        log.predictedChain = attacker->GetField() ? attacker->GetField()->GetSimulatedChain() : 0;
        log.amount = record_.units;
        log.sourceFlag = sourceFlag_;
        log.inFever = kind == kKindFever ? attacker->GetFeverStateByte() : 0;
        target->PushAttackLog(log);
    }
    if (MatchInProgress() && kind != kKindBigBang && kind != kKindSkillBattle && kind != kKindSkillBattleBoss) {
        if (forced_ || !attacker->IsGumoPlayer()) attacker->CreateEndChainTask(targetIndex_, GetLandingFrame());
    } else {
        Field::GumoFieldBase* field = attacker->GetField();
        const bool chainGoesOn = field && field->GetChainsDone() == record_.chainsDone && !field->IsOver() && !forced_;
        if (!chainGoesOn) attacker->ReleaseOjamaAtTarget(targetIndex_);
    }
    attacker->SetStatusByte(targetIndex_, 0);
    if (target->GetField()) target->GetField()->RunWorkTask(2);
}

void Obj::ForwardRemaining(Player::GumoPlayerBase* target) {
    Field::GumoFieldBase* field = target->GetField();
    if (field) field->SetEndReady(record_.units);
    if (Fire::IManager* fire = Fire::IManager::GetCurrent()) fire->FireAttack(target, 1, record_, GetLandingFrame(), flight_);
    const int32_t kind = GameKind();
    if (MatchInProgress() && kind != kKindBigBang && kind != kKindSkillBattle && target->IsGumoPlayer() && field &&
        record_.chain == record_.predictedChain) {
        target->EndChainToAll(field->EstimateSettleFrame());
    }
}

// --- Hit ------------------------------------------------------------------------------------

void Obj::RequestHitEffect() {
    Effect::Base* effect = Effect::Base::GetCurrent();
    if (!effect) return;
    uint32_t colour = hitColour_;
    if (colour == 0) {
        Player::GumoPlayerBase* attacker = GetPlayer(attackerIndex_);
        const Score::IBase* score = attacker ? attacker->GetScore() : nullptr;
        const uint16_t colours = score ? score->GetStepColours() : 0;
        for (uint32_t c = 1; c <= 5 && colour == 0; ++c) {
            if (colours & (1u << (c - 1))) colour = c;
        }
    }
    effect->RequestFireHit(attackerIndex_, targetIndex_, record_.chain, colour, fieldValue_);
}

void Obj::PlayHitSound() {
    Player::GumoPlayerBase* attacker = GetPlayer(attackerIndex_);
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (!attacker || !attacker->GetField() || !mode) return;
    mode->PlaySeForPlayer(targetIndex_, attacker->GetField()->GetChainCueDefault(record_.chain), 0);
}

}  // namespace Gumo::Fire
