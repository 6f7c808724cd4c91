#include "src/game/klogumo/fire/fire_obj.h"

#include <bit>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/fire/fire_manager.h"

namespace KloGumo::Fire {
namespace {

// The player lookup the match rules use.
constexpr uint32_t kFireObjAnySelector = 2;

constexpr uint32_t kStepMarks = 0x3F;  // the five blob colours and the line clear

TaskBase* WorkTaskOf(Gumo::Player::GumoPlayerBase* target) {
    Gumo::Field::GumoFieldBase* field = target ? target->GetField() : nullptr;
    return field ? field->GetWorkTask(0) : nullptr;
}

}  // namespace

Obj::Obj(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target,
         const Gumo::ChainAttackRecord& record, uint32_t startFrame, uint32_t flightFrames, uint8_t gaugeIndex)
    : WorkClass(WorkTaskOf(target)),
      record_(record),
      sourceIndex_(source->GetPlayerIndex()),
      targetIndex_(target->GetPlayerIndex()),
      gaugeIndex_(gaugeIndex),
      flightFrames_(flightFrames),
      startFrame_(startFrame) {}

Gumo::Player::GumoPlayerBase* Obj::Player(uint8_t index) const {
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    return match ? match->GetPlayer(index, kFireObjAnySelector) : nullptr;
}

Gumo::OjamaGauge::GumoOjamaGaugeBase* Obj::TargetGauge(Gumo::Player::GumoPlayerBase* target) const {
    const bool second = gaugeIndex_ != 0 && target->GetCurrentGaugeIndex() != 0;
    return target->GetOjamaGauge(second ? gaugeIndex_ : 0);
}

bool Obj::Start() {
    Gumo::Player::GumoPlayerBase* source = Player(sourceIndex_);
    Gumo::Player::GumoPlayerBase* target = Player(targetIndex_);
    if (!source || !target) return true;
    source->SetStatusByte(targetIndex_, 1);
    if (Gumo::Field::GumoFieldBase* field = source->GetField()) fieldCode_ = field->GetFieldType();
    if (target->GetTeamIndex() == source->GetTeamIndex()) {
        record_.units -= target->OffsetOjama(record_.units);
        return true;
    }
    if (Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = TargetGauge(target)) gauge->AddIncoming(sourceIndex_, record_.units);
    source->HoldOjamaAtTarget(targetIndex_);
    return Update();
}

bool Obj::Update() {
    Gumo::Player::GumoPlayerBase* source = Player(sourceIndex_);
    Gumo::Player::GumoPlayerBase* target = Player(targetIndex_);
    if (!source || !target) {
        delete this;
        return false;
    }
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    const bool relay = match && match->IsRelayActive();
    const uint32_t landingFrame = startFrame_ + flightFrames_;
    if (!hitShown_) {
        bool due = false;
        if (relay) {
            due = target->GetFrameCount() >= landingFrame;
        } else {
            timer_ += 1.0f;
            due = timer_ >= static_cast<float>(flightFrames_);
        }
        if (due) {
            hitShown_ = 1;
            const Gumo::Score::IBase* score = source->GetScore();
            const uint32_t marks = score ? score->GetStepColours() & kStepMarks : 0;
            const uint32_t colour = marks ? 1u + static_cast<uint32_t>(std::countr_zero(marks)) : 0u;
            if (Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent()) {
                effect->RequestFireHit(sourceIndex_, targetIndex_, Level(), colour, fieldCode_);
            }
            PlayHitCue(source);
            if (source->GetTeamIndex() != target->GetTeamIndex() && target->GetField()) {
                target->GetField()->StartShake(Level());
            }
        }
    }
    if (!applied_ && target->GetFrameCount() >= landingFrame && CanArrive(source, target)) {
        Arrive();
        applied_ = 1;
    }
    if (hitShown_ && applied_) {
        delete this;
        return false;
    }
    return true;
}

void Obj::PlayHitCue(Gumo::Player::GumoPlayerBase* source) {
    Gumo::Field::GumoFieldBase* field = source ? source->GetField() : nullptr;
    Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    if (field && mode) mode->PlaySeForPlayer(targetIndex_, field->GetChainCueHigh(record_.chain), 0);
}

bool Obj::CanArrive(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target) {
    if (source->GetTeamIndex() != target->GetTeamIndex()) return true;
    Gumo::IManager* match = Gumo::IManager::GetCurrent();
    if (!match || !match->IsRelayActive()) return true;
    return target->GetField() && target->GetField()->SyncPoint(0);
}

void Obj::Arrive() {
    Gumo::Player::GumoPlayerBase* source = Player(sourceIndex_);
    Gumo::Player::GumoPlayerBase* target = Player(targetIndex_);
    if (!source || !target) return;
    if (source->GetTeamIndex() != target->GetTeamIndex()) {
        ApplyToTarget(source, target);
        if (target->GetField() && target->GetField()->IsLostWaiting()) target->StepOnline();
        return;
    }
    if (record_.units != 0 && target->GetOjamaTotal() != 0) record_.units -= target->OffsetOjama(record_.units);
    target->RefreshOjama(-1);
    if (target->GetField()) target->GetField()->UpdateTargets();
    if (record_.units > 0) ForwardRest(source);
}

void Obj::ApplyToTarget(Gumo::Player::GumoPlayerBase* source, Gumo::Player::GumoPlayerBase* target) {
    if (Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = TargetGauge(target)) gauge->CommitIncoming(sourceIndex_, 0);
    Gumo::Field::GumoFieldBase* field = source->GetField();
    // The hold on this garbage ends with the chain that sent it.
    if (field && record_.chainsDone != field->GetChainsDone()) source->ReleaseOjamaAtTarget(targetIndex_);
    source->SetStatusByte(targetIndex_, 0);
}

void Obj::ForwardRest(Gumo::Player::GumoPlayerBase* source) {
    Manager* manager = Manager::GetCurrent();
    if (!manager) return;
    Gumo::ChainAttackRecord rest = record_;
    // The rest is a new attack of the source's chain: its targets' gauges are captured for it
    // as for any attack the chain makes.
    if (Gumo::Field::GumoFieldBase* field = source->GetField()) field->SetEndReady(rest.units);
    manager->FireAttack(source, 1, rest, startFrame_ + flightFrames_, flightFrames_);
}

}  // namespace KloGumo::Fire
