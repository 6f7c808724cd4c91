#include "src/game/gumo/field/gumo_field_fever.h"

#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/blob_rules/fever_gauge.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_fever_player.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Field {
namespace {

constexpr uint32_t kAllClearDelay = 16;
constexpr uint32_t kLongerVoice = 18;
constexpr uint32_t kShorterVoice = 19;
constexpr uint32_t kVoiceDelay = 20;
constexpr uint32_t kVoiceTimeFloor = 30;
constexpr float kEffectFrames = 30.0f;
constexpr int32_t kFeverLosingColumn = 4;

}  // namespace

FeverField::FeverField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : RushField(player, width, height),
      gameKind_(static_cast<uint32_t>(GetGameState()->gameKind)),
      playContext_(static_cast<uint32_t>(GetGameState()->playContext)) {
    resolution_.SetPhase(8);
    savedKinds_.assign(static_cast<size_t>(columnCount_) * rowCount_, 0);
    ResetDeathColumns();
}

Player::FeverPlayer* FeverField::FeverPlayer() const { return dynamic_cast<Player::FeverPlayer*>(player_); }

FeverGauge* FeverField::Gauge() const {
    const Player::FeverPlayer* fever = FeverPlayer();
    return fever ? fever->GetFeverGauge() : nullptr;
}

bool FeverField::InFever() const {
    const Player::FeverPlayer* fever = FeverPlayer();
    return fever && fever->IsInFever();
}

bool FeverField::FeverKindWithGauge() const { return gameKind_ == 0 && Gauge(); }

uint32_t FeverField::GetRemainingTime() const {
    const FeverGauge* gauge = Gauge();
    return gauge ? gauge->GetFeverTime() : 0;
}

uint32_t FeverField::GetSavedKind(int32_t column, int32_t row) const {
    const int32_t index = GetCellIndex(column, row);
    return index >= 0 && static_cast<size_t>(index) < savedKinds_.size() ? savedKinds_[static_cast<size_t>(index)] : 0;
}

void FeverField::ResetDeathColumns() {
    GumoFieldBase::ResetDeathColumns();
    if (deathColumns_.size() > kFeverLosingColumn) deathColumns_[kFeverLosingColumn] = 1;
}

// --- Resolution -------------------------------------------------------------------------------

void FeverField::PhaseAllClearCheck() {
    GumoFieldBase::PhaseAllClearCheck();
    if (lastChain_ == 0 || !InFever()) return;
    const int32_t n = lastChain_ + (allClearShown_ ? 3 : 1);
    nextLength_ = std::min(n, maxLength_);
    const int32_t lower = std::max(minLength_, length_ - 2);
    FeverGauge* gauge = Gauge();
    if ((n > length_ || nextLength_ < lower || lower < length_) && (!gauge || gauge->GetFeverTime() > kVoiceTimeFloor)) {
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
            mode->PlayVoiceAfter(PlayerIndex(), n > length_ ? kLongerVoice : kShorterVoice, kVoiceDelay);
        }
    }
    nextLength_ = std::max(nextLength_, lower);
    length_ = nextLength_;
    if (FeverKindWithGauge()) {
        if (gauge->GetFeverTime() == 0) {
            nextLength_ = 0;
        } else {
            gauge->AddChainTime(lastChain_);
        }
    }
    feverChains_ = static_cast<uint16_t>(std::min<uint32_t>(feverChains_ + 1u, kMaxFeverChains));
    StartEntry();
    StartPhaseTimer(30.0f);
    lastChain_ = 0;
}

void FeverField::PhaseSpecial() {
    if (HasErasingObject() || HasBusyObject()) return;
    if (patternPending_) {
        RestartWithStoredPattern();
        return;
    }
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(8, PlayerIndex());
    TurnEnd();
}

bool FeverField::PhaseTurnEndCheck() {
    if (HasBusyObject() || !IsShakeIdle()) return false;
    FeverGauge* gauge = Gauge();
    if (gameKind_ == 0 && !IsToppedOut() && gauge && !turn_.IsTimeUp()) {
        if (!InFever()) {
            if (gauge->GetPoints() >= gauge->GetMaxPoints() && gauge->GetSavedPoints() >= gauge->GetMaxPoints()) {
                resolution_.SetPhase(kPhaseEnter);
                phaseCounter_ = 0;
                return false;
            }
            if (gauge->GetPoints() >= gauge->GetMaxPoints()) {
                gauge->SettlePoints();
                return false;
            }
        } else if (gauge->StepFeverTime()) {
            resolution_.SetPhase(kPhaseLeave);
            phaseCounter_ = 0;
            return false;
        }
    }
    return RushField::PhaseTurnEndCheck();
}

bool FeverField::CanDropOjama() {
    IManager* manager = IManager::GetCurrent();
    return SyncPoint(manager && manager->IsSmallGroupMode() ? 17 : 0);
}

void FeverField::OnChainEnd() {
    lastChain_ = chainCount_;
    RushField::OnChainEnd();
}

void FeverField::SendChainAttack() {
    if (chainCount_ != 0) NextRushPattern();
    RushField::SendChainAttack();
}

bool FeverField::DropChainSeed() {
    if (nextLength_ > 0) {
        if (!noAllClearSeed_ && player_ && player_->GetChainSeed()) {
            player_->GetChainSeed()->SelectSeed(static_cast<uint8_t>(std::min(nextLength_, 255)), -1);
        }
        nextLength_ = 0;
    }
    return RushField::DropChainSeed();
}

void FeverField::OnAllClear() {
    Player::FeverPlayer* fever = FeverPlayer();
    if (fever && fever->IsFeverEnabled() && GetWorkTask(0)) new AllClearExecTask(fever, PlayerFrame() + kAllClearDelay);
    if (!InFever()) {
        // The base all-clear writes its own action record.
        RushField::OnAllClear();
        return;
    }
    PlayCue(Cue::kAllClear);
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (lastChain_ < 3 && mode) mode->PlayVoice(PlayerIndex(), Voice::kAllClear, 0, 1);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestAllClearFont(PlayerIndex());
    ++allClears_;
    LogAllClearAction();
}

void FeverField::NotifyChainStartTutorial() {
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(InFever() ? 9 : 5, PlayerIndex());
}

void FeverField::NotifyChainEndTutorial() {
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(InFever() ? 10 : 6, PlayerIndex());
}

// --- Turning over into fever and back -----------------------------------------------------------

void FeverField::RushStageOpen() {
    RushField::RushStageOpen();
    if (IManager* manager = IManager::GetCurrent()) manager->SetPlayerStage(PlayerIndex(), 5);
    if (FeverKindWithGauge()) {
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->ShowFeverStart(PlayerIndex(), kEffectFrames);
    }
}

void FeverField::StartRush() {
    RushField::StartRush();
    if (FeverKindWithGauge()) SetUserValue(1);
    std::fill(savedKinds_.begin(), savedKinds_.end(), 0);
    for (int32_t row = 0; row <= static_cast<int32_t>(rowCount_) - 2; ++row) {
        for (int32_t column = 1; column <= InnerWidth(); ++column) {
            const uint32_t kind = GetCell(column, row)->kind;
            // A big garbage block comes back as plain garbage, merged again at the end.
            savedKinds_[static_cast<size_t>(GetCellIndex(column, row))] = kind == kKindBigBlock ? kKindOjama : kind;
        }
    }
    Reset();
    if (Player::FeverPlayer* fever = FeverPlayer()) fever->SetInFever(true);
}

void FeverField::RushStageDrop() {
    RushField::RushStageDrop();
    SetSpeedBase(static_cast<float>(speedPercent_) * 0.01f);
    if (FeverKindWithGauge()) SetUserValue(2);
    nextLength_ = length_ + (allClearShown_ ? 2 : 0);
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsTutorialRunning()) manager->RunTutorialSection("phase_fever_start");
}

void FeverField::RushStageHook() { resolution_.SetPhase(DropChainSeed() ? 5 : 10); }

void FeverField::RushStageNext() {
    RushField::RushStageNext();
    if (FeverKindWithGauge()) {
        SetUserValue(1);
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->ShowFeverEnd(PlayerIndex(), kEffectFrames);
    }
}

void FeverField::EndRush() {
    RushField::EndRush();
    Reset();
    // The content from before the fever returns; the highest hidden row is not restored.
    for (int32_t row = static_cast<int32_t>(rowCount_) - 2; row >= 1; --row) {
        for (int32_t column = 1; column <= InnerWidth(); ++column) {
            const uint32_t kind = savedKinds_[static_cast<size_t>(GetCellIndex(column, row))];
            if (kind != kKindEmpty) ReplaceCellObject(column, row, kind, kObjIdle);
        }
    }
    MergeOjamaBlocks();
    if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->IsRestartBlocked()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
    Player::FeverPlayer* fever = FeverPlayer();
    if (fever) fever->SetInFever(false);
    if (FeverKindWithGauge()) {
        Gauge()->ResetAfterFever();
        Gauge()->PostHideScore(PlayerIndex());
    }
    SetUserValue(0);
}

void FeverField::RushStageReset() {
    RushField::RushStageReset();
    SetSpeedBase(1.0f);
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsTutorialRunning()) manager->RunTutorialSection("phase_fever_end");
}

void FeverField::NextRushPattern() {
    RushField::NextRushPattern();
    // The background of the fever display starts its animation again.
    std::fill(std::begin(background_), std::end(background_), 0.0f);
}

// --- All-clear time ---------------------------------------------------------------------------

AllClearExecTask::AllClearExecTask(Player::FeverPlayer* player, uint32_t dueFrame)
    : WorkClass(player && player->GetField() ? player->GetField()->GetWorkTask(0) : nullptr),
      player_(player),
      dueFrame_(dueFrame) {}

void AllClearExecTask::Exec() {
    if (!player_ || player_->GetFrameCount() < dueFrame_) return;
    if (FeverGauge* gauge = player_->GetFeverGauge()) gauge->AddAllClearTime();
    delete this;
}

}  // namespace Gumo::Field
