#include "src/game/mode/big_bang_player.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"

namespace Gumo::GameMode::BigBang {
namespace {

constexpr uint32_t kBigBangPowerScale = 32;
constexpr uint32_t kBigBangGaugeFree = 1;
constexpr uint32_t kBigBangMoodTroubled = 3;
constexpr uint32_t kBigBangMoodWorried = 2;
constexpr uint32_t kBigBangMoodCalm = 1;

bool BigBangPlayerSkipRequested() {
    const Gumo::Main::Base* main = Gumo::Main::Base::GetCurrent();
    return main && main->IsSkipPlay();
}

}  // namespace

uint32_t BigBangRushState::GetRushPower(uint32_t chainIndex) const {
    return rushPowerTable_[std::min<size_t>(chainIndex, kRushPowerEntries - 1)];
}

bool BigBangRushState::UpdateStallLimit(bool sequenceActive) {
    const uint32_t limit = sequenceActive ? kStallLimitSequence : kStallLimitPlay;
    if (limit == stallLimit_) return false;
    stallLimit_ = limit;
    return true;
}

void BigBangRushState::LoadRushPowerTable(const uint16_t* table) {
    if (!table) return;
    for (size_t i = 0; i < kRushPowerEntries; ++i) rushPowerTable_[i] = table[i] * kBigBangPowerScale;
}

void BigBangRushState::ScaleRushPower(uint32_t handicapPercent) {
    uint32_t percent = handicapPercent;
    if (GetGameState()->gameKind == Gumo::kKindBigBang) {
        percent = Gumo::GameMode::BigBang::GetRuleSettings()->rushPowerPercent * handicapPercent / 100;
    }
    for (uint32_t& power : rushPowerTable_) power = power * percent / 100;
}

uint32_t RushDisplayState(uint32_t displayState) {
    return displayState == kBigBangMoodTroubled ? kBigBangMoodWorried : kBigBangMoodCalm;
}

BigBangRushState* RushStateOf(Gumo::Player::GumoPlayerBase* player) {
    return dynamic_cast<BigBangRushState*>(player);
}

template <class PlayerClass>
BigBangPlayer<PlayerClass>::BigBangPlayer(TaskBase* parent, uint8_t index, uint8_t team, uint8_t character)
    : PlayerClass(parent, index, team, character), gameKind_(static_cast<uint32_t>(GetGameState()->gameKind)) {}

template <class PlayerClass>
bool BigBangPlayer<PlayerClass>::IsInRushOpen() const {
    const Gumo::Field::GumoFieldBase* field = this->GetField();
    return field && field->GetPhase() == IBigBangField::kPhaseRushOpen;
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::StartWin() {
    PlayerClass::StartWin();
    const BigBangMode* mode = BigBangMode::GetCurrent();
    const uint32_t index = this->GetPlayerIndex();
    this->reached30_ = mode && mode->IsBehindOnHp(index) ? 1 : 0;
    this->reached42_ = mode && mode->IsOutOfHp(index) ? 1 : 0;
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::NotifyOffsetTargets() {
    if (gameKind_ == static_cast<uint32_t>(Gumo::kKindBigBang)) PlayerClass::NotifyOffsetTargets();
}

template <class PlayerClass>
bool BigBangPlayer<PlayerClass>::IsFieldIdle() const {
    if (BigBangPlayerSkipRequested()) return true;
    if (GetGameState()->link == Gumo::kLinkReplayViewing) return this->IsFinished();
    return PlayerClass::IsFieldIdle();
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::UpdateMood() {
    PlayerClass::UpdateMood();
    const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (manager && manager->IsPlaying() && (IsInRushOpen() || IsRushOn())) this->mood_ = RushDisplayState(this->mood_);
}

template <class PlayerClass>
bool BigBangPlayer<PlayerClass>::UpdateDanger() {
    if (IsInRushOpen()) {
        this->danger_ = 0;
        return false;
    }
    const IBigBangField* field = BigBangFieldOf(this);
    return field && field->GetHpRatio() < kDangerHpRatio;
}

template <class PlayerClass>
bool BigBangPlayer<PlayerClass>::UpdateFillDanger() {
    if (!IsRushOn()) return PlayerClass::UpdateFillDanger();
    this->danger_ = 0;
    return false;
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::SetupFromMode() {
    PlayerClass::SetupFromMode();
    if (Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent()) {
        LoadRushPowerTable(mode->GetChainPowerTable(this));
    }
}

template <class PlayerClass>
uint32_t BigBangPlayer<PlayerClass>::GetChainPower(uint32_t chainIndex) const {
    if (!IsRushOn()) return PlayerClass::GetChainPower(chainIndex);
    return GetRushPower(chainIndex) + this->GetChainPowerExtra(chainIndex);
}

template <class PlayerClass>
uint32_t BigBangPlayer<PlayerClass>::GetOjamaState() const {
    const Gumo::Field::GumoFieldBase* field = this->GetField();
    if (IsRushOn() && field && !field->IsOver()) return kBigBangGaugeFree;
    return PlayerClass::GetOjamaState();
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::ApplyPlayerSettings(uint32_t handicap, bool apply) {
    PlayerClass::ApplyPlayerSettings(handicap, apply);
    if (IBigBangField* field = BigBangFieldOf(this)) field->ResetHp();
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::SetHandicap(uint32_t percent) {
    PlayerClass::SetHandicap(percent);
    ScaleRushPower(percent);
}

template <class PlayerClass>
void BigBangPlayer<PlayerClass>::CheckIdleDisconnect() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsNetworkActive()) return;
    const BigBangMode* mode = BigBangMode::GetCurrent();
    if (UpdateStallLimit(mode && mode->IsSequenceActive())) this->idleFrames_ = 0;
    this->idleFrames_ = this->idle_ ? this->idleFrames_ + 1 : 0;
    if (this->idleFrames_ == GetStallLimit()) manager->NotifyNetworkTimeout();
}

template class BigBangPlayer<Gumo::Player::GumoPlayer>;
template class BigBangPlayer<Klotan::Player::KlotanPlayer>;

}  // namespace Gumo::GameMode::BigBang
