#include "src/overlay/gumo2p/manager_port_2p.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"

namespace Gumo::P2P {
namespace {
// The side in play, as the main task reads a player.
constexpr uint32_t kSideInPlay = 2;
}  // namespace

void ManagerPort2P::Bind(Manager* manager) { manager_.Set(manager); }
Manager* ManagerPort2P::GetManager() const { return static_cast<Manager*>(manager_.Get()); }

void ManagerPort2P::SetSeed(uint32_t seed) { GetManager()->SetSeed(seed); }
uint32_t ManagerPort2P::GetSeed() const { return GetManager()->GetSeed(); }
float ManagerPort2P::GetSpeed() const { return GetManager()->GetSpeed(); }
void ManagerPort2P::InitGame() { GetManager()->InitGame(); }
void ManagerPort2P::ResetGame() { GetManager()->ResetGame(); }
void ManagerPort2P::EndGame() { GetManager()->EndGame(); }
void ManagerPort2P::StartPlay() { GetManager()->StartPlay(); }
void ManagerPort2P::ForceFinish() { GetManager()->ForceFinish(); }
bool ManagerPort2P::IsFinished() const { return GetManager()->IsFinished(); }
bool ManagerPort2P::IsPlaying() const { return GetManager()->IsPlaying(); }
bool ManagerPort2P::IsPlayEnded() const { return GetManager()->IsPlayEnded(); }
bool ManagerPort2P::IsBeforeResult() const { return GetManager()->IsBeforeResult(); }
bool ManagerPort2P::GetEndRequest() const { return GetManager()->GetEndRequest(); }
void ManagerPort2P::SetEndRequest() { GetManager()->SetEndRequest(); }
uint32_t ManagerPort2P::GetPlayerCount() const { return GetManager()->GetPlayerCount(); }

bool ManagerPort2P::HasPlayer(uint32_t index) const {
    return GetManager()->GetPlayer(index, kSideInPlay) != nullptr;
}
uint32_t ManagerPort2P::GetDisplayIndex(uint32_t index) const { return GetManager()->GetPlayerSide(index); }
bool ManagerPort2P::IsPlayerFinished(uint32_t index) const {
    const Player::GumoPlayerBase* player = GetManager()->GetPlayer(index, kSideInPlay);
    return player != nullptr && player->IsFinished();
}
bool ManagerPort2P::IsFieldOver(uint32_t index) const {
    const Player::GumoPlayerBase* player = GetManager()->GetPlayer(index, kSideInPlay);
    return player != nullptr && player->IsFieldOver();
}

uint32_t ManagerPort2P::GetWinCount(uint32_t index) const { return GetManager()->GetWinCount(index); }
uint32_t ManagerPort2P::GetWinsPerSet() const { return GetManager()->GetWinsPerSet(); }
uint32_t ManagerPort2P::GetSetCount(uint32_t index) const { return GetManager()->GetSetCount(index); }
void ManagerPort2P::SetSetCount(uint32_t index, uint32_t count) {
    GetManager()->SetSetCount(index, static_cast<uint16_t>(count > 0xFFFF ? 0xFFFF : count));
}
uint32_t ManagerPort2P::GetSetsForMatch() const { return GetManager()->GetSetsForMatch(); }
bool ManagerPort2P::UsesSetCount() const { return GetManager()->UsesSetCount(); }
uint32_t ManagerPort2P::Random(uint32_t n) { return GetManager()->Random(n); }
uint32_t ManagerPort2P::GetRankingPlace(uint32_t place) { return GetManager()->GetRankingPlace(place); }
void ManagerPort2P::ReleaseCutIns() { GetManager()->ReleaseCutIns(); }
void ManagerPort2P::AccumulatePlayerStats() { GetManager()->AccumulatePlayerStats(); }
void ManagerPort2P::FinishThinks() { GetManager()->FinishThinks(); }
void ManagerPort2P::ApplyHandicaps() { GetManager()->ApplyHandicaps(); }
void ManagerPort2P::StopBgmForPause(bool force) { GetManager()->StopBgmForPause(force); }
void ManagerPort2P::RetireComputersNow() { GetManager()->RetireComputersNow(); }

void ManagerPort2P::ResetAssistLevels() { GetManager()->ResetAssistLevels(); }

void ManagerPort2P::RequestResult(bool start) { GetManager()->RequestResult(start); }
bool ManagerPort2P::IsResultPending() const { return GetManager()->IsResultPending(); }
bool ManagerPort2P::CanRequestResult() const { return GetManager()->CanRequestResult(); }
void ManagerPort2P::SetResultValue(int32_t value) { GetManager()->SetResultValue(static_cast<uint32_t>(value)); }
void ManagerPort2P::ResetResultExchange() { GetManager()->ResetResultExchange(); }

bool ManagerPort2P::GetDevPlayerStatus(uint32_t index, DevPlayerStatus* out) const {
    const Player::GumoPlayerBase* player = GetManager()->GetPlayer(index, kSideInPlay);
    if (player == nullptr || out == nullptr) {
        return false;
    }
    *out = DevPlayerStatus{};
    // The computer levels come with the computer players; until then they read 0.
    out->marginLevel = player->GetTimeLevel();
    if (const Field::GumoFieldBase* field = player->GetField()) {
        (player->IsGumoPlayer() ? out->blobFallLevel : out->blockFallLevel) = field->GetFallLevel();
    }
    out->garbage = player->GetOjamaTotal();
    return true;
}

}  // namespace Gumo::P2P
