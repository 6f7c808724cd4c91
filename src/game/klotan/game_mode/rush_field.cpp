#include "src/game/klotan/game_mode/rush_field.h"

#include <algorithm>
#include <cmath>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/action_record.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/chain_seed/klotan_chain_seed.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/rules/match_cues.h"

namespace Klotan::GameMode {
namespace {

constexpr uint8_t kActionRushStart = 16;
constexpr uint8_t kActionRushEnd = 17;
constexpr float kTimerTop = 8.0f;
constexpr float kSlowestScroll = 4.0f;
constexpr float kFastestScroll = 56.0f;
constexpr uint32_t kScrollMask = 0x7FFFF;

}  // namespace

RushField::RushField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : KlotanFieldClassic(player, width, height) {
    if (PlayContext() == Gumo::kContextSpecialRules && player && player->GetPlayerIndex() == 1) firstTimeVoice_ = 0;
    resolution_.SetPhase(kPhaseRushStart);
}

ChainSeed::Base* RushField::Seed() const {
    return player_ ? dynamic_cast<ChainSeed::Base*>(player_->GetChainSeed()) : nullptr;
}

void RushField::Reset() {
    GumoFieldBase::Reset();
    playfield_->Clear();
}

bool RushField::HasGarbage() const {
    const ChainSeed::Base* seed = Seed();
    return seed && linesToward_ < seed->GetRequiredLines(rushLevel_);
}

// --- Phases --------------------------------------------------------------------------------

void RushField::RunPhases() {
    GumoFieldBase::RunPhases();
    if (!resolution_.IsTimerOver()) return;
    if (resolution_.GetPhase() == kPhaseRushStart) RunStartStages();
    else if (resolution_.GetPhase() == kPhaseRushEnd) RunEndStages();
}

uint32_t RushField::SinceStageStart() const {
    const uint32_t now = PlayerFrame();
    return now > stageStart_ ? now - stageStart_ : 0;
}

void RushField::RampEffect(uint16_t from) {
    effectValue_ = static_cast<uint16_t>(SinceStageStart() * kEffectRamp + from);
}

bool RushField::SyncPassed() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRelayActive() || GameKind() == Gumo::kKindBigBang ||
        PlayContext() == Gumo::kContextSpecialRules)
        return true;
    return SyncPoint(0);
}

void RushField::LogRush(uint8_t kind) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    Gumo::ActionRecord record;
    FillActionRecord(&record, kind, 0);
    manager->AddActionLog(record);
}

void RushField::RunStartStages() {
    switch (rushStage_) {
        case 0:
            RushStageOpen();
            rushStage_ = 1;
            stageStart_ = PlayerFrame();
            return;
        case 1:
            RampEffect(0);
            if (SinceStageStart() < kStageFrames || !SyncPassed()) return;
            StartRush();
            rushStage_ = 2;
            stageStart_ = PlayerFrame();
            return;
        case 2:
            SetVisible(true);
            RampEffect(kEffectHalf);
            if (SinceStageStart() < kStageFrames) return;
            RushStageDrop();
            rushStage_ = 3;
            return;
        default:
            rushStage_ = 0;
            RushStageHook();
            return;
    }
}

void RushField::RunEndStages() {
    switch (rushStage_) {
        case 0:
            RushStageNext();
            rushStage_ = 1;
            stageStart_ = PlayerFrame();
            return;
        case 1:
            RampEffect(0);
            if (SinceStageStart() < kStageFrames || !SyncPassed()) return;
            EndRush();
            rushStage_ = 2;
            stageStart_ = PlayerFrame();
            return;
        case 2:
            SetVisible(true);
            RampEffect(kEffectHalf);
            if (SinceStageStart() < kStageFrames) return;
            RushStageReset();
            rushStage_ = 3;
            return;
        default:
            rushStage_ = 0;
            RushStageEnd();
            return;
    }
}

void RushField::RushStageOpen() {
    if (firstTimeVoice_) {
        firstTimeVoice_ = 0;
        if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) {
            mode->PlayVoice(PlayerIndex(), Gumo::Voice::kRushOpen, 0, 1);
        }
    }
    if (player_) {
        player_->ShowGauge(0);
        player_->ShowGauge(1);
    }
    rushLevel_ = std::min(rushLevel_, kTopRushLevel);
    consecutive_ = 0;
}

void RushField::StartRush() {
    PlayCue(Gumo::Cue::kRushStart);
    if (player_) player_->SetCurrentGaugeIndex(1);
    SetVisible(false);
    rushActive_ = 1;
    effectValue_ = kEffectHalf;
    LogRush(kActionRushStart);
}

void RushField::RushStageDrop() {
    effectValue_ = 0;
    StartPhaseTimer(12.0f);
}

void RushField::RushStageNext() {
    if (player_) player_->ShowGauge(0);
}

void RushField::EndRush() {
    PlayCue(Gumo::Cue::kRushEnd);
    if (player_) {
        player_->SetCurrentGaugeIndex(0);
        player_->MergeSecondGauge();
    }
    SetVisible(false);
    rushActive_ = 0;
    effectValue_ = kEffectHalf;
    LogRush(kActionRushEnd);
}

void RushField::RushStageReset() { effectValue_ = 0; }

void RushField::RushStageEnd() {
    TurnEnd();
    if (PlayContext() == Gumo::kContextSpecialScene) Lose();
}

void RushField::PhaseSpecial() {
    if (!RisePattern()) return;
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->NotifyTutorialEvent(8, PlayerIndex());
    riseIndex_ = 0;
    TurnEnd();
}

// --- The pattern ------------------------------------------------------------------------------

void RushField::LoadRushPieces() {
    ResetBags();
    if (const ChainSeed::Base* seed = Seed()) {
        const int32_t* sequence = seed->GetPieceSequence(rushLevel_);
        std::copy(sequence, sequence + kBagSize, bags_[0]);
        std::copy(sequence + kBagSize, sequence + 2 * kBagSize, bags_[1]);
    }
    if (player_ && player_->GetNext()) player_->GetNext()->Reset();
}

void RushField::SetRushDeadline() {
    const ChainSeed::Base* seed = Seed();
    deadline_ = (seed ? seed->GetTimeAllowance(rushLevel_) : 0) + PlayerFrame();
}

bool RushField::RisePattern() {
    ++ticks_;
    if (riseIndex_ < kVisibleHeight && (ticks_ & 1) == 0) {
        if (const ChainSeed::Base* seed = Seed()) {
            int32_t cells[kPlayfieldWidth];
            if (DecodeRiseRow(seed->GetRisePattern(rushLevel_) + riseIndex_ * kPlayfieldWidth, cells)) {
                playfield_->PushRow(cells);
            }
        }
        ++riseIndex_;
    }
    if (riseIndex_ < kVisibleHeight) return false;
    LoadRushPieces();
    SetRushDeadline();
    clearsWithin_ = 0;
    linesToward_ = 0;
    return true;
}

void RushField::OnChainEnd() {
    KlotanFieldClassic::OnChainEnd();
    if (linesCleared_ == 0) {
        patternCleared_ = 0;
        lastChain_ = 1;
        ticks_ = 0;
        riseIndex_ = 0;
        consecutive_ = 0;
        if (rushLevel_ < 0) rushLevel_ = 0;
    } else {
        linesToward_ = static_cast<uint8_t>(std::min(linesToward_ + linesCleared_, 255));
        consecutive_ = static_cast<uint8_t>(std::min(consecutive_ + 1, 255));
        bestConsecutive_ = std::max(bestConsecutive_, consecutive_);
        clearsWithin_ = static_cast<uint8_t>(std::min(clearsWithin_ + 1, 255));
        lastChain_ = 0;
    }
    if (holdState_ == Field::kHoldStored) lastChain_ = 0;
    const ChainSeed::Base* seed = Seed();
    if (seed && linesToward_ >= seed->GetRequiredLines(rushLevel_)) {
        rushLevel_ = static_cast<int8_t>(std::min<int32_t>(rushLevel_ + 1, kTopRushLevel));
        riseIndex_ = 0;
        patternCleared_ = 1;
        lastChain_ = 1;
        ticks_ = 0;
    }
}

void RushField::ScoreChainStep() {
    const ChainSeed::Base* seed = Seed();
    const uint32_t points = (seed ? seed->GetScorePerLine(rushLevel_) : 0) * linesCleared_;
    if (Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
        score->AddScore(points, true);
        score->BuildTotalDigits();
    }
}

void RushField::RequestClearCutIn(int32_t /*comboMinusOne*/, uint32_t /*value*/, uint32_t lines) {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->HasCutIn()) return;
    const ChainSeed::Base* seed = Seed();
    const bool reaches = seed && linesToward_ + lines >= seed->GetRequiredLines(rushLevel_);
    manager->RequestKlotanChainVoice(PlayerIndex(), clearsWithin_, reaches ? static_cast<uint32_t>(rushLevel_) : 255u, 5,
                                     82);
}

// --- Timer and scroll -------------------------------------------------------------------------

void RushField::NextRushPattern() {
    firstCleared_ = static_cast<uint8_t>(firstClearedCell_);
    timerBoost_ = kTimerTop;
    rushTimer_ = 0.0f;
}

void RushField::UpdateRushTimer() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    const float s = manager ? manager->GetSpeed() : 1.0f;
    float candidate = scrollSpeed_;
    if (timerBoost_ > 0.0f) {
        rushTimer_ = std::min(rushTimer_ + 2.0f * s, kTimerTop);
        candidate = std::min(std::trunc(rushTimer_ * s) + scrollSpeed_, kFastestScroll);
        timerBoost_ -= s;
    }
    scrollSpeed_ = candidate <= kSlowestScroll ? kSlowestScroll : candidate - 0.2f * s;
    scroll_[0] += static_cast<uint32_t>(std::trunc(std::min(scrollSpeed_, 12.0f) * s));
    scroll_[1] += static_cast<uint32_t>(std::trunc(scrollSpeed_ * s / 18.0f));
    for (uint32_t& scroll : scroll_) {
        if (scroll > kScrollMask) scroll &= kScrollMask;
    }
}

bool RushField::IsStageWaitOver() const {
    return (resolution_.GetPhase() == kPhaseRushStart || resolution_.GetPhase() == kPhaseRushEnd) && rushStage_ == 1 &&
           PlayerFrame() >= stageStart_ + kStageFrames;
}

}  // namespace Klotan::GameMode
