#include "src/game/gumo/player/gumo_player_base.h"

#include <algorithm>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/end_chain_task.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"
#include "src/system/random.h"

namespace Gumo::Player {
namespace {

constexpr uint32_t kMarginTableA[27] = {192, 192, 128, 128, 96, 96, 64, 64, 48, 48, 32, 32, 24, 16,
                                        16,  16,  12,  8,   8,  8,  6,  6,  4,  4,  3,  3,  2};
constexpr uint32_t kMarginTableB[27] = {128, 112, 96, 84, 72, 60, 48, 42, 36, 30, 24, 21, 18, 12,
                                        12,  12,  8,  6,  6,  6,  4,  4,  3,  3,  2,  2,  1};

int32_t GameKind() { return GetGameState()->gameKind; }
int32_t PlayContext() { return GetGameState()->playContext; }

// Playable columns of the blob rules' field and of the mixed rules' field.
constexpr int32_t kBlobColumns = 6;
constexpr int32_t kMixedColumns = 8;

}  // namespace

GumoPlayerBase::GumoPlayerBase(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character)
    : TaskBase(2, parent), playerIndex_(playerIndex), character_(character) {
    teamIndex_ = teamArg != 0 ? static_cast<uint8_t>(teamArg + 3) : playerIndex;
    IManager* manager = IManager::GetCurrent();
    if (manager) {
        displayPosition_ = manager->GetDisplayPosition(playerIndex);
        if (const RuleBlock* rules = manager->GetRuleBlock()) rules_ = *rules;
    }
    ojamaRate_ = rules_.targetPoints;
    kindConstant_ = GameKind() == kKindGumoVersusKlotan ? 7 : 10;
}

// --- Set-up ------------------------------------------------------------------------------

void GumoPlayerBase::SetupFromMode() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (mode) {
        if (const uint16_t* table = mode->GetChainPowerTable(this)) {
            for (int i = 0; i < 24; ++i) chainPower_[i] = static_cast<uint32_t>(table[i]) * 32u;
        }
        if (next_) {
            if (const uint32_t* ring = mode->GetNextShapeTable(this)) next_->SetShapeRing(ring);
        }
    }
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(1, playerIndex_);
    if (!next_) return;
    if (GameKind() != kKindSkillBattle && GameKind() != kKindSkillBattleBoss) {
        const uint8_t saved = next_->GetColorCount();
        const ColorBuf::Base* buffer = next_->GetColorBuf();
        next_->SetColorCount(buffer ? buffer->GetMinCount() : saved);
        next_->Reset();
        next_->SetColorCount(saved);
    } else {
        next_->SetColorCount(4);
        next_->Reset();
    }
}

void GumoPlayerBase::ApplyPlayerSettings(uint32_t handicap, bool apply) {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    const HandicapEntry* entry = mode ? mode->GetHandicapEntry(this, handicap) : nullptr;
    if (!entry) return;
    const int32_t kind = GameKind();
    if (next_) next_->SetColorCount(IsSkillBattleKind(kind) ? 4 : entry->colourCount);
    if (kind == kKindGumoVersusKlotan && PlayContext() != kContextTeamBattle && PlayContext() != kContextSpecialScene &&
        gauges_[0]) {
        gauges_[0]->ClearAll();
        gauges_[0]->AddDirect(playerIndex_, entry->startingOjama);
    }
    if (apply) SetHandicap(entry->attackPercent);
    if (field_) field_->SetFallLevelFromRecord(reinterpret_cast<const uint8_t*>(entry));
    if (!apply) return;
    const GameState::PlayerSetup* setup = GetSetup();
    const bool needsBrain = setup && (setup->teamVoice & GameState::PlayerSetup::kBrainSeatBit) && PlayContext() != kContextSpecialScene && !HasThink();
    const bool fastest = PlayContext() == kContextSpecialScene || kind == kKindSkillBattleBoss;
    if (setup && (setup->gumoLevel & 2) && fastest && field_) field_->ApplyFallLevel(99);
    IManager* manager = IManager::GetCurrent();
    if (needsBrain && mode && !(manager && manager->IsReplayPlayback())) mode->MakeComputerPlayer(this);
}

void GumoPlayerBase::SetHandicap(uint32_t percent) {
    if (GameKind() == kKindGumoVersusKlotan || GameKind() == kKindSwap) percent = 100;
    for (uint32_t& power : chainPower_) power = static_cast<uint32_t>(static_cast<uint64_t>(power) * percent / 100);
    handicap_ = percent;
}

void GumoPlayerBase::SetThink(Think::IBase* think, uint32_t level) {
    think_ = think;
    hasThink_ = think ? 1 : 0;
    SetThinkLevel(level);
}

GameState::PlayerSetup* GumoPlayerBase::GetSetup() const {
    if (IManager* manager = IManager::GetCurrent()) return manager->GetPlayerSetup(playerIndex_);
    const uint32_t index = playerIndex_;
    return ::GetPlayerSetup(&index);
}

void GumoPlayerBase::SetSetupFlagBit1(bool on) {
    GameState::PlayerSetup* current = GetSetup();
    if (!current) return;
    GameState::PlayerSetup copy = *current;
    if (on) copy.gumoLevel |= 2;
    else copy.gumoLevel &= static_cast<uint16_t>(~2);
    if (IManager* manager = IManager::GetCurrent()) {
        manager->SetPlayerSetup(playerIndex_, copy);
    } else {
        const uint32_t index = playerIndex_;
        ::SetPlayerSetup(&index, &copy);
    }
}

bool GumoPlayerBase::IsComputerSeat() const {
    const GameState::PlayerSetup* setup = GetSetup();
    return setup && ((setup->control >> 3) & 0xF) != 0;
}

// --- Plain forwarding ---------------------------------------------------------------------

void GumoPlayerBase::Start() {
    if (state_ != 0) return;
    if (field_) field_->Start();
    state_ = 1;
}

void GumoPlayerBase::StartWin() {
    if (field_ && (field_->IsActive() || field_->IsEndRequested())) return;
    if (field_) field_->Hold();
    state_ = 2;
}

bool GumoPlayerBase::IsFieldStopped() const { return field_ && field_->IsStopped(); }
void GumoPlayerBase::LoseField() {
    if (field_) field_->Lose();
}
void GumoPlayerBase::RequestFieldEnd() {
    if (field_) field_->RequestEnd();
}
bool GumoPlayerBase::IsFieldOver() const { return field_ && field_->IsOver(); }
bool GumoPlayerBase::IsFieldFinished() const { return field_ && field_->IsFinished(); }
bool GumoPlayerBase::IsFieldIdle() const { return field_ && !field_->IsSuspended() && !field_->ShouldRunPhases(); }
void GumoPlayerBase::ConfirmFieldSync() {
    if (field_) field_->ConfirmSync();
}
uint32_t GumoPlayerBase::GetOperateValue(uint32_t index) const { return operate_ ? operate_->GetValue(index) : 0; }
uint32_t GumoPlayerBase::GetThinkValue() const { return think_ ? think_->GetValue() : 0; }

void GumoPlayerBase::SetVisibleFlag(bool on) {
    if (on) rules_.flags |= 0x1u;
    else rules_.flags &= ~0x3u;
}

uint32_t GumoPlayerBase::Random(uint32_t n) { return static_cast<uint32_t>(MatchRandom(&randomState_, n)); }

void GumoPlayerBase::SetFrameCount(uint32_t frame) {
    frameCount_ = frame;
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsPlaying()) UpdateOjamaRate();
}

uint32_t GumoPlayerBase::GetElapsedFrames() const {
    if (IsFinished()) return winFrame_;
    if (IsFieldOver()) return loseFrame_;
    return frameCount_;
}

uint32_t GumoPlayerBase::GetInputFrame() const {
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsRelayActive() && GameKind() != kKindSkillBattleBoss && operate_)
        return operate_->GetFrame();
    return frameCount_;
}

// --- Chain power and attack rate -----------------------------------------------------------

uint32_t GumoPlayerBase::GetChainPower(uint32_t chainIndex) const {
    return chainPower_[std::min<uint32_t>(chainIndex, 23)] + GetChainPowerExtra(chainIndex);
}

uint32_t GumoPlayerBase::GetChainPowerExtra(uint32_t chainIndex) const {
    return chainIndex >= 24 ? 32u * chainPowerStep_ * (chainIndex - 23u) : 0u;
}

uint32_t GumoPlayerBase::GetOjamaRate() const {
    uint32_t rate = ojamaRate_;
    const int32_t kind = GameKind();
    IManager* manager = IManager::GetCurrent();
    if (GetGameState()->playerCount == 4 && (kind == kKindGumoVersusKlotan || kind == kKindSwap) && manager) {
        const uint32_t alive = manager->CountAlivePlayers();
        if (alive == 2) rate = rate * 2 / 3;
        else if (alive == 4) rate = rate * 4 / 3;
    }
    return rate == 0 ? 1 : rate;
}

int32_t GumoPlayerBase::GetTimeLevel() const {
    const float seconds = static_cast<float>(frameCount_) * 0.016666668f;
    const int32_t margin = rules_.marginTime;
    if (margin < 0 || seconds < static_cast<float>(margin)) return -1;
    const float span = rules_.Has(kRuleSlowMargin) ? 16.0f : 8.0f;
    return std::min(static_cast<int32_t>((seconds - static_cast<float>(margin)) / span), 26);
}

uint32_t GumoPlayerBase::GetMarginRatio(int32_t level) const {
    const int32_t i = std::clamp(level, 0, 26);
    IManager* manager = IManager::GetCurrent();
    const bool allBlob = !manager || manager->AreAllGumoPlayers();
    return allBlob ? kMarginTableA[i] : kMarginTableB[i];
}

void GumoPlayerBase::UpdateOjamaRate() {
    const int32_t level = GetTimeLevel();
    if (level < 0) {
        ojamaRate_ = rules_.targetPoints;
        return;
    }
    const uint32_t rate = (static_cast<uint32_t>(rules_.targetPoints) * GetMarginRatio(level)) >> 8;
    ojamaRate_ = static_cast<uint16_t>(rate == 0 ? 1 : std::min<uint32_t>(rate, 0xFFFF));
}

// --- Garbage across the gauges ---------------------------------------------------------------

void GumoPlayerBase::SetOjamaGauge(uint32_t index, OjamaGauge::GumoOjamaGaugeBase* gauge) {
    if (index < 2) gauges_[index] = gauge;
}

uint32_t GumoPlayerBase::SenderCount() const {
    IManager* manager = IManager::GetCurrent();
    uint32_t n = manager ? manager->GetPlayerCount() : 1;
    if (GameKind() == kKindSwap) n *= 2;
    return std::clamp<uint32_t>(n, 1, OjamaGauge::GumoOjamaGaugeBase::kSenderCount);
}

void GumoPlayerBase::SetStatusByte(uint32_t seat, uint8_t value) {
    if (seat < 4) statusBytes_[seat] = value;
}

uint8_t GumoPlayerBase::GetStatusByte(uint32_t seat) const { return seat < 4 ? statusBytes_[seat] : 0; }

void GumoPlayerBase::HoldOjamaAtTarget(uint32_t seat) {
    IManager* manager = IManager::GetCurrent();
    if (GumoPlayerBase* target = manager ? manager->GetPlayer(seat, 2) : nullptr) target->SetOjamaHold(GetGaugeSender(), 1);
}

void GumoPlayerBase::ReleaseOjamaAtTarget(uint32_t seat) {
    IManager* manager = IManager::GetCurrent();
    if (GumoPlayerBase* target = manager ? manager->GetPlayer(seat, 2) : nullptr) target->SetOjamaHold(GetGaugeSender(), 0);
}

void GumoPlayerBase::ReleaseOjamaAtAll() {
    IManager* manager = IManager::GetCurrent();
    const uint32_t count = manager ? manager->GetPlayerCount() : 0;
    for (uint32_t seat = 0; seat < count; ++seat) {
        if (GetStatusByte(seat) == 0) ReleaseOjamaAtTarget(seat);
    }
}

void GumoPlayerBase::SetOjamaHold(uint32_t source, uint8_t hold) {
    for (auto* gauge : gauges_) {
        if (gauge) gauge->SetSourceHold(source, hold);
    }
}

void GumoPlayerBase::SetOjamaArrival(uint32_t source, uint32_t frame) {
    for (auto* gauge : gauges_) {
        if (gauge) gauge->SetSourceArrival(source, frame);
    }
}

void GumoPlayerBase::EndChainToAll(uint32_t frame) {
    IManager* manager = IManager::GetCurrent();
    const uint32_t count = manager ? manager->GetPlayerCount() : 0;
    for (uint32_t seat = 0; seat < count; ++seat) CreateEndChainTask(seat, frame);
}

void GumoPlayerBase::CreateEndChainTask(uint32_t seat, uint32_t frame) {
    IManager* manager = IManager::GetCurrent();
    GumoPlayerBase* target = manager ? manager->GetPlayer(seat, 0) : nullptr;
    if (!target || !target->GetField() || !target->GetField()->GetWorkTask(2)) return;
    new Field::EndChainTask(this, IsGumoPlayer(), target, frame);
}

void GumoPlayerBase::NotifyOffsetTargets() {
    IManager* manager = IManager::GetCurrent();
    const uint32_t count = manager ? std::min<uint32_t>(manager->GetPlayerCount(), 4) : 0;
    for (uint32_t seat = 0; seat < count; ++seat) {
        if (!offsetFlags_[seat]) continue;
        GumoPlayerBase* target = manager->GetPlayer(seat, 2);
        if (target && !target->IsFieldOver()) target->OnOffsetBy(this);
    }
    for (uint8_t& flag : offsetFlags_) flag = 0;
}

uint32_t GumoPlayerBase::GetGaugeSourceTotal(uint32_t source, int32_t gaugeIndex) const {
    if (gaugeIndex < 0) {
        uint64_t sum = 0;
        for (auto* gauge : gauges_) {
            if (gauge) sum += gauge->GetSourceTotal(source);
        }
        return static_cast<uint32_t>(std::min<uint64_t>(sum, 0x7FFFFFFF));
    }
    const auto* gauge = GetOjamaGauge(gaugeIndex & 1);
    return gauge ? gauge->GetSourceTotal(source) : 0;
}

uint32_t GumoPlayerBase::GetOjamaTotal() const {
    uint64_t sum = 0;
    for (auto* gauge : gauges_) {
        if (gauge) sum += gauge->GetTotal();
    }
    return static_cast<uint32_t>(std::min<uint64_t>(sum, 0x7FFFFFFF));
}

uint32_t GumoPlayerBase::GetCurrentGaugeSourceDue(uint32_t source) const {
    const auto* gauge = GetOjamaGauge(-1);
    return gauge ? gauge->GetSourceDue(source) : 0;
}

uint32_t GumoPlayerBase::GetCurrentGaugeDue() const {
    const auto* gauge = GetOjamaGauge(-1);
    return gauge ? gauge->GetTotalDue() : 0;
}

uint32_t GumoPlayerBase::GetOjamaDue() const {
    uint64_t sum = 0;
    for (auto* gauge : gauges_) {
        if (gauge) sum += gauge->GetTotalDue();
    }
    return static_cast<uint32_t>(std::min<uint64_t>(sum, 0x7FFFFFFF));
}

void GumoPlayerBase::RefreshOjama(int32_t source) {
    for (uint32_t i = 0; i < 2; ++i) {
        if (gauges_[i]) gauges_[i]->RefreshTotal(source, i == currentGauge_ ? 1 : 0);
    }
}

void GumoPlayerBase::ClearOjama() {
    for (auto* gauge : gauges_) {
        if (!gauge) continue;
        gauge->ClearAll();
        gauge->RefreshTotal(-1, 0);
    }
}

uint32_t GumoPlayerBase::OffsetOjama(uint32_t attack) {
    const uint32_t total = GetOjamaTotal();
    const uint32_t cancelled = attack == 0 || total == 0 ? 0 : std::min(attack, total);
    const uint32_t n = SenderCount();
    int64_t remaining = cancelled;
    uint32_t g = currentGauge_ & 1;
    bool switched = false;
    while (remaining > 0) {
        OjamaGauge::GumoOjamaGaugeBase* gauge = gauges_[g];
        uint32_t count = 0;
        for (uint32_t k = 0; k < n; ++k) {
            if (gauge && gauge->GetSourceTotal(k) != 0) ++count;
        }
        if (count == 0) {
            if (switched) break;
            switched = true;
            g ^= 1;
            continue;
        }
        const int64_t share = std::max<int64_t>(1, remaining / count);
        for (uint32_t j = 0; j < n && remaining >= 1; ++j) {
            const uint32_t k = (targetRotation_ + j) % n;
            if (gauge->GetSourceTotal(k) == 0) continue;
            if (k < 4) offsetFlags_[k] = 1;
            const uint32_t leftover = gauge->Offset(k, static_cast<uint32_t>(share));
            remaining += static_cast<int64_t>(leftover) - share;
        }
    }
    targetRotation_ = static_cast<uint8_t>((targetRotation_ + 1) % n);
    return cancelled;
}

uint32_t GumoPlayerBase::TakeDueOjama(uint32_t max, uint8_t* perSender) {
    const uint32_t n = SenderCount();
    if (perSender) std::fill(perSender, perSender + n, 0);
    const uint32_t due = GetCurrentGaugeDue();
    if (due == 0) return 0;
    OjamaGauge::GumoOjamaGaugeBase* gauge = GetOjamaGauge(-1);
    const uint32_t taken = std::min(due, max);
    int64_t remaining = taken;
    while (remaining >= 1) {
        uint32_t count = 0;
        for (uint32_t k = 0; k < n; ++k) {
            if (gauge->GetSourceDue(k) != 0) ++count;
        }
        if (count == 0) break;
        const uint32_t share = static_cast<uint32_t>(std::max<int64_t>(1, remaining / count));
        for (uint32_t j = 0; j < n && remaining >= 1; ++j) {
            const uint32_t k = (targetRotation_ + j) % n;
            const uint32_t got = share - gauge->TakeDue(k, share);
            if (perSender) perSender[k] = static_cast<uint8_t>(std::min<uint32_t>(perSender[k] + got, 255));
            remaining -= got;
        }
    }
    targetRotation_ = static_cast<uint8_t>((targetRotation_ + 1) % n);
    gauge->RefreshTotal(-1, 1);
    return taken;
}

uint32_t GumoPlayerBase::ConsumeOjama(const uint8_t* perSender) {
    OjamaGauge::GumoOjamaGaugeBase* gauge = GetOjamaGauge(-1);
    if (!gauge || !perSender) return 0;
    const uint32_t n = SenderCount();
    uint32_t sum = 0;
    for (uint32_t k = 0; k < n; ++k) {
        gauge->Consume(k, perSender[k]);
        sum += perSender[k];
    }
    if (sum != 0) {
        targetRotation_ = static_cast<uint8_t>((targetRotation_ + 1) % n);
        gauge->RefreshTotal(-1, 1);
    }
    return sum;
}

void GumoPlayerBase::MergeSecondGauge() {
    if (!gauges_[0] || !gauges_[1]) return;
    gauges_[0]->MergeFrom(gauges_[1]);
    gauges_[1]->ResetAppearance();
}

void GumoPlayerBase::ShowGauge(uint32_t index) {
    if (index < 2 && gauges_[index]) gauges_[index]->Appear();
}

void GumoPlayerBase::ResetOjamaState() {
    loseFrame_ = 0;
    ClearOjama();
}

void GumoPlayerBase::UpdateGauges() {
    for (auto* gauge : gauges_) {
        if (gauge) gauge->Update();
    }
}

void GumoPlayerBase::PlayChainCue(uint32_t dropped) {
    if (dropped < 6) return;
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    uint32_t voice = Voice::kChainDrop;
    if (dropped >= 18) {
        IManager* manager = IManager::GetCurrent();
        if (manager) manager->EndPlayerCutIn(playerIndex_, 8);
        voice = Voice::kBigChainDrop;
    }
    if (mode && character_ != 255) mode->PlayVoice(playerIndex_, voice, 0, 1);
}

uint32_t GumoPlayerBase::GetOjamaState() const {
    // The seat's own danger marks first: the music asks every frame, and most frames no one
    // is in danger.
    if (!danger_ && !danger2_) return 0;
    if (PlayContext() == kContextVersus) return 0;
    IManager* manager = IManager::GetCurrent();
    return manager && manager->IsPlaying() ? 2 : 0;
}

// --- Brain -----------------------------------------------------------------------------------

bool GumoPlayerBase::IsThinkDone() {
    if (!HasThink() || !think_) return false;
    const bool done = think_->IsDone();
    if (!done) think_->Update(0);
    return done;
}

void GumoPlayerBase::RunThinkAtOnce() {
    if (!HasThink() || !think_) return;
    think_->ResetCounters();
    think_->Start(0, operate_);
    for (int guard = 0; guard < 1000000 && !think_->IsDecisionReady(); ++guard) think_->StepFrame();
    if (!think_->IsResultFinal()) {
        think_->Finish();
        think_->Update(1);
    }
}

void GumoPlayerBase::SuspendForTutorialA() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsTutorialRunning()) return;
    manager->RequestTutorialSuspend(3, playerIndex_);
    if (field_) field_->SetSuspended(true);
}

void GumoPlayerBase::SuspendForTutorialB() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsTutorialRunning()) return;
    manager->RequestTutorialSuspend(4, playerIndex_);
    if (field_) field_->SetSuspended(true);
}

// --- Step and state machine --------------------------------------------------------------

bool GumoPlayerBase::Step() {
    SetIdle(false);
    if (field_) field_->RecomputeSpeed();
    UpdateState();
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->IsRelayActive()) manager->ProcessPlayerPackets(playerIndex_);
    // Offline (most steps) neither an extra step nor the idle mark applies.
    if (!manager || !manager->IsNetworkActive()) return false;
    return FinishOnlineStep(*manager);
}

bool GumoPlayerBase::FinishOnlineStep(IManager& manager) {
    if (IsActive() && WantsExtraStep()) return true;
    if (manager.GetNetworkMode() == 1 && !manager.IsRelayActive()) idle_ = IsActive() ? 0 : 1;
    return false;
}

void GumoPlayerBase::StepOnline() {
    if (field_ && !field_->IsInStep()) field_->StepLostWaiting();
}

bool GumoPlayerBase::WantsExtraStep() const {
    IManager* manager = IManager::GetCurrent();
    // The network test first: offline it answers at once, without the seat's setup.
    if (!manager || !manager->IsNetworkActive()) return false;
    if (manager->IsRelayActive() || manager->IsReplayPlayback()) return false;
    if (IsComputerSeat()) return false;
    if (manager->GetNetworkMode() != 1 || !manager->IsNetworkReady()) return false;
    if (playerIndex_ == GetGameState()->localPlayerIndex) return false;
    if (manager->GetSeatMode(playerIndex_) != 1) return false;
    return input_ && input_->HasBufferedInput();
}

void GumoPlayerBase::CheckIdleDisconnect() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsNetworkActive() || manager->GetNetworkMode() != 1) return;
    idleFrames_ = idle_ ? idleFrames_ + 1 : 0;
    if (idleFrames_ == 600) manager->NotifyNetworkTimeout();
}

bool GumoPlayerBase::IsEndStepAllowed() const {
    IManager* manager = IManager::GetCurrent();
    return !manager || manager->IsEndStepAllowed(playerIndex_);
}

void GumoPlayerBase::StepField() {
    if (field_ && field_->Step()) OnFieldFinished();
}

void GumoPlayerBase::OnFieldFinished() {
    PlayFinishCueAndClearMark();
    if (field_) field_->ReportLose();
    state_ = 6;
}

void GumoPlayerBase::PlayFinishCue() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (mode && character_ != 255) mode->PlayVoice(playerIndex_, Voice::kFinish, 0, 1);
}

void GumoPlayerBase::PlayFinishCueAndClearMark() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (mode && character_ != 255) mode->PlayVoice(playerIndex_, Voice::kFinishMarked, 0, 1);
    SetMarkFlag(0);
}

void GumoPlayerBase::UpdateState() {
    if (input_) input_->Update();
    if (!IsActive()) return;
    if ((state_ == 6 || state_ == 7) && !IsEndStepAllowed()) return;
    IManager* manager = IManager::GetCurrent();
    if (state_ >= 1) {
        ++frameCount_;
        if (manager && manager->IsPlaying()) UpdateOjamaRate();
    }
    if (think_) think_->StepFrame();
    if (fieldWatcher_) fieldWatcher_->Step();
    switch (state_) {
        case 0:
            StateZeroHook();
            break;
        case 1:
            StepField();
            break;
        case 2:
            if (field_) field_->Step();
            sceneHold_ = field_ && field_->IsEndReady() ? 1 : 0;
            if (!sceneHold_ && manager) manager->UpdateSceneHold();
            state_ = 3;
            break;
        case 3:
            if (field_) field_->Step();
            if (sceneHold_ && field_ && !field_->IsEndReady()) {
                if (manager) manager->UpdateSceneHold();
                sceneHold_ = 0;
            }
            if (IsFieldIdle()) {
                if (manager) manager->SetPlayerStage(playerIndex_, 4);
                if (sceneHold_) {
                    if (manager) manager->UpdateSceneHold();
                    sceneHold_ = 0;
                }
                if (field_) field_->ReportWin();
                AfterWinHook();
                state_ = 4;
            }
            break;
        case 4:
            if (manager) manager->SetPlayerStage(playerIndex_, 4);
            if (field_) field_->Step();
            if (!manager || manager->AreLosersDone()) {
                PlayFinishCue();
                state_ = 5;
            }
            break;
        case 5:
            if (field_) field_->Step();
            if (manager) manager->SetPlayerStage(playerIndex_, 4);
            break;
        case 6:
            if (field_) field_->Step();
            if (++endWait_ >= 60) state_ = 7;
            break;
        case 7:
            if (field_) field_->Step();
            break;
        default:
            break;
    }
    // Hooks left at their empty defaults are called once, then skipped: most classes keep them.
    if (!IsDefaultHook(kDefaultAfterStateHook)) AfterStateHook();
    if (IsDefaultHook(kDefaultStepsParts) || StepsPartsInUpdate()) {
        if (next_) next_->Update();
        if (!IsDefaultHook(kDefaultFeverHook)) StepFeverHook();
        UpdateGauges();
    }
    if (field_) freeCellsDue_ = 1;
    UpdateMood();
    if (!IsDefaultHook(kDefaultAfterMoodHook)) AfterMoodHook();
}

// --- Danger and mood -----------------------------------------------------------------------

int32_t GumoPlayerBase::CountFreeCells() const {
    const int32_t cols = static_cast<int32_t>(field_->GetColumnCount()) - 2;
    const int32_t rows = static_cast<int32_t>(field_->GetRowCount());
    return (rows - 3) * cols - CountColumnObjects(cols);
}

int32_t GumoPlayerBase::CountColumnObjects(int32_t cols) const {
    // The rules' widths (six columns, eight for the mixed rules) are summed straight through:
    // a loop's set-up costs more than its few reads, and most seats count once a frame.
    const Field::GumoFieldBase& field = *field_;
    if (cols == kBlobColumns || cols == kMixedColumns) {
        const int32_t six = field.GetColumnObjectCount(1) + field.GetColumnObjectCount(2) + field.GetColumnObjectCount(3) +
                            field.GetColumnObjectCount(4) + field.GetColumnObjectCount(5) + field.GetColumnObjectCount(6);
        return cols == kBlobColumns ? six : six + field.GetColumnObjectCount(7) + field.GetColumnObjectCount(8);
    }
    int32_t used = 0;
    for (int32_t c = 1; c <= cols; ++c) used += field.GetColumnObjectCount(c);
    return used;
}

int32_t GumoPlayerBase::GetFreeCells() const {
    if (freeCellsDue_ && field_) {
        freeCells_ = CountFreeCells();
        freeCellsDue_ = 0;
    }
    return freeCells_;
}

int32_t GumoPlayerBase::CountIncomingOjama() const {
    const OjamaGauge::GumoOjamaGaugeBase* gauge = GetOjamaGauge(-1);
    int64_t incoming = gauge ? gauge->GetTotalCapped() : 0;
    if (field_ && field_->GetSimulatedChain() != 0) {
        const int64_t value = field_->GetSimulatedValue();
        incoming = incoming > value ? incoming - value : 0;
    }
    return static_cast<int32_t>(std::min<int64_t>(incoming, 0x7FFFFFFF));
}

int32_t GumoPlayerBase::IncomingOjamaForDanger() {
    if (!dangerUpdating_) return CountIncomingOjama();
    if (!incomingKnown_) {
        incomingForDanger_ = CountIncomingOjama();
        incomingKnown_ = 1;
    }
    return incomingForDanger_;
}

bool GumoPlayerBase::UpdateFillDanger() {
    if (!field_) return danger_ != 0;
    const int32_t cols = static_cast<int32_t>(field_->GetColumnCount()) - 2;
    if (cols < 6) return danger_ != 0;
    const int64_t margin = static_cast<int64_t>(GetFreeCells()) - IncomingOjamaForDanger();
    if (!danger_) danger_ = margin < 4 * cols ? 1 : 0;
    else if (margin > 6 * cols) danger_ = 0;
    return danger_ != 0;
}

bool GumoPlayerBase::UpdateFillDanger2() {
    if (!field_) return danger2_ != 0;
    const int64_t cols = static_cast<int64_t>(field_->GetColumnCount()) - 2;
    const int64_t rows = field_->GetRowCount();
    const int64_t area = (rows - 4) * cols;
    const int64_t halfArea = area * 6 / 12;
    const int64_t twoThirds = area * 8 / 12;
    const int64_t incoming = IncomingOjamaForDanger();
    const int64_t low = field_->GetFloatCheckRow();
    const int64_t space = (rows - low - 1) * cols - incoming - static_cast<int64_t>(field_->GetDropCount());
    if (!danger2_) {
        if (!(space > halfArea && (incoming < 2 * cols || incoming < GetFreeCells()))) {
            danger2_ = 1;
            danger2Frames_ = 0;
        }
        return danger2_ != 0;
    }
    const int64_t t = GetFreeCells() - cols;
    if (t >= 1 && incoming >= t) {
        danger2Frames_ = 0;
    } else {
        ++danger2Frames_;
        if (danger2Frames_ >= 61 && space >= twoThirds) danger2_ = 0;
    }
    return danger2_ != 0;
}

bool GumoPlayerBase::UpdateTimeDanger() {
    const uint32_t t = field_ ? field_->GetRemainingTime() : 0;
    if (danger2_) {
        if (t >= 900) danger2_ = 0;
    } else if (t < 601) {
        danger2_ = 1;
    }
    return danger2_ != 0;
}

void GumoPlayerBase::UpdateFillMarks() {
    const uint32_t v = field_ ? field_->GetDropCount() : 0;
    if (v >= 42) reached42_ = 1;
    else if (v >= 30) reached30_ = 1;
}

bool GumoPlayerBase::UpdateDanger() {
    dangerUpdating_ = 1;
    incomingKnown_ = 0;
    const bool fill = UpdateFillDanger();
    const bool fill2 = UpdateFillDanger2();
    dangerUpdating_ = 0;
    const bool danger = fill || fill2;
    if (danger && !inDanger_) ++dangerCount_;
    if (danger) UpdateFillMarks();
    inDanger_ = danger ? 1 : 0;
    return danger;
}

void GumoPlayerBase::UpdateMood() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsPlaying() || PlayContext() == kContextLesson) {
        mood_ = 0;
        return;
    }
    if (IsFinished()) {
        mood_ = 1;
    } else if (IsFieldFinished()) {
        mood_ = 2;
    } else if (IsFieldOver() || (field_ && field_->IsLostWaiting()) || UpdateDanger()) {
        mood_ = 3;
    } else if (manager->GetPlayerCount() == 2) {
        const GumoPlayerBase* other = manager->GetPlayer(playerIndex_ == 0 ? 1 : 0, 2);
        const uint32_t otherMood = other ? other->GetMood() : 0;
        mood_ = otherMood == 2 || otherMood == 3 ? 1 : 0;
    } else {
        mood_ = 0;
    }
}

void GumoPlayerBase::SyncOpponentChain() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || manager->GetPlayerCount() != 2 || !field_) return;
    GumoPlayerBase* other = manager->GetPlayer(playerIndex_ == 0 ? 1 : 0, 2);
    Field::GumoFieldBase* otherField = other ? other->GetField() : nullptr;
    if (otherField && otherField->GetSimulatedChain() != 0 &&
        otherField->GetSimulatedChain() == otherField->GetChainCount()) {
        otherField->BeginChain();
    } else {
        field_->StartImpactShake(255);
    }
}

// --- Attack log ------------------------------------------------------------------------------

void GumoPlayerBase::PushAttackLog(const AttackLogRecord& record) {
    for (int i = 15; i > 0; --i) attackLog_[i] = attackLog_[i - 1];
    attackLog_[0] = record;
    attackLog_[0].predictedChain = std::min<uint32_t>(record.predictedChain, 99);
    attackLogCount_ = std::min<uint32_t>(attackLogCount_ + 1, 16);
}

const AttackLogRecord& GumoPlayerBase::FindAttackLogForPending() const {
    IManager* manager = IManager::GetCurrent();
    GumoPlayerBase* seat = manager ? manager->GetPlayer(playerIndex_, IsGumoPlayer() ? 0 : 1) : nullptr;
    const OjamaGauge::GumoOjamaGaugeBase* gauge = seat ? seat->GetOjamaGauge(-1) : nullptr;
    int64_t shown = gauge ? gauge->GetShownTotal() : 0;
    for (uint32_t i = 0; i < attackLogCount_; ++i) {
        shown -= attackLog_[i].amount;
        if (shown < 0) return attackLog_[i];
    }
    return attackLogCount_ == 0 ? attackLog_[0] : attackLog_[attackLogCount_ - 1];
}

}  // namespace Gumo::Player
