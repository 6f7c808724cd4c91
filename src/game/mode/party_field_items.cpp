#include "src/game/mode/party_field_items.h"

#include <algorithm>

#include "src/game/gumo/action_record.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_player.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::GameMode::Party {
namespace {

constexpr uint32_t kFieldItemsHinderDark = 0;
constexpr uint32_t kFieldItemsHinderSpeed = 1;
constexpr uint32_t kFieldItemsRevivalEndVoice = 34;
constexpr uint32_t kFieldItemsOnlineStepLead = 23;

Manager* FieldItemsManager() { return Manager::GetCurrent(); }

bool FieldItemsOnline() {
    const Manager* manager = FieldItemsManager();
    return manager && manager->IsRelayActive();
}

}  // namespace

PartyFieldItems::PartyFieldItems(Field::GumoFieldBase* field, PartyItemFieldHooks* hooks) : field_(field), hooks_(hooks) {}

Player::GumoPlayerBase* PartyFieldItems::Owner() const { return field_->GetPlayer(); }

uint32_t PartyFieldItems::Frame() const {
    const Player::GumoPlayerBase* owner = Owner();
    return owner ? owner->GetFrameCount() : 0;
}

uint8_t PartyFieldItems::Index() const {
    const Player::GumoPlayerBase* owner = Owner();
    return owner ? owner->GetPlayerIndex() : 0;
}

bool PartyFieldItems::MayTakeItems() const {
    const Player::GumoPlayerBase* owner = Owner();
    const PartyMode* mode = PartyMode::GetCurrent();
    if (!owner || !mode || field_->IsOver() || owner->IsFinished()) return false;
    return PartyMode::GetPartyPlayContext() == kContextSpecialRules || mode->IsWithinTime(owner->GetFrameCount());
}

// --- Use and application -------------------------------------------------------------------------

void PartyFieldItems::UseItem(uint32_t kind) {
    if (kind >= kItemKinds || !MayTakeItems()) return;
    if (Manager* manager = FieldItemsManager(); manager && manager->IsRecordingReplay()) {
        ActionRecord record;
        field_->FillActionRecordByte(&record, static_cast<uint8_t>(kind));
        manager->AddActionLog(record);
    }
    if (IsBadItem(kind)) QueueItemForOpponents(kind);
    else QueueItemForSelf(kind);
}

void PartyFieldItems::QueueItemForSelf(uint32_t kind) {
    const uint32_t due = Frame() + kItemDelayFrames;
    if (FieldItemsOnline() && kind == kItemScoreSteal) {
        if (PartyMode* mode = PartyMode::GetCurrent()) mode->StartScoreVacuum(Index(), due);
    }
    QueueItem(kind, due);
}

void PartyFieldItems::QueueOnField(Player::GumoPlayerBase* target, uint32_t kind, uint32_t due) const {
    if (PartyFieldItems* items = PartyItemsOf(target)) items->QueueItem(kind, due);
}

void PartyFieldItems::QueueItemForOpponents(uint32_t kind) {
    Manager* manager = FieldItemsManager();
    const Player::GumoPlayerBase* user = Owner();
    if (!manager || !user) return;
    const uint32_t due = Frame() + kItemDelayFrames;
    for (uint32_t i = 0; i < PartyMode::kMaxPlayers; ++i) {
        Player::GumoPlayerBase* other = manager->GetPlayerRaw(i);
        if (other && other->GetTeamIndex() != user->GetTeamIndex()) QueueOnField(other, kind, due);
    }
}

void PartyFieldItems::ApplyItem(uint32_t kind) {
    Player::GumoPlayerBase* owner = Owner();
    PartyMode* mode = PartyMode::GetCurrent();
    if (kind >= kItemKinds || !owner || !mode || !MayTakeItems()) return;
    bool reported = true;
    switch (kind) {
        case kItemPowerUp: SetPartyPowerUp(owner, true); break;
        case kItemFieldClear:
            hooks_->ClearGarbage();
            if (OjamaGauge::GumoOjamaGaugeBase* gauge = owner->GetOjamaGauge(0)) gauge->RefreshTotal(-1, 0);
            break;
        case kItemReflect: StartReflect(); break;
        case kItemSpeedUp:
            field_->ApplyFallLevel(hooks_->SpeedUpFallLevel());
            SetSlowMove(false, true);
            break;
        case kItemDarkness:
            if (darknessEnd_ == 0) {
                mode->SetSpotLight(Index(), true, kDarknessFrames);
                SetSlowMove(true, true);
                darknessEnd_ = Frame() + kDarknessFrames;
            }
            break;
        case kItemKeyLock: StartKeyLock(); break;
        case kItemScoreSteal:
            if (FieldItemsOnline()) CommitPartyStolenScore(owner);
            else mode->StealScore(Index());
            break;
        default: {
            const bool taken = hooks_->ApplyRuleSetItem(kind);
            // Items 8 and 10 a field does not take are not reported; 7 and 9 are.
            reported = taken || kind == kItemSpecialPieces || kind == kItemSingleColor;
            if (!taken) {
                if (reported) mode->NotifyItem(Index(), kind);
                return;
            }
            break;
        }
    }
    if (const uint32_t sound = ItemSoundOf(kind)) PlaySeForPlayer(Index(), sound, 0);
    if (reported) mode->NotifyItem(Index(), kind);
}

bool PartyFieldItems::SyncDueItems() {
    if (effects_.Empty()) return true;
    if (FieldItemsOnline()) {
        for (uint8_t i = 0; i < effects_.Count(); ++i) {
            const EffectQueue::Entry& entry = effects_.At(i);
            if (Frame() >= entry.due && PartyMode::NeedsSyncBeforeApply(entry.kind) && !field_->SyncPoint(0)) return false;
        }
        return true;
    }
    if (Frame() >= effects_.Head().due) return field_->SyncPoint(0);
    return true;
}

void PartyFieldItems::ApplyDueItems() {
    while (!effects_.Empty() && Frame() >= effects_.Head().due) {
        const uint32_t kind = effects_.Head().kind;
        effects_.Pop();
        ApplyItem(kind);
    }
}

void PartyFieldItems::ExpireEffects() {
    Player::GumoPlayerBase* owner = Owner();
    if (!owner) return;
    const uint32_t frame = Frame();
    const auto expired = [frame](uint32_t end) { return end != 0 && frame > end; };
    if (expired(powerUpEnd_)) {
        SetPartyPowerUp(owner, false);
        powerUpEnd_ = 0;
    }
    if (expired(reflectEnd_)) {
        if (OjamaGauge::GumoOjamaGaugeBase* gauge = owner->GetOjamaGauge(0)) gauge->SetBlocking(false);
        reflectEnd_ = 0;
    }
    if (expired(speedEnd_)) {
        const HandicapEntry& entry = GetHandicapEntry(PartyMode::GetHandicapOf(Index()));
        field_->ApplyFallLevel(owner->IsGumoPlayer() ? entry.fallLevel : entry.klotanFallLevel);
        SetSlowMove(false, false);
        speedEnd_ = 0;
    }
    if (expired(keyLockEnd_)) {
        SetKeyLock(false);
        keyLockEnd_ = 0;
    }
    if (expired(darknessEnd_)) {
        if (PartyMode* mode = PartyMode::GetCurrent()) mode->SetSpotLight(Index(), false, 0);
        SetSlowMove(true, false);
        darknessEnd_ = 0;
    }
}

void PartyFieldItems::EndBadEffects() {
    const uint32_t frame = Frame();
    if (speedEnd_ != 0) speedEnd_ = frame;
    if (keyLockEnd_ != 0) keyLockEnd_ = frame;
    if (darknessEnd_ != 0) darknessEnd_ = frame;
    if (PartyMode* mode = PartyMode::GetCurrent()) mode->SetSpotLight(Index(), false, 0);
    hooks_->EndNextEffect();
}

void PartyFieldItems::StartPowerUp() { powerUpEnd_ = Frame() + kPowerUpFrames; }

void PartyFieldItems::StartReflect() {
    Player::GumoPlayerBase* owner = Owner();
    if (!owner) return;
    if (OjamaGauge::GumoOjamaGaugeBase* gauge = owner->GetOjamaGauge(0)) {
        gauge->SetBlocking(true);
        gauge->ClearAll();
        gauge->RefreshTotal(-1, 0);
    }
    reflectEnd_ = Frame() + kReflectFrames;
    if (PartyMode* mode = PartyMode::GetCurrent()) mode->PlayPlayerEffect(owner->GetDisplayPosition(), "in", 0);
}

void PartyFieldItems::StartKeyLock() {
    SetKeyLock(true);
    if (keyLockEnd_ == 0) keyLockEnd_ = Frame() + kKeyLockFrames;
}

void PartyFieldItems::OnFallLevelApplied() {
    if (speedEnd_ == 0) speedEnd_ = Frame() + kSpeedUpFrames;
}

void PartyFieldItems::SetKeyLock(bool on) const {
    const Player::GumoPlayerBase* owner = Owner();
    Operate::IOperate* operate = owner ? owner->GetOperate() : nullptr;
    if (auto* blob = dynamic_cast<Operate::GumoOperateBase*>(operate)) blob->SetRotationLock(on);
    else if (auto* klotan = dynamic_cast<Klotan::Operate::Base*>(operate)) klotan->SetRotationDisabled(on);
}

void PartyFieldItems::SetSlowMove(bool darkness, bool on) const {
    const Player::GumoPlayerBase* owner = Owner();
    if (!owner || !owner->HasThink() || !owner->GetThink()) return;
    owner->GetThink()->SetHinderedMoves(darkness ? kFieldItemsHinderDark : kFieldItemsHinderSpeed, on);
}

void PartyFieldItems::RestartBrain() const {
    const Player::GumoPlayerBase* owner = Owner();
    if (!owner || !owner->HasThink() || !owner->GetThink()) return;
    owner->GetThink()->ResetCounters();
    owner->GetThink()->Update(0);
}

// --- Turn bookkeeping ----------------------------------------------------------------------------

uint8_t PartyFieldItems::TakeObtainedFlags() {
    const uint8_t flags = obtainedFlags_;
    obtainedFlags_ = 0;
    return flags;
}

bool PartyFieldItems::DropQueuedItems() {
    PartyMode* mode = PartyMode::GetCurrent();
    if (!mode) return false;
    uint32_t kind = mode->PopItem(Index());
    if (kind == kItemNone) return false;
    // The queue holds at most eight items, so this ends.
    for (; kind != kItemNone; kind = mode->PopItem(Index())) hooks_->DropItem(kind);
    return true;
}

void PartyFieldItems::TopUpItems() {
    PartyMode* mode = PartyMode::GetCurrent();
    if (!mode) return;
    const uint32_t want = mode->GetItemsPerGrant();
    const uint32_t have = hooks_->CountItems() + mode->GetQueuedItemCount(Index());
    for (uint32_t i = have; i < want; ++i) mode->PushItem(Index());
}

void PartyFieldItems::PushStartItems() {
    PartyMode* mode = PartyMode::GetCurrent();
    if (!mode) return;
    for (uint32_t i = 0; i < mode->GetItemsPerGrant(); ++i) mode->PushItem(Index());
}

// --- Knock-out -----------------------------------------------------------------------------------

PartyFieldItems::KnockoutOutcome PartyFieldItems::JudgeTopOut() const {
    const PartyMode* mode = PartyMode::GetCurrent();
    const Player::GumoPlayerBase* owner = Owner();
    if (!mode || !owner) return KnockoutOutcome::kLose;
    if (mode->IsWithinTime(owner->GetFrameCount())) return KnockoutOutcome::kRevive;
    if (PartyMode::GetPartyPlayContext() != kContextSpecialRules) return KnockoutOutcome::kLose;
    const Manager* manager = FieldItemsManager();
    const Player::GumoPlayerBase* opponent = manager ? manager->GetPlayerRaw(1) : nullptr;
    const bool opponentLive = opponent && !opponent->IsFieldOver() && opponent->GetState() != 0;
    return opponentLive ? KnockoutOutcome::kLose : KnockoutOutcome::kReviveOnly;
}

void PartyFieldItems::BeginRevival(bool knockedOut) {
    effects_.Clear();
    if (knockedOut) revived_ = 1;
    if (PartyMode* mode = PartyMode::GetCurrent()) mode->AwardKnockoutBonus(Index(), 1);
    PushStartItems();
    RestartBrain();
}

bool PartyFieldItems::EndRevival() {
    if (!revived_) return true;
    if (!field_->SyncPoint(0)) return false;
    if (Player::GumoPlayerBase* owner = Owner()) owner->ClearOjama();
    EndBadEffects();
    PlayVoice(Index(), kFieldItemsRevivalEndVoice, 0, true);
    revived_ = 0;
    return true;
}

// --- Score transfers -----------------------------------------------------------------------------

void PartyFieldItems::AddScoreLater(uint32_t amount, uint32_t dueFrame) {
    if (scoreTasks_.size() >= kMaxScoreTasks) return;
    scoreTasks_.push_back({amount, dueFrame, Index(), false});
}

void PartyFieldItems::StartVacuum(uint32_t receiver, uint32_t dueFrame) {
    if (scoreTasks_.size() >= kMaxScoreTasks) {
        // The receiver still banks its steal, with nothing taken from this field.
        if (Manager* manager = FieldItemsManager()) AddPartyStolenScore(manager->GetPlayerRaw(receiver), 0);
        return;
    }
    scoreTasks_.push_back({0, dueFrame, static_cast<uint8_t>(receiver), true});
}

bool PartyFieldItems::RunScoreTask(const ScoreTask& task) {
    Manager* manager = FieldItemsManager();
    PartyMode* mode = PartyMode::GetCurrent();
    Player::GumoPlayerBase* owner = Owner();
    if (!manager || !mode) return false;
    if (task.vacuum) {
        Player::GumoPlayerBase* receiver = manager->GetPlayerRaw(task.receiver);
        if (!receiver) return true;
        if (owner && Frame() < task.due) return false;
        AddPartyStolenScore(receiver, owner ? mode->TakeVacuumedPoints(task.receiver, Index()) : 0);
        return true;
    }
    if (!owner) return false;
    if (!manager->IsPlaying()) return true;
    if (Frame() < task.due) return false;
    if (Score::IBase* score = owner->GetScore()) {
        score->AddScore(task.amount, false);
        score->BuildTotalDigits();
    }
    mode->ShowScoreChange(Index(), static_cast<int32_t>(std::min<uint32_t>(task.amount, INT32_MAX)));
    return true;
}

void PartyFieldItems::RunScoreTasks() {
    std::erase_if(scoreTasks_, [this](const ScoreTask& task) { return RunScoreTask(task); });
}

// --- Step ----------------------------------------------------------------------------------------

bool PartyFieldItems::IsGoodEffectActive() const {
    return powerUpEnd_ != 0 || reflectEnd_ != 0 || hooks_->HasGoodRuleSetEffect();
}

bool PartyFieldItems::IsBadEffectActive() const {
    return speedEnd_ != 0 || keyLockEnd_ != 0 || darknessEnd_ != 0 || hooks_->HasBadRuleSetEffect();
}

bool PartyFieldItems::IsInStepOnline() const {
    Manager* manager = FieldItemsManager();
    if (!manager || !manager->IsRelayActive()) return true;
    const PartyMode* mode = PartyMode::GetCurrent();
    const Player::GumoPlayerBase* owner = Owner();
    if (mode && owner && mode->HoldsFieldAt(owner->GetFrameCount())) return false;
    return manager->IsFrameSynced(Index(), kFieldItemsOnlineStepLead);
}

void PartyFieldItems::ShowEffectState() {
    if (PartyMode* mode = PartyMode::GetCurrent()) mode->ShowEffectState(Index(), IsGoodEffectActive(), IsBadEffectActive());
}

void PartyFieldItems::RecordScoreSecond() {
    constexpr uint32_t kFieldItemsFramesPerSecond = 60;
    PartyMode* mode = PartyMode::GetCurrent();
    const Player::GumoPlayerBase* owner = Owner();
    if (!mode || !owner || owner->GetFrameCount() % kFieldItemsFramesPerSecond != 0) return;
    const Score::IBase* score = owner->GetScore();
    mode->RecordScoreSecond(Index(), score ? score->GetScore() : 0);
}

PartyFieldItems* PartyItemsOf(Player::GumoPlayerBase* player) {
    auto* hooks = player ? dynamic_cast<PartyItemFieldHooks*>(player->GetField()) : nullptr;
    return hooks ? hooks->Items() : nullptr;
}

}  // namespace Gumo::GameMode::Party
