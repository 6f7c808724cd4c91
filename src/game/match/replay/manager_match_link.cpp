#include "src/game/match/replay/manager_match_link.h"

#include <cstring>

#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"

namespace Gumo::Replay {

ManagerMatchLink::ManagerMatchLink(Manager* manager) : manager_(manager) { SetCurrent(this); }

ManagerMatchLink::~ManagerMatchLink() {
    if (GetCurrent() == this) SetCurrent(nullptr);
}

uint16_t ManagerMatchLink::GetWinsPerSet() const { return manager_->GetWinsPerSet(); }
void ManagerMatchLink::SetWinsPerSet(uint16_t wins) { manager_->SetWinsPerSet(wins); }
uint16_t ManagerMatchLink::GetSetCount(uint32_t seat) const { return manager_->GetSetCount(seat); }
void ManagerMatchLink::SetSetCount(uint32_t seat, uint16_t sets) { manager_->SetSetCount(seat, sets); }
void ManagerMatchLink::SetSpeed(float speed) { manager_->SetSpeed(speed); }
float ManagerMatchLink::GetSpeed() const { return manager_->GetSpeed(); }
uint32_t ManagerMatchLink::GetSeed() const { return manager_->GetSeed(); }
uint32_t ManagerMatchLink::GetFrameCount() const { return manager_->GetPlayedTickCount(); }
void ManagerMatchLink::RetireComputersNow() { manager_->RetireComputersNow(); }
bool ManagerMatchLink::IsPlaying() const { return manager_->IsPlaying(); }
bool ManagerMatchLink::IsFinished() const { return manager_->IsFinished(); }
bool ManagerMatchLink::IsGameKindOneFlag() const { return ::IsGameKindOneFlag(); }
void ManagerMatchLink::StopBgmForPause(bool force) { manager_->StopBgmForPause(force); }

bool ManagerMatchLink::GetSeatFrame(uint32_t seat, uint32_t* frame) const {
    Gumo::Player::GumoPlayerBase* player = manager_->GetPlayer(seat, 0);
    if (player == nullptr) return false;
    *frame = player->GetFrameCount();
    return true;
}

SeatFacts ManagerMatchLink::GetSeatFacts(uint32_t seat) const {
    SeatFacts facts;
    Gumo::Player::GumoPlayerBase* player = manager_->GetPlayer(seat, 0);
    if (player == nullptr) return facts;
    facts.present = true;
    facts.finished = player->IsFinished();
    facts.hasBrain = player->GetThink() != nullptr;
    facts.crowded = player->GetReached30() != 0;
    facts.nearlyFull = player->GetReached42() != 0;
    facts.dangerCount = player->GetDangerCount();
    facts.frameCount = player->GetFrameCount();
    facts.team = player->GetTeamIndex();
    if (const PlayerCountersA* a = manager_->GetPlayerCountersA(seat)) {
        static_assert(sizeof(*a) == sizeof(facts.countersA));
        std::memcpy(facts.countersA, a, sizeof(facts.countersA));
    }
    return facts;
}

}  // namespace Gumo::Replay
