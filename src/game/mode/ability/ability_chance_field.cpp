#include "src/game/mode/ability/ability_chance_field.h"

#include <algorithm>
#include <type_traits>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/mode/tutorial.h"

namespace Ability::GameMode {

template <class FieldClass>
AbilityChanceField<FieldClass>::AbilityChanceField(Gumo::Player::GumoPlayerBase* player, uint32_t width,
                                                   uint32_t height, const ChanceSeedRange& range, bool fourBlock)
    : FieldClass(player, width, height),
      range_(range),
      fourBlock_(fourBlock),
      seedLength_(std::min(range.minChainSeed, range.maxChainSeed)) {
    this->SetPhase(kPhaseRushOpen);
    this->dropFlag_ = 1;
}

namespace {

constexpr uint32_t kChanceAllClearCue = 18;
constexpr uint32_t kChanceAllClearDelayFrames = 16;
constexpr int32_t kChanceRestartSeedLength = 3;
constexpr uint32_t kChancePlayerStageRush = 5;
constexpr uint32_t kChancePhasePattern = 5;
constexpr uint32_t kChancePhaseTurnEnd = 10;
constexpr float kChanceRushCloseFrames = 90.0f;
constexpr float kChanceNormalSpeed = 1.0f;
// The moments the lesson script hears of.
constexpr uint32_t kChanceTutorialDrop = 7;
constexpr uint32_t kChanceTutorialChainStart = 9;
constexpr uint32_t kChanceTutorialChainEnd = 10;
constexpr uint32_t kChanceTutorialReset = 11;

}  // namespace

template <class FieldClass>
uint32_t AbilityChanceField<FieldClass>::PlayerFrame() const {
    const Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    return player ? player->GetFrameCount() : 0;
}

template <class FieldClass>
bool AbilityChanceField<FieldClass>::Step() {
    if (host_) host_->Update(this->PlayerIndex(), PlayerFrame());
    return FieldClass::Step();
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::Update() {
    FieldClass::Update();
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    pan_.Step(manager ? manager->GetSpeed() : 1.0f);
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::SendChainAttack() {
    if (this->GetChainCount() != 0) {
        this->NextRushPattern();
        pan_.Start(0.0f, 0.0f, this->GetColumnCount(), this->GetRowCount());
    }
    FieldClass::SendChainAttack();
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::OnAllClear() {
    allClearExpiry_ = PlayerFrame() + kChanceAllClearDelayFrames;
    if (!this->IsRushActive()) {
        FieldClass::OnAllClear();
        return;
    }
    this->PlayCue(kChanceAllClearCue);
    if (Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent()) effect->RequestAllClearFont(this->PlayerIndex());
    ++this->allClears_;
}

template <class FieldClass>
bool AbilityChanceField<FieldClass>::IsAllClearPending() const {
    return PlayerFrame() < allClearExpiry_;
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::UpdateSeedLength() {
    const ChanceSeedStep step = NextChanceSeedLength(seedLength_, this->lastChain_, extraChain_, fourBlock_, range_);
    if (step.voice != kChanceVoiceNone) {
        if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) {
            mode->PlayVoiceAfter(this->PlayerIndex(), static_cast<uint32_t>(step.voice), kChanceVoiceDelayFrames);
        }
    }
    seedLength_ = pendingSeed_ = step.seedLength;
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::Lose() {
    // A chance field never loses: it restarts with a shorter pattern.
    this->lastChain_ = 0;
    UpdateSeedLength();
    counts_.CountLose();
    this->StartEntry();
    // A four-block field that blocked out would read as topped out again at once.
    if constexpr (std::is_base_of_v<Klotan::Field::KlotanFieldClassic, FieldClass>) this->ClearBlockOut();
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::PhaseAllClearCheck() {
    FieldClass::PhaseAllClearCheck();
    if (this->lastChain_ == 0) return;
    UpdateSeedLength();
    counts_.CountLose();
    this->StartEntry();
    this->lastChain_ = 0;
}

template <class FieldClass>
bool AbilityChanceField<FieldClass>::DropChainSeed() {
    if (pendingSeed_ > 0) {
        Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
        if (Gumo::ChainSeed::ISeed* seed = player ? player->GetChainSeed() : nullptr) {
            seed->SelectSeed(static_cast<uint8_t>(pendingSeed_), -1);
        }
        pendingSeed_ = 0;
    }
    return FieldClass::DropChainSeed();
}

template <class FieldClass>
bool AbilityChanceField<FieldClass>::PhaseTurnEndCheck() {
    if (this->HasBusyObject() || !this->IsShakeIdle()) return false;
    if (endFlag_ && !this->IsToppedOut()) {
        // The rush closes, and would start over from its first stage with the shortest
        // pattern should the field be swapped in again.
        this->StartEntry();
        this->StartPhaseTimer(kChanceRushCloseFrames);
        counts_.CountRestart();
        pendingSeed_ = 0;
        extraChain_ = false;
        seedLength_ = std::min(kChanceRestartSeedLength, range_.maxChainSeed);
        if constexpr (std::is_base_of_v<Klotan::GameMode::RushField, FieldClass>) this->RestartRushStages();
        this->SetPhase(kPhaseRushClose);
        return false;
    }
    return FieldClass::PhaseTurnEndCheck();
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::RunPhases() {
    FieldClass::RunPhases();
    if (this->GetPhase() == kPhaseEnded) this->SyncPoint(0);
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::Win() {
    if (this->GetPhase() == kPhaseRushOpen) this->SetPhase(kChancePhaseTurnEnd);
    FieldClass::Win();
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::RushStageOpen() {
    FieldClass::RushStageOpen();
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) {
        manager->SetPlayerStage(this->PlayerIndex(), kChancePlayerStageRush);
    }
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::StartRush() {
    FieldClass::StartRush();
    // The pattern side of the field starts empty.
    this->Reset();
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::RushStageDrop() {
    FieldClass::RushStageDrop();
    this->SetSpeedBase(static_cast<float>(kDropSpeedPercent) / 100.0f);
    pendingSeed_ = seedLength_ + (extraChain_ ? 1 : 0);
    this->dropFlag_ = 1;
    Gumo::PassEventToTutorial(kChanceTutorialDrop, this->PlayerIndex());
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::RushStageHook() {
    // The first pattern drops at once; play resumes once it has landed.
    this->SetPhase(DropChainSeed() ? kChancePhasePattern : kChancePhaseTurnEnd);
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::EndRush() {
    FieldClass::EndRush();
    Gumo::Player::GumoPlayerBase* player = this->GetPlayer();
    Gumo::Think::IBase* brain = player && player->HasThink() ? player->GetThink() : nullptr;
    if (brain && !brain->IsRestartBlocked()) {
        brain->ResetCounters();
        brain->Update(0);
    }
    if (host_) host_->FinishChanceFieldDisplay(this->PlayerIndex());
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::RushStageReset() {
    FieldClass::RushStageReset();
    this->SetSpeedBase(kChanceNormalSpeed);
    this->SetPhase(kPhaseEnded);
    Gumo::PassEventToTutorial(kChanceTutorialReset, this->PlayerIndex());
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::NotifyChainStartTutorial() {
    Gumo::PassEventToTutorial(kChanceTutorialChainStart, this->PlayerIndex());
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::NotifyChainEndTutorial() {
    Gumo::PassEventToTutorial(kChanceTutorialChainEnd, this->PlayerIndex());
}

template <class FieldClass>
void AbilityChanceField<FieldClass>::SetupRushTime(int32_t opponentCount, uint32_t handicap) {
    rushTime_ = ChanceRushTime(opponentCount, handicap);
    rushTimeTotal_ = static_cast<float>(rushTime_);
}

template class AbilityChanceField<Gumo::Field::RushField>;
template class AbilityChanceField<Klotan::GameMode::RushField>;

}  // namespace Ability::GameMode
