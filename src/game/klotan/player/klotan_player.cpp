#include "src/game/klotan/player/klotan_player.h"

#include <algorithm>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/match_queries.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/operation_input.h"
#include "src/game/rules/match_cues.h"

namespace Klotan::Player {
namespace {

constexpr uint16_t kTimeLevelRates[27] = {300, 300, 316, 316, 256, 256, 281, 281, 306, 306, 331, 331, 356, 356,
                                          381, 381, 406, 406, 431, 431, 456, 456, 481, 481, 506, 506, 531};

}  // namespace

KlotanPlayer::KlotanPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character)
    : GumoPlayer(parent, playerIndex, teamArg, character) {
    ojamaRate_ = static_cast<uint16_t>(static_cast<int32_t>(static_cast<int16_t>(rules_.klotanAttackFactor)) * 256);
}

void KlotanPlayer::SetupFromMode() {
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) manager->NotifyTutorialEvent(1, playerIndex_);
    if (next_) next_->Reset();
}

void KlotanPlayer::ApplyPlayerSettings(uint32_t level, bool starting) {
    const int32_t kind = GameKind();
    const bool endless = Gumo::IsEndlessKind(kind);
    Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    if (!endless && mode && field_) {
        if (const Gumo::HandicapEntry* entry = mode->GetHandicapEntry(this, level)) {
            field_->SetFallLevelFromRecord(reinterpret_cast<const uint8_t*>(entry));
        }
    }
    if (!starting || endless) return;
    const GameState::PlayerSetup* setup = GetSetup();
    if (!setup) return;
    const bool wantsBrain = (setup->teamVoice & GameState::PlayerSetup::kBrainSeatBit) != 0 && !HasThink();
    if ((setup->gumoLevel & 2) != 0 && field_) field_->ApplyFallLevel(99);
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (wantsBrain && mode && !(manager && manager->IsReplayPlayback())) mode->MakeComputerPlayer(this);
}

uint32_t KlotanPlayer::GetVoiceCue(int32_t level) const { return GetTimeLevelRate(level); }

const void* KlotanPlayer::GetThinkRecord() const {
    const Operate::IOperationBrain* brain = HasThink() ? brainCast_.Get(GetThink()) : nullptr;
    return brain ? brain->GetThinkRecord() : nullptr;
}

uint32_t KlotanPlayer::GetTimeLevelRate(int32_t level) { return kTimeLevelRates[std::clamp(level, 0, 26)]; }

uint32_t KlotanPlayer::IsTimeLevelActive() const { return GetTimeLevel() >= 4 ? 1 : 0; }

void KlotanPlayer::UpdateOjamaRate() {
    const int32_t level = GetTimeLevel();
    const int32_t base = static_cast<int16_t>(rules_.klotanAttackFactor);
    if (level >= 0 && AnyGumoPlayer()) {
        ojamaRate_ = static_cast<uint16_t>(static_cast<int32_t>(GetVoiceCue(level)) * base);
    } else {
        ojamaRate_ = static_cast<uint16_t>(base * 256);
    }
}

void KlotanPlayer::PlayChainCue(uint32_t dropped) {
    if (dropped < 2) return;
    Gumo::GameMode::IMode* mode = Gumo::GameMode::IMode::GetCurrent();
    uint32_t voice = Gumo::Voice::kChainDrop;
    if (dropped >= 4) {
        Gumo::IManager* manager = Gumo::IManager::GetCurrent();
        if (manager) manager->EndPlayerCutIn(playerIndex_, 8);
        voice = Gumo::Voice::kBigChainDrop;
    }
    if (mode && character_ != 255) mode->PlayVoice(playerIndex_, voice, 0, 1);
}

bool KlotanPlayer::FinishOnlineStep(Gumo::IManager& manager) {
    const bool another = GumoPlayer::FinishOnlineStep(manager);
    if (!manager.IsRelayActive()) SetIdle(!another);
    return another;
}

void KlotanPlayer::UpdateBigChainFlags() { UpdateBigChainFlagsOn(fieldCast_.Get(field_)); }

void KlotanPlayer::UpdateBigChainFlagsOn(const Field::KlotanFieldClassic* field) {
    const int32_t rows = field ? field->CountGarbageRows() : 0;
    danger_ = 0;
    danger2_ = 0;
    if (rows > 14) danger2_ = 1;
    else if (rows > 11) danger_ = 1;
}

bool KlotanPlayer::CheckWin() { return CheckWinOn(fieldCast_.Get(field_)); }

bool KlotanPlayer::CheckWinOn(const Field::KlotanFieldClassic* field) {
    // The four-block danger test: the first filled row at or above the test row.
    const bool danger = field && field->IsDangerous(inDanger_ != 0);
    if (danger && !inDanger_) ++dangerCount_;
    inDanger_ = danger ? 1 : 0;
    return danger;
}

bool KlotanPlayer::UpdateDanger() {
    // Asked every tick: both tests read the field through one cast.
    const Field::KlotanFieldClassic* field = fieldCast_.Get(field_);
    const bool danger = CheckWinOn(field);
    UpdateBigChainFlagsOn(field);
    return danger;
}

}  // namespace Klotan::Player
