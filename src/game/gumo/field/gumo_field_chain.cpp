// Chain resolution: the resolution phases, the group search and erase, the chain count,
// the all-clear, the end of the turn, and the attack of every erasing chain step.
#include <algorithm>

#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/chain_effect_task.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Field {
namespace {

constexpr uint32_t kAttackThresholds[11] = {0, 3, 6, 10, 16, 32, 76, 180, 360, 800, 1600};
constexpr uint32_t kLandingExtra[12] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 8, 10, 9};

uint32_t EntertainmentLevelOfCount(uint32_t count) {
    static constexpr uint8_t kLevels[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3,
                                            4, 4, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 9, 10};
    return kLevels[std::min<uint32_t>(count, 31)];
}

}  // namespace

// --- The phase machine -------------------------------------------------------------------

bool GumoFieldBase::IsPhaseDone(uint32_t phase) const {
    return ShouldRunPhases() && resolution_.IsTimerOver() && resolution_.GetPhase() == phase;
}

void GumoFieldBase::StartPhaseTimer(float duration) {
    resolution_.StartTimer(duration);
    resolution_.MarkTimerEnd(fall_.GetNormalSpeed());
}

bool GumoFieldBase::StepPhaseTimer() {
    resolution_.CountTick();
    return resolution_.StepTimer(fall_.GetNormalSpeed());
}

void GumoFieldBase::RunPhases() {
    if (StepPhaseTimer()) return;
    switch (resolution_.GetPhase()) {
        case 0:
            PhaseBegin();
            if (!IsPhaseDone(2)) return;
            [[fallthrough]];
        case 2:
            PhaseFallEnd();
            if (!IsPhaseDone(4)) return;
            [[fallthrough]];
        case 4:
            PhaseAllClearCheck();
            if (!IsPhaseDone(8)) return;
            Phase6Hook();
            if (!IsPhaseDone(7)) return;
            Phase7Hook();
            if (!IsPhaseDone(8)) return;
            [[fallthrough]];
        case 8:
            PhaseOjamaCheck();
            if (!IsPhaseDone(9)) return;
            [[fallthrough]];
        case 9:
            PhaseOjamaFall();
            if (!IsPhaseDone(10)) return;
            [[fallthrough]];
        case 10:
            if (PhaseTurnEndCheck()) TurnEnd();
            return;
        case 1:
            PhaseIdle();
            if (!IsPhaseDone(0)) return;
            PhaseBegin();
            if (!IsPhaseDone(2)) return;
            PhaseFallEnd();
            return;
        case 5:
            PhaseSpecial();
            return;
        case 6:
            Phase6Hook();
            if (!IsPhaseDone(7)) return;
            [[fallthrough]];
        case 7:
            Phase7Hook();
            if (!IsPhaseDone(8)) return;
            PhaseOjamaCheck();
            return;
        default:
            return;
    }
}

void GumoFieldBase::PhaseBegin() {
    if (HasErasingObject() || HasBusyObject()) return;
    StartFallOfUnsupported(false);
    if (player_ && player_->GetScore()) player_->GetScore()->BuildTotalDigits();
    resolution_.SetPhase(2);
}

void GumoFieldBase::PhaseIdle() {
    if (!resolution_.IsHeld()) resolution_.SetPhase(0);
}

void GumoFieldBase::PhaseFallEnd() {
    if (HasBusyObject()) return;
    IManager* manager = IManager::GetCurrent();
    const GameState::MatchSettings* settings = GetGameState();
    if (manager) {
        MatchMessage message;
        message.id = kMsgIngameFallEnd;
        message.payload[0] = PlayerIndex();
        manager->SendMessageToLayer(3, message);
        if (manager->IsRelayActive() && settings->gameKind != kKindBigBang &&
            settings->playContext != kContextSpecialRules && FindErasable(true) && !SyncPoint(0)) {
            return;
        }
    }
    MergeOjamaBlocks();
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (IsSkillBattleKind(settings->gameKind) && mode && player_ && player_->GetSkillState()) {
        mode->PushSkillEvent(player_->GetSkillState(), 1);
    }
    if (!FindErasable(false)) {
        resolution_.SetPhase(4);
        OnChainEnd();
        return;
    }
    allClearPending_ = 1;
    ScoreChainStep();
    SendChainAttack();
    const RuleBlock* rules = Rules();
    if (rules && rules->Has(kRuleChainHold) && !rules->Has(kRuleNoChainHold) && chainCount_ >= rules->chainThreshold) {
        if (player_) player_->SetStatusFlag(1);
        ++chainHoldCount_;
    }
    if (manager) {
        if (manager->IsRecordingReplay()) manager->NotifyChain(PlayerIndex(), chainCount_, sentThisChain_);
        NotifyChainStartTutorial();
    }
    resolution_.SetPhase(1);
}

void GumoFieldBase::PhaseAllClearCheck() {
    if (allClearPending_ && IsFieldEmpty()) {
        CountAllClear();
        OnAllClear();
    } else {
        allClearShown_ = 0;
        allClearBonus_ = 0;
    }
    resolution_.SetPhase(8);
    allClearPending_ = 0;
}

void GumoFieldBase::PhaseOjamaCheck() {
    if (!CanDropOjama()) return;
    ojamaPlan_.BeginTurnCheck();
    if (player_ && !player_->GetStatusFlag() && player_->GetCurrentGaugeDue() != 0) {
        DropOjama(static_cast<uint16_t>(ojamaPlan_.GetKind()), ojamaPlan_.GetMaxPerDrop());
        ojamaPlan_.MarkDropped();
    }
    resolution_.SetPhase(9);
}

bool GumoFieldBase::CanDropOjama() {
    IManager* manager = IManager::GetCurrent();
    const GameState::MatchSettings* settings = GetGameState();
    if (manager && manager->IsRelayActive()) {
        if (settings->gameKind == kKindBigBang || settings->playContext == kContextSpecialRules) return true;
        return SyncPoint(23);
    }
    return SyncPoint(0);
}

bool GumoFieldBase::PhaseTurnEndCheck() {
    if (HasBusyObject() || !IsShakeIdle()) return false;
    const GameState::MatchSettings* settings = GetGameState();
    if (IsEndlessPlay(settings->gameKind, settings->playContext) && turn_.IsTimeUp()) return false;
    if (DropChainSeed()) {
        resolution_.SetPhase(5);
        return false;
    }
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (IsSkillBattleKind(settings->gameKind) && ojamaPlan_.GetDropped() && mode && player_ && player_->GetSkillState()) {
        mode->PushSkillEvent(player_->GetSkillState(), 16);
    }
    return true;
}

void GumoFieldBase::PhaseSpecial() {
    if (HasErasingObject() || HasBusyObject()) return;
    if (!patternPending_) {
        TurnEnd();
        return;
    }
    RestartWithStoredPattern();
}

bool GumoFieldBase::DropChainSeed() {
    if (state_ >= kStateWon) return false;
    ChainSeed::ISeed* seed = player_ ? player_->GetChainSeed() : nullptr;
    if (seed && seed->DropSeed()) {
        if (player_->HasThink() && player_->GetThink()) {
            player_->GetThink()->ResetCounters();
            player_->GetThink()->Update(0);
        }
        if (ChainSimulate::IFieldWatcher* watcher = player_->GetFieldWatcher()) {
            watcher->ResetResult();
            watcher->StartEvaluation(this);
        }
        return true;
    }
    return patternPending_ != 0;
}

void GumoFieldBase::TurnEnd() {
    MergeOjamaBlocks();
    EndTurn(true);
    if (GetGameState()->gameKind == kKindBigBang && player_) {
        if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) {
            mode->SetBigBangTurnEnded(player_->GetDisplayPosition());
        }
    }
    if (IManager* manager = IManager::GetCurrent()) {
        MatchMessage message;
        message.id = kMsgIngameTurnEnd;
        message.payload[0] = PlayerIndex();
        manager->SendMessageToLayer(0, message);
    }
}

// --- Group search and erase ----------------------------------------------------------------

bool GumoFieldBase::FindErasable(bool checkOnly) {
    if (IsOver()) return false;
    ClearVisitedFlags();
    Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (!checkOnly && score) score->Reset();
    if (!checkOnly) chainStats_.BeginPass();
    const RuleBlock* rules = Rules();
    const uint32_t minimum = rules ? rules->eraseCount : 4;
    if (rowCount_ < 5) return false;
    bool erased = false;
    for (int32_t row = firstVisibleRow_; row <= static_cast<int32_t>(rowCount_) - 2; ++row) {
        for (int32_t column = 1; column <= static_cast<int32_t>(columnCount_) - 2; ++column) {
            Cell* cell = FindCell(column, row);
            Obj::GumoObjBase* obj = cell->object;
            if (!obj || visited_[cell->index] || !obj->CanLink() || obj->GetLinkFlags() == 0) continue;
            const uint32_t size = CollectGroup(cell);
            if (size < minimum) continue;
            if (checkOnly) return true;
            if (IsColorKind(cell->kind)) chainStats_.MarkColour(cell->kind);
            EraseObjects(cell, size);
            scan_.MarkBusy();
            erased = true;
        }
    }
    if (!erased) return false;
    if (score) score->EndStep();
    RecordChainLength(static_cast<uint8_t>(std::min<uint32_t>(chainCount_ + 1u, 255u)));
    chainStats_.EndPass(chainCount_);
    IManager* manager = IManager::GetCurrent();
    if (chainCount_ == 1) {
        if (manager && manager->IsRecordingReplay()) {
            ActionRecord record;
            FillActionRecord(&record, kActionFirstErase, 0);
            manager->AddActionLog(record);
        }
    }
    return true;
}

uint32_t GumoFieldBase::CollectGroup(Cell* start) {
    uint32_t count = 0;
    const size_t capacity = groupQueue_.size();
    groupQueue_[count++] = start;
    visited_[start->index] = 1;
    const uint32_t kind = start->kind;
    for (uint32_t i = 0; i < count; ++i) {
        Cell* cell = groupQueue_[i];
        Obj::GumoObjBase* obj = cell->object;
        if (!obj) continue;
        const int32_t c = cell->column;
        const int32_t r = cell->row;
        struct Step {
            uint8_t flag;
            int32_t dc, dr;
        };
        static constexpr Step kSteps[4] = {{kLinkDown, 0, 1}, {kLinkUp, 0, -1}, {kLinkRight, 1, 0}, {kLinkLeft, -1, 0}};
        for (const Step& step : kSteps) {
            if (!obj->HasLinkFlags(step.flag)) continue;
            if (step.flag == kLinkUp && obj->GetRow() <= 2) continue;
            Cell* next = FindCell(c + step.dc, r + step.dr);
            if (!next || visited_[next->index] || next->kind != kind || count >= capacity) continue;
            visited_[next->index] = 1;
            groupQueue_[count++] = next;
        }
    }
    return count;
}

void GumoFieldBase::EraseObjects(Cell* cell, uint32_t count) {
    if (player_ && player_->GetScore()) player_->GetScore()->AddErase(cell->kind, count);
    if (cell->object) {
        const Vec2 pos = cell->object->GetPosition();
        const Vec2 centre{pos.x + 0.5f, pos.y + 0.5f};
        positions_[0] = centre;
        if (cell->kind >= 1 && cell->kind <= 5) positions_[cell->kind] = centre;
    }
    for (uint32_t i = 0; i < count; ++i) EraseCell(groupQueue_[i], 2.0f * static_cast<float>(i % 5));
    for (GumoFieldListener* listener : listeners_) listener->OnGroupErased(PlayerIndex(), count);
}

void GumoFieldBase::EraseCell(Cell* cell, float delay) {
    const int32_t c = cell->column;
    const int32_t r = cell->row;
    EraseOjamaInCell(GetCell(c, r - 1));
    EraseOjamaInCell(GetCell(c, r + 1));
    EraseOjamaInCell(GetCell(c - 1, r));
    EraseOjamaInCell(GetCell(c + 1, r));
    if (cell->object) {
        cell->object->SetState(kObjErasing);
        cell->object->SetEraseDelay(delay);
    }
    chainStats_.CountPassErased();
    if (eraseHook_) eraseHook_(this, cell, eraseHookContext_);
}

void GumoFieldBase::EraseOjamaInCell(Cell* cell) {
    if (!cell || !cell->object || !cell->object->IsOjamaKind()) return;
    if (!cell->object->IsErasing()) chainStats_.CountPassErased();
    cell->object->SetState(kObjErasing);
}

// --- Chain count, chain end, all-clear ----------------------------------------------------

void GumoFieldBase::RecordChainLength(uint8_t chain) {
    if (HasThink() && chain == 0 && player_->GetThink()) player_->GetThink()->AddWaitFrames(chainCount_);
    if (chainCount_ > bestChain_) {
        bestChain_ = chainCount_;
        if (player_ && player_->GetScore()) player_->GetScore()->ComputeBestChainBonus();
    }
    if (chain == 0) {
        previousChain_ = chainCount_;
        predictedChain_ = 0;
        simulatorValue_ = 0;
        // The opponent's end of play waits only while this chain still attacks.
        endReady_ = 0;
        if (chainCount_ > 0) allClearBonus_ = 0;
    }
    const uint8_t old = chainCount_;
    chainCount_ = std::min<uint8_t>(chain, 99);
    if (chainCount_ > old) {
        for (GumoFieldListener* listener : listeners_) listener->OnChainLength(PlayerIndex(), chainCount_);
    }
}

void GumoFieldBase::OnChainEnd() {
    lastChain_ = chainCount_;
    IManager* manager = IManager::GetCurrent();
    if (chainCount_ != 0) {
        if (manager && manager->IsRecordingReplay() && IsGumoPlayer()) {
            ActionRecord record;
            FillActionRecord(&record, kActionChainEnd, sentThisChain_);
            manager->AddActionLog(record);
        }
        ++chainsDone_;
        attackCarry_ = 0;
        const int32_t gameKind = GetGameState()->gameKind;
        const bool inProgress = manager && manager->IsMatchInProgress();
        if (!inProgress || gameKind == kKindSkillBattle || gameKind == kKindBigBang) {
            if (player_) player_->ReleaseOjamaAtAll();
        }
        NotifyChainEndTutorial();
    }
    if (IsGumoPlayer()) chainStats_.CountChain(chainCount_);
    RecordChainLength(0);
    sentThisChain_ = 0;
    chainEndFlag_ = 0;
}

void GumoFieldBase::NotifyChainStartTutorial() {
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(5, PlayerIndex());
}

void GumoFieldBase::NotifyChainEndTutorial() {
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(6, PlayerIndex());
}

void GumoFieldBase::CountAllClear() {
    allClearCount_ = static_cast<uint16_t>(std::min(allClearCount_ + 1, 999));
    if (player_ && player_->GetScore()) player_->GetScore()->ComputeAllClearBonus();
    allClearShown_ = 1;
    allClearBonus_ = 1;
    allClearFlags_[0] = allClearFlags_[1] = 1;
}

void GumoFieldBase::OnAllClear() {
    PlayCue(Cue::kAllClear);
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (lastChain_ < 3 && mode) mode->PlayVoice(PlayerIndex(), Voice::kAllClear, 0, 1);
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestAllClearFont(PlayerIndex());
    ++allClears_;
    const GameState::MatchSettings* settings = GetGameState();
    const bool endless = IsEndlessPlay(settings->gameKind, settings->playContext);
    if (!endless && !noAllClearSeed_ && player_ && player_->GetChainSeed()) {
        player_->GetChainSeed()->SelectSeed(4, -1);
    }
    LogAllClearAction();
}

void GumoFieldBase::ScoreChainStep() {
    if (Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
        score->ComputeChainBonus(chainCount_);
        score->BuildScoreDigits();
    }
}

// --- Attack of a chain step ---------------------------------------------------------------

uint32_t GumoFieldBase::GetChainScore() {
    Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    return AdjustChainAttack(score ? score->TakeAttack(chainCount_, 0) : 0);
}

uint32_t GumoFieldBase::GetEntertainmentLevel(uint32_t value, uint32_t* threshold, uint32_t* remainder) {
    uint32_t level = 0;
    for (uint32_t i = 0; i < 11; ++i) {
        if (kAttackThresholds[i] <= value) level = i;
    }
    if (threshold) *threshold = kAttackThresholds[level];
    if (remainder) *remainder = value - kAttackThresholds[level];
    return level;
}

void GumoFieldBase::SendChainAttack() {
    const uint32_t units = GetChainScore();
    uint32_t total = units;
    const int32_t gameKind = GetGameState()->gameKind;
    IManager* manager = IManager::GetCurrent();
    const uint32_t stepErased = player_ && player_->GetScore() ? player_->GetScore()->GetStepErased() : 0;
    if (IsSkillBattleKind(gameKind) && manager) {
        Player::GumoPlayerBase* other = manager->GetPlayer(PlayerIndex() == 0 ? 1 : 0, 2);
        GameMode::IMode* mode = GameMode::IMode::GetCurrent();
        EraseCountBonus bonus{};
        if (other && !other->IsGumoPlayer() && mode && mode->FindEraseCountBonus(stepErased, &bonus)) {
            total = units + bonus.ojamaCount;
        }
    }
    total += attackCarry_;
    sentThisChain_ += units;
    attackCarry_ = 0;
    SetEndReady(units);

    counterFlag_ = 0;
    if (manager && manager->HasScene() && chainCount_ >= 3) {
        const uint32_t pending = player_ ? player_->GetOjamaTotal() : 0;
        counterWatch_ = std::max(counterWatch_, pending);
        const RuleBlock* rules = Rules();
        if (rules && rules->Has(kRuleOffset) && counterWatch_ >= 6 && pending < units) {
            counterFlag_ = 1;
            counterWatch_ = 0;
        }
    }

    ChainAttackRecord record;
    record.units = units;
    record.unitsTotal = total;
    record.chain = chainCount_;
    record.predictedChain = predictedChain_;
    record.chainsDone = chainsDone_;
    uint32_t threshold = 0;
    uint32_t remainder = 0;
    uint32_t level = GetEntertainmentLevel(total, &threshold, &remainder);
    attackCarry_ += remainder;
    if (gameKind == kKindGumoVersusKlotan) {
        record.extraLevel = EntertainmentLevelOfCount(stepErased);
        level += record.extraLevel;
        if (allClearLevelBonus_) level += 2;
    }
    allClearLevelBonus_ = 0;
    record.level = level;
    record.finalLevel = level;

    ChainAttackEntry entry;
    const ChainSimulate::ISimulator* simulator = player_ ? player_->GetChainSimulate() : nullptr;
    const uint8_t maxColours = simulator ? simulator->GetMaxColours() : 0;
    if (predictedChain_ >= 1 && predictedChain_ <= 4) {
        const uint16_t bit = static_cast<uint16_t>(1u << (predictedChain_ - 1));
        entry.flags = maxColours == 2 ? static_cast<uint16_t>(bit << 4) : bit;
    }
    if (allClearBonus_) entry.flags |= kAttackEntryAllClear;
    entry.units = units;
    entry.level = level;
    entry.finalLevel = level;
    record.entries.push_back(entry);

    if (player_ && GetWorkTask(0)) {
        new ChainEffectTask(player_, positions_[0], record, waits_.GetSound(), waits_.GetEffect(), waits_.GetProjectile(), counterFlag_);
    }
    resolution_.SetHeld(true);
}

uint32_t GumoFieldBase::EstimateSettleFrame() {
    const RuleBlock* rules = Rules();
    int32_t maxErase = 0;
    int32_t bestFrames = 0;
    Obj::GumoObjBase* bestObject = nullptr;
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        int32_t count = 0;
        float delay = 0.0f;
        bool hasCandidate = false;
        int32_t candidateDistance = 0;
        float candidateDelay = 0.0f;
        int32_t candidateCount = 0;
        Obj::GumoObjBase* candidate = nullptr;
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsErasing()) {
                maxErase = std::max(maxErase, obj->GetEraseFramesLeft() - 1);
                count = 0;
                delay = 0.0f;
            } else if (obj->GetState() == kObjIdle || obj->IsFalling()) {
                if (!obj->GetNextInColumn()) {
                    int32_t filled = 0;
                    for (int32_t r = obj->GetRow() + 1; r < static_cast<int32_t>(rowCount_); ++r) {
                        const Cell* cell = GetCell(column, r);
                        if (!cell || cell->kind == kKindWall) break;
                        if (cell->object && !cell->object->IsErasing() && cell->object->GetState() != kObjFlyingOff &&
                            cell->object->GetState() != kObjGone) {
                            ++filled;
                        }
                    }
                    const int32_t distance = static_cast<int32_t>(rowCount_) - 2 - filled - obj->GetRow();
                    if (distance > 0) {
                        hasCandidate = true;
                        candidateDistance = distance;
                        candidateDelay = delay;
                        candidateCount = count;
                        candidate = obj;
                    }
                }
                ++count;
                delay += 1.0f;
            }
            Obj::GumoObjBase* next = obj->GetNextInColumn();
            if (next && obj->GetPosition().y - next->GetPosition().y >= 1.5f) {
                count = 0;
                delay = 0.0f;
            }
        }
        if (!hasCandidate) continue;
        int32_t frames = candidate->GetFallFrames(static_cast<float>(candidateDistance), candidateDelay);
        if (!rules || !rules->Has(kRuleNoLandingExtra)) frames += static_cast<int32_t>(kLandingExtra[std::min(candidateCount, 11)]);
        if (frames > bestFrames || !bestObject) {
            bestFrames = frames;
            bestObject = candidate;
        }
    }
    const int32_t landing = bestObject ? bestObject->GetLandingFrames() : 0;
    return static_cast<uint32_t>(std::max<int32_t>(static_cast<int32_t>(waits_.GetProjectile()), maxErase) + landing +
                                 bestFrames) +
           PlayerFrame() + 1;
}

}  // namespace Gumo::Field
