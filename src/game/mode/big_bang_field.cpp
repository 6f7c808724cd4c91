#include "src/game/mode/big_bang_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/game/gumo/action_record.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/mode/big_bang_player.h"
#include "src/game/mode/big_bang_rush_field.h"
#include "src/game/mode/tutorial.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"
#include "src/game/state/game_state.h"
#include "src/system/numeric.h"

namespace Gumo::GameMode::BigBang {
namespace {

using Gumo::GameMode::BigBangMode;

constexpr uint32_t kBigBangVoiceBeaten = 18;
constexpr uint32_t kBigBangVoiceMissed = 19;
constexpr uint32_t kBigBangVoiceDelay = 20;
constexpr uint32_t kBigBangRushStage = 5;
constexpr uint8_t kBigBangActionRoundEnd = 1;
constexpr uint32_t kBigBangTutorialChainStart = 5;
constexpr uint32_t kBigBangTutorialChainEnd = 6;
constexpr uint32_t kBigBangTutorialDrop = 7;
constexpr uint32_t kBigBangTutorialRushChainStart = 9;
constexpr uint32_t kBigBangTutorialRushChainEnd = 10;
constexpr uint32_t kBigBangTutorialReset = 11;
constexpr float kBigBangPanColumnMargin = 2.0f;
constexpr float kBigBangPanRowMargin = 4.0f;
constexpr int32_t kBigBangNoShow = -1;
constexpr uint32_t kBigBangHandicapMask = 7;
constexpr uint32_t kBigBangRawPlayer = 4;  // the manager's selector for the player itself
constexpr int32_t kBigBangContextRoundScores = Gumo::kContextStory;

bool BigBangSkipRequested() {
    const Gumo::Main::Base* main = Gumo::Main::Base::GetCurrent();
    return main && main->IsSkipPlay();
}

// The lesson script hears of the big-bang field's moments through the tutorial bridge.
void TellBigBangTutorial(uint32_t code, uint32_t playerIndex) { Gumo::PassEventToTutorial(code, playerIndex); }

}  // namespace

IBigBangField* BigBangFieldOf(const Gumo::Player::GumoPlayerBase* player) {
    return player ? dynamic_cast<IBigBangField*>(player->GetField()) : nullptr;
}

SeedLengthStep NextSeedLength(int32_t seedLength, int32_t lastChain, bool extraChain, bool fourBlock,
                              bool patternCleared) {
    const int32_t next = lastChain + (extraChain ? 2 : 1);
    int32_t pending = std::min(next, Gumo::GameMode::BigBang::kMaxSeedLength);
    const int32_t floorLength = std::max(seedLength - 1, Gumo::GameMode::BigBang::kMinSeedLength);
    SeedLengthStep step{0, 0, kBigBangNoShow};
    const bool beaten = seedLength < next;
    const bool held = pending >= floorLength && seedLength <= floorLength && (fourBlock || lastChain > 2);
    if (beaten || (!held && fourBlock && patternCleared)) {
        step.voice = kBigBangVoiceBeaten;
        if (!extraChain) step.shown = 1;
    } else if (!held) {
        step.voice = kBigBangVoiceMissed;
        step.shown = 0;
    }
    pending = std::max(pending, floorLength);
    step.seedLength = pending;
    return step;
}

float PatternPanEase(float clock) {
    const int32_t raw = static_cast<int32_t>(std::trunc(clock * static_cast<float>(PatternPan::kEaseSteps)));
    const int32_t index = std::clamp(raw / 16 * 2, 0, PatternPan::kEaseSteps);
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    return PolySin(static_cast<float>(index) * quarter / static_cast<float>(PatternPan::kEaseSteps));
}

void PatternPan::Start(Gumo::Vec2 target) {
    timer_ = kPanFrames;
    target_ = target;
    from_ = offset_;
    clock_ = kEaseFrames;
}

void PatternPan::Step(float dt) {
    if (timer_ > 0.0f) {
        if (clock_ > 0.0f) {
            clock_ -= dt;
            const float e = PatternPanEase(clock_);
            offset_.x = target_.x - (target_.x - from_.x) * e;
            offset_.y = target_.y - (target_.y - from_.y) * e;
        }
        timer_ -= dt;
        if (timer_ <= 0.0f) {
            clock_ = 0.0f;
            from_ = offset_;
        }
        return;
    }
    if (NearlyEqual(offset_.x, 0.0f) && NearlyEqual(offset_.y, 0.0f)) {
        clock_ = 0.0f;
        offset_ = {};
        return;
    }
    clock_ += dt;
    const float drift = ScaledPow(clock_, 1.0f, kDriftBase);
    offset_.x = from_.x * drift;
    offset_.y = from_.y * drift;
}

// --- The shared template -------------------------------------------------------------------------

template <class FieldClass>
BigBangField<FieldClass>::BigBangField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : FieldClass(player, width, height),
      seedLength_(std::min(Gumo::GameMode::BigBang::GetFirstSeedLength(), kMaxChainSeed)) {
    this->SetPhase(kPhaseRushOpen);
}

template <class FieldClass>
BigBangRushState* BigBangField<FieldClass>::Rush() const {
    return RushStateOf(this->GetPlayer());
}

template <class FieldClass>
bool BigBangField<FieldClass>::RushOn() const {
    const BigBangRushState* rush = Rush();
    return rush && rush->IsRushOn();
}

template <class FieldClass>
uint32_t BigBangField<FieldClass>::Handicap() const {
    const Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    const GameState::PlayerSetup* setup = player ? player->GetSetup() : nullptr;
    return setup ? (setup->control & kBigBangHandicapMask) : 0;
}

template <class FieldClass>
void BigBangField<FieldClass>::Start() {
    FieldClass::Start();
    if (BigBangMode* mode = BigBangMode::GetCurrent()) {
        mode->InitHpGauge(this->PlayerIndex(), hp_.GetHp(), hp_.GetHp());
        mode->UpdateHpGauge(this->PlayerIndex());
    }
}

template <class FieldClass>
void BigBangField<FieldClass>::UpdateSeedLength() {
    const SeedLengthStep step =
        NextSeedLength(seedLength_, this->lastChain_, extraChain_, IsFourBlock(), WasPatternCleared());
    const uint32_t index = this->PlayerIndex();
    BigBangMode* mode = BigBangMode::GetCurrent();
    if (step.voice != 0 && mode) mode->PlayVoiceAfter(index, step.voice, kBigBangVoiceDelay);
    if (step.shown != kBigBangNoShow && mode) mode->ShowClearMiss(index, step.shown != 0);
    seedLength_ = pendingSeed_ = step.seedLength;
}

template <class FieldClass>
void BigBangField<FieldClass>::CountLose() {
    loseCount_ = std::min(loseCount_ + 1, kLoseCountMax);
}

template <class FieldClass>
void BigBangField<FieldClass>::Lose() {
    // A lost pattern restarts the field with a shorter one; the field itself plays on.
    this->lastChain_ = 0;
    UpdateSeedLength();
    CountLose();
    RestartAfterPattern();
    this->StartPhaseTimer(kRestartFrames);
}

template <class FieldClass>
bool BigBangField<FieldClass>::IsToppedOut() const {
    return FieldClass::IsToppedOut() || hp_.GetHp() < 1;
}

template <class FieldClass>
bool BigBangField<FieldClass>::IsInStep(uint32_t lead) const {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRelayActive()) return true;
    return manager->IsFrameSynced(this->PlayerIndex(), lead);
}

template <class FieldClass>
bool BigBangField<FieldClass>::SyncPoint(uint32_t lead) {
    if (IsInStep(lead)) return true;
    this->AbortStep();
    return false;
}

template <class FieldClass>
bool BigBangField<FieldClass>::CheckOnlineReady() {
    if (!Gumo::NetPlay::IsOnlineMatch()) return FieldClass::CheckOnlineReady();
    const BigBangMode* mode = BigBangMode::GetCurrent();
    if (mode && mode->IsSequenceActive()) return false;
    const bool endWaitOver = mode && mode->GetState() == BigBangMode::kStateEndWait && this->IsOver();
    const bool waitDue = this->GetPhase() == kPhaseCharge || endWaitOver || IsRushWaitOver();
    if (waitDue && !IsInStep(0)) return false;
    return FieldClass::CheckOnlineReady();
}

template <class FieldClass>
void BigBangField<FieldClass>::AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t flight) {
    const Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    SendToOwnGauge(record, player ? player->GetFrameCount() : 0, flight);
}

template <class FieldClass>
void BigBangField<FieldClass>::SendChainAttack() {
    if (this->chainCount_ != 0) AdvanceRushPattern();
    FieldClass::SendChainAttack();
}

AllClearExecTask::AllClearExecTask(Gumo::Player::GumoPlayerBase* player, uint32_t expiry)
    : WorkClass(player && player->GetField() ? player->GetField()->GetWorkTask(0) : nullptr),
      player_(player),
      expiry_(expiry) {}

void AllClearExecTask::Exec() {
    if (player_ && player_->GetFrameCount() < expiry_) return;
    delete this;
}

template <class FieldClass>
void BigBangField<FieldClass>::OnAllClear() {
    const BigBangRushState* rush = Rush();
    Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    // Without a work task nothing would run or delete the work.
    if (rush && rush->QueuesAllClearTask() && player && this->GetWorkTask(0)) {
        new AllClearExecTask(player, player->GetFrameCount() + AllClearExecTask::kDelayFrames);
    }
    if (!RushOn()) {
        FieldClass::OnAllClear();
        return;
    }
    this->PlayCue(Gumo::Cue::kAllClear);
    if (Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent()) effect->RequestAllClearFont(this->PlayerIndex());
    ++this->allClears_;
    this->LogAllClearAction();
}

template <class FieldClass>
void BigBangField<FieldClass>::NotifyChainStartTutorial() {
    TellBigBangTutorial(RushOn() ? kBigBangTutorialRushChainStart : kBigBangTutorialChainStart, this->PlayerIndex());
}

template <class FieldClass>
void BigBangField<FieldClass>::NotifyChainEndTutorial() {
    TellBigBangTutorial(RushOn() ? kBigBangTutorialRushChainEnd : kBigBangTutorialChainEnd, this->PlayerIndex());
}

template <class FieldClass>
void BigBangField<FieldClass>::StartPatternPan() {
    // From the middle of the field towards where the last chain went off.
    const Gumo::Vec2 chainPlace = *this->GetColumnItem(0);
    const float columns = static_cast<float>(this->GetColumnCount());
    const float rows = static_cast<float>(this->GetRowCount());
    pan_.Start({chainPlace.x - (columns - kBigBangPanColumnMargin) * 0.5f,
                chainPlace.y - (rows - kBigBangPanRowMargin) * 0.5f});
}

template <class FieldClass>
void BigBangField<FieldClass>::StepPatternPan() {
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    pan_.Step(manager ? manager->GetSpeed() : 1.0f);
}

template <class FieldClass>
void BigBangField<FieldClass>::PhaseAllClearCheck() {
    FieldClass::PhaseAllClearCheck();
    if (this->lastChain_ == 0 || !RushOn()) return;
    // Every played pattern ends with a fresh field.
    UpdateSeedLength();
    CountLose();
    RestartAfterPattern();
    this->StartPhaseTimer(kRestartFrames);
    this->lastChain_ = 0;
}

template <class FieldClass>
bool BigBangField<FieldClass>::PhaseTurnEndCheck() {
    if (this->HasBusyObject() || !this->IsShakeIdle()) return false;
    const BigBangMode* mode = BigBangMode::GetCurrent();
    const Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    const bool timeUp = mode && player && mode->IsTimeUp(player->GetFrameCount());
    // A field stuck at its top when the time is up closes its round too: a four-block field
    // whose pattern keeps it topped out would otherwise hold every other field in its charge.
    if (RushOn() && (timeUp || BigBangSkipRequested()) && (!IsToppedOut() || IsFourBlock())) {
        RestartAfterPattern();
        this->StartPhaseTimer(kRoundEndFrames);
        hp_.EndRound();
        pendingSeed_ = 0;
        extraChain_ = false;
        seedLength_ = std::min(Gumo::GameMode::BigBang::GetFirstSeedLength(), kMaxChainSeed);
        this->SetPhase(kPhaseRushClose);
        return false;
    }
    return FieldClass::PhaseTurnEndCheck();
}

template <class FieldClass>
void BigBangField<FieldClass>::RunPhases() {
    const BigBangMode* mode = BigBangMode::GetCurrent();
    if (!mode || !mode->IsSequenceActive()) {
        FieldClass::RunPhases();
        return;
    }
    switch (this->GetPhase()) {
        case kPhaseCharge: this->SetPhase(kPhaseAttackA); return;
        case kPhaseAttackA: this->SetPhase(kPhaseAttackB); return;
        case kPhaseAttackB: FinishBigBang(); return;
        default: return;  // a field in rush open waits there until the sequence ends
    }
}

template <class FieldClass>
void BigBangField<FieldClass>::FinishBigBang() {
    this->SetPhase(kPhaseRushOpen);
    ResetRushStage();
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    Gumo::ActionRecord record;
    this->FillActionRecord(&record, kBigBangActionRoundEnd, static_cast<uint32_t>(hp_.GetMax()));
    manager->AddActionLog(record);
}

template <class FieldClass>
bool BigBangField<FieldClass>::DropChainSeed() {
    if (pendingSeed_ > 0) {
        Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
        if (Gumo::ChainSeed::ISeed* seed = player ? player->GetChainSeed() : nullptr) {
            seed->SelectSeed(static_cast<uint8_t>(std::clamp(pendingSeed_, 0, 255)), -1);
        }
        pendingSeed_ = 0;
    }
    return FieldClass::DropChainSeed();
}

template <class FieldClass>
void BigBangField<FieldClass>::OnChainEnd() {
    this->lastChain_ = this->chainCount_;
    FieldClass::OnChainEnd();
}

template <class FieldClass>
void BigBangField<FieldClass>::ResetHp() {
    const Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    uint32_t opponents = 0;
    if (player && manager) {
        for (uint32_t i = 0; i < manager->GetPlayerCount(); ++i) {
            const Gumo::Player::GumoPlayerBase* other = manager->GetPlayer(i, kBigBangRawPlayer);
            if (other && other->GetTeamIndex() != player->GetTeamIndex()) ++opponents;
        }
    }
    // Without an opponent the table's first row (one opponent) is read.
    hp_.Reset(opponents, Handicap());
}

template <class FieldClass>
bool BigBangField<FieldClass>::TakeDamage() {
    const Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    // A skipped round costs the people nothing.
    if (BigBangSkipRequested() && player && !player->HasThink()) return false;
    const bool emptied = hp_.TakeHit(Handicap());
    if (BigBangMode* mode = BigBangMode::GetCurrent()) mode->SetHpGaugeValue(this->PlayerIndex(), hp_.GetHp());
    return emptied;
}

template <class FieldClass>
void BigBangField<FieldClass>::EndRound() {
    Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    BigBangMode* mode = BigBangMode::GetCurrent();
    const uint32_t index = this->PlayerIndex();
    if (BigBangSkipRequested() && player && player->HasThink()) hp_.Empty();
    if (hp_.GetHp() < 1) {
        Gumo::Field::GumoFieldBase::Lose();
        if (mode) mode->SetHpGaugeFlag(index, 0);
    }
    Gumo::Score::IBase* score = player ? player->GetScore() : nullptr;
    const uint32_t points = score ? score->GetScore() : 0;
    if (mode) mode->AddScoreTotal(index, points);
    if (GetGameState()->playContext == kBigBangContextRoundScores) {
        if (mode) mode->SetScoreBase(index, points);
    } else if (score) {
        score->SetScore(0);
        score->BuildTotalDigits();
    }
    ++roundCount_;
    this->StartPhaseTimer(kRoundStartFrames);
    ResetRushStage();
    this->SetPhase(kPhaseRushOpen);
}

template class BigBangField<Gumo::Field::RushField>;
template class BigBangField<Klotan::GameMode::RushField>;

// --- The blob twin -------------------------------------------------------------------------------

BigBangBlobField::BigBangBlobField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : BigBangField(player, width, height) {
    ResetDeathColumns();
}

void BigBangBlobField::ResetDeathColumns() {
    Gumo::Field::RushField::ResetDeathColumns();
    if (deathColumns_.size() > kSecondLosingColumn) deathColumns_[kSecondLosingColumn] = 1;
}

void BigBangBlobField::RushStageOpen() {
    Gumo::Field::RushField::RushStageOpen();
    if (player_) {
        if (auto* gauge = player_->GetOjamaGauge(player_->GetCurrentGaugeIndex())) gauge->ResetAppearance();
    }
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->SetPlayerStage(PlayerIndex(), kBigBangRushStage);
    if (BigBangMode* mode = BigBangMode::GetCurrent()) mode->SetHpGaugeFlag(PlayerIndex(), 0);
}

void BigBangBlobField::StartRush() {
    Gumo::Field::RushField::StartRush();
    if (player_) player_->SetCurrentGaugeIndex(0);
    Reset();
    if (BigBangRushState* rush = Rush()) rush->SetRushFlag(true);
}

void BigBangBlobField::RushStageDrop() {
    Gumo::Field::RushField::RushStageDrop();
    SetSpeedBase(static_cast<float>(kDropSpeedPercent) * 0.01f);
    pendingSeed_ = seedLength_ + (extraChain_ ? 1 : 0);
    TellBigBangTutorial(kBigBangTutorialDrop, PlayerIndex());
}

void BigBangBlobField::RushStageHook() {
    // The round's first pattern drops at once.
    resolution_.SetPhase(DropChainSeed() ? 5 : 10);
}

void BigBangBlobField::EndRush() {
    Gumo::Field::RushField::EndRush();
    if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->IsRestartBlocked()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
    if (BigBangRushState* rush = Rush()) rush->SetRushFlag(false);
}

void BigBangBlobField::RushStageReset() {
    Gumo::Field::RushField::RushStageReset();
    SetSpeedBase(1.0f);
    resolution_.SetPhase(kPhaseCharge);
    TellBigBangTutorial(kBigBangTutorialReset, PlayerIndex());
}

void BigBangBlobField::NextRushPattern() {
    Gumo::Field::RushField::NextRushPattern();
    StartPatternPan();
}

void BigBangBlobField::UpdateRushTimer() {
    Gumo::Field::RushField::UpdateRushTimer();
    StepPatternPan();
}

void BigBangBlobField::SendToOwnGauge(const Gumo::ChainAttackRecord& record, uint32_t frame, uint32_t flight) {
    Gumo::Fire::Manager* fire = Gumo::Fire::Manager::GetCurrentManager();
    if (fire && player_) fire->SendToOwnGauge(player_, record, frame, flight);
}

// --- The four-block twin -------------------------------------------------------------------------

void BigBangKlotanField::Update() {
    Klotan::GameMode::RushField::Update();
    StepPatternPan();
}

void BigBangKlotanField::AdvanceRushPattern() {
    NextRushPattern();
    StartPatternPan();
}

void BigBangKlotanField::SendToOwnGauge(const Gumo::ChainAttackRecord& record, uint32_t frame, uint32_t flight) {
    Klotan::Fire::Manager* fire = Klotan::Fire::Manager::GetCurrent();
    if (fire && player_) fire->SendToOwnGauge(player_, record, frame, flight);
}

void BigBangKlotanField::RestartAfterPattern() {
    Reset();
    ClearBlockOut();
    comboCount_ = 0;
    StartEntry();
}

void BigBangKlotanField::RunPhases() {
    const uint32_t phase = GetPhase();
    if (rushStageReset_ && (phase == kPhaseRushOpen || phase == kPhaseRushClose)) {
        RestartRushStages();
        rushStageReset_ = false;
    }
    const BigBangMode* mode = BigBangMode::GetCurrent();
    if (mode && mode->IsSequenceActive()) {
        BigBangField::RunPhases();
        return;
    }
    // The close of the rush leads to the charge phase, not back to play.
    if (phase == kPhaseRushClose && GetRushStage() >= 3) {
        RestartRushStages();
        if (BigBangRushState* rush = Rush()) rush->SetRushFlag(false);
        SetSpeedBase(1.0f);
        resolution_.SetPhase(kPhaseCharge);
        return;
    }
    const bool wasOn = IsRushActive();
    BigBangField::RunPhases();
    if (phase != kPhaseRushOpen || wasOn || !IsRushActive()) return;
    // The rush has just opened: a clean field and the round's first pattern.
    if (player_) player_->SetCurrentGaugeIndex(0);
    Reset();
    SetSpeedBase(static_cast<float>(kDropSpeedPercent) * 0.01f);
    pendingSeed_ = seedLength_ + (extraChain_ ? 1 : 0);
    if (BigBangRushState* rush = Rush()) rush->SetRushFlag(true);
}

}  // namespace Gumo::GameMode::BigBang
