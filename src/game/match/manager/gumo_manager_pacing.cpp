// The manager's pacing of players across machines and the result exchange. Offline (no
// relay, no internet play) every frame test answers true and the exchange settles at once.
#include <algorithm>
#include <array>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/manager/match_mode_interface.h"
#include "src/game/match/netplay/net_play.h"

namespace Gumo {
namespace {

using Player::GumoPlayerBase;

bool IsPacedFieldOver(const GumoPlayerBase* player) {
    const Field::GumoFieldBase* field = player ? player->GetField() : nullptr;
    return field && field->IsOver();
}

// The frame leads pace the lockstep only: a mirrored relay's machines play at their own pace.
bool IsMirroredRelay() { return NetPlay::GetCurrent() != nullptr && !NetPlay::IsOnlineMatch(); }

}  // namespace

void Manager::SetLinkState(uint32_t index, uint32_t value) {
    if (IsRelayActive() || index >= kMaxPlayers) return;
    linkState_[index] = value;
}

bool Manager::IsFrameInLead(uint32_t index, uint32_t n, bool sameTeamOnly) const {
    return IsFrameInLeadCapped(index, 0xFFFFFFFFu, n, sameTeamOnly);
}

bool Manager::IsFrameInLeadCapped(uint32_t index, uint32_t cap, uint32_t n, bool sameTeamOnly) const {
    if (!IsRelayActive() || IsMirroredRelay()) return true;
    const GumoPlayerBase* self = GetPlayerRaw(index);
    if (!self) return true;
    const uint64_t frame = std::min(self->GetFrameCount(), cap);
    for (uint32_t j = 0; j < kMaxPlayers; ++j) {
        const GumoPlayerBase* other = GetPlayerRaw(j);
        if (j == index || !other || IsPacedFieldOver(other)) continue;
        if (sameTeamOnly && other->GetTeamIndex() != self->GetTeamIndex()) continue;
        // Players after this one step later within the same tick, so they count one frame on.
        const uint64_t reach = static_cast<uint64_t>(other->GetFrameCount()) + n + (j > index ? 1 : 0);
        if (reach < frame) return false;
    }
    return true;
}

bool Manager::IsFrameInLeadAll(uint32_t index, uint32_t n, bool sameTeamOnly) const {
    if (!IsRelayActive() || IsMirroredRelay()) return true;
    const GumoPlayerBase* self = GetPlayerRaw(index);
    if (!self) return true;
    const uint64_t frame = self->GetFrameCount();
    for (uint32_t j = 0; j < kMaxPlayers; ++j) {
        const GumoPlayerBase* other = GetPlayerRaw(j);
        if (j == index || !other) continue;
        if (sameTeamOnly && other->GetTeamIndex() != self->GetTeamIndex()) continue;
        const uint64_t reach = static_cast<uint64_t>(other->GetFrameCount()) + n + (j > index ? 1 : 0);
        if (reach < frame) return false;
    }
    return true;
}

namespace {

// The side players of the swap pairs as one list (2 x index + side), null where none.
struct SidePlayers {
    const GumoPlayerBase* players[8] = {};
};

SidePlayers CollectSides(uint32_t playerCount) {
    SidePlayers sides;
    GameMode::IMatchMode* mode = GameMode::IMatchMode::GetCurrent();
    if (!mode) return sides;
    for (uint32_t i = 0; i < playerCount && i < 4; ++i) {
        for (uint32_t side = 0; side < 2; ++side) sides.players[2 * i + side] = mode->GetSidePlayer(i, side);
    }
    return sides;
}

bool SideTest(const SidePlayers& sides, uint32_t self, uint64_t frame, uint32_t n, bool sameTeamOnly,
              uint32_t first, uint32_t step) {
    const GumoPlayerBase* reference = sides.players[self];
    if (!reference) return true;
    for (uint32_t j = first; j < 8; j += step) {
        const GumoPlayerBase* other = sides.players[j];
        if (j == self || !other || IsPacedFieldOver(other)) continue;
        if (sameTeamOnly && other->GetTeamIndex() != reference->GetTeamIndex()) continue;
        const uint64_t reach = static_cast<uint64_t>(other->GetFrameCount()) + n + (j > self ? 1 : 0);
        if (reach < frame) return false;
    }
    return true;
}

}  // namespace

bool Manager::IsSideFrameInLead(uint32_t index, uint32_t n, uint32_t side, bool sameTeamOnly) const {
    return IsSideFrameInLeadCapped(index, 0xFFFFFFFFu, n, side, sameTeamOnly);
}

bool Manager::IsSideFrameInLeadCapped(uint32_t index, uint32_t cap, uint32_t n, uint32_t side,
                                      bool sameTeamOnly) const {
    if (!IsRelayActive() || IsMirroredRelay() || index >= kMaxPlayers) return true;
    const SidePlayers sides = CollectSides(GetPlayerCount());
    const uint32_t self = 2 * index + (side & 1);
    if (!sides.players[self]) return true;
    const uint64_t frame = std::min(sides.players[self]->GetFrameCount(), cap);
    return SideTest(sides, self, frame, n, sameTeamOnly, 0, 1);
}

bool Manager::IsSideFrameInLeadSameSide(uint32_t index, uint32_t n, uint32_t side, bool sameTeamOnly) const {
    if (!IsRelayActive() || IsMirroredRelay() || index >= kMaxPlayers) return true;
    const SidePlayers sides = CollectSides(GetPlayerCount());
    const uint32_t self = 2 * index + (side & 1);
    if (!sides.players[self]) return true;
    return SideTest(sides, self, sides.players[self]->GetFrameCount(), n, sameTeamOnly, side & 1, 2);
}

// Without the online data sharing there are no received frames of other machines: a
// player's received frame is its own frame.
bool Manager::IsNotAhead(uint32_t index) const {
    const GumoPlayerBase* self = GetPlayerRaw(index);
    if (!self) return true;
    for (uint32_t j = 0; j < kMaxPlayers; ++j) {
        const GumoPlayerBase* other = GetPlayerRaw(j);
        if (j != index && other && self->GetFrameCount() > other->GetFrameCount()) return false;
    }
    return true;
}

bool Manager::WaitHysteresis(uint32_t index, uint32_t other, uint32_t otherFrame, uint32_t hold, uint32_t release) {
    const GumoPlayerBase* self = GetPlayerRaw(index);
    const uint8_t bit = static_cast<uint8_t>(1u << other);
    const uint64_t frame = self ? self->GetFrameCount() : 0;
    if (stallMask_[index] & bit) {
        if (frame > static_cast<uint64_t>(otherFrame) + release) return false;
        stallMask_[index] = static_cast<uint8_t>(stallMask_[index] & ~bit);
        return true;
    }
    if (frame > static_cast<uint64_t>(otherFrame) + hold) {
        stallMask_[index] = static_cast<uint8_t>(stallMask_[index] | bit);
        return false;
    }
    return true;
}

bool Manager::HoldIfAhead(uint32_t index) {
    if (!IsNotAhead(index)) return false;
    const GumoPlayerBase* self = GetPlayerRaw(index);
    if (!self) return true;
    bool run = true;
    for (uint32_t q = 0; q < kMaxPlayers; ++q) {
        const GumoPlayerBase* other = GetPlayerRaw(q);
        if (q == index || !other || IsComputer(q) || other->GetFrameCount() < self->GetFrameCount()) continue;
        run = WaitHysteresis(index, q, other->GetInputFrame(), 30, 22) && run;
    }
    return run;
}

bool Manager::HoldIfAheadOfRemote(uint32_t index) {
    if (GetLinkState(index) != 1) return true;
    const int32_t link = GetGameState()->link;
    const bool near = link == 1 || link == 2;
    bool run = true;
    for (uint32_t q = 0; q < kMaxPlayers; ++q) {
        const GumoPlayerBase* other = GetPlayerRaw(q);
        if (q == index || !other || IsComputer(q)) continue;
        run = WaitHysteresis(index, q, other->GetInputFrame(), near ? 30 : 200, near ? 22 : 160) && run;
    }
    return run;
}

bool Manager::SyncLink(uint32_t index) const {
    if (GetLinkState(index) == 0) return true;
    return HasInput(index);
}

bool Manager::IsBehindAnySync(uint32_t index) const {
    const GumoPlayerBase* self = GetPlayerRaw(index);
    if (!self) return false;
    for (uint32_t j = 0; j < kMaxPlayers; ++j) {
        const GumoPlayerBase* other = GetPlayerRaw(j);
        if (j != index && other && other->GetInputFrame() > self->GetFrameCount()) return true;
    }
    return false;
}

bool Manager::IsResultExchangeLinked() const { return IsInternetPlay(); }

bool Manager::IsSteppingForResult(uint32_t index) const {
    const GumoPlayerBase* player = GetPlayerRaw(index);
    if (!player) return false;
    if (player->IsActive() && !player->IsFinished() && player->WantsExtraStep()) return true;
    return IsBehindAnySync(index);
}

bool Manager::UpdateResultWait() {
    bool answer = IsPlaying() && !link_->IsPauseMenuOpen();
    if (exchange_.GetState() == kResultRequested) {
        if (IsResultExchangeLinked() && !IsNetworkReady() && !IsReplayPlayback()) answer = false;
        else exchange_.OnLinkReady();
    }
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        if (!IsPlaying()) player->SetActive(1);
        if (!answer) player->SetActive(0);
    }
    return answer;
}

void Manager::SyncPlayers() {
    if (!UpdateResultWait()) return;
    const uint32_t localIndex = GetGameState()->localPlayerIndex;
    const uint32_t state = exchange_.GetState();
    const bool exchanging = state >= kResultWaiting && state <= kResultConfirmed;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        const bool computer = IsPacedAsComputer(i);
        const bool remoteControlling = linkState_[i] == 1 && !computer && i != localIndex;
        if (exchanging && !remoteControlling && !IsBehindAnySync(i)) {
            player->SetActive(0);
            continue;
        }
        bool run;
        if (computer) run = HoldIfAhead(i);
        else if (linkState_[i] == 2) run = IsNotAhead(i);
        else if (i == localIndex) run = HoldIfAheadOfRemote(i);
        else run = SyncLink(i);
        player->SetActive(run ? 1 : 0);
    }
    StepResultExchange();
}

void Manager::RequestResult(bool start) {
    const bool retireAllowed = start && exchange_.GetState() == kResultIdle && RetireComputers(true);
    exchange_.RequestResult(start, retireAllowed, IsRelayActive());
}

void Manager::ResetResultExchange() {
    exchange_.Reset();
    resultValue_ = 0xFFFFFFFFu;
}

bool Manager::IsResultPending() const {
    return !IsReplayPlayback() && IsResultExchangeLinked() && exchange_.IsPending();
}

bool Manager::CanRequestResult() {
    if (IsReplayPlayback()) return false;
    if (IsResultExchangeLinked() && exchange_.GetState() != kResultIdle) return false;
    return RetireComputers(true);
}

// Without a relay the other machines' status bytes would come with the matching object's
// shared records, which the online layer does not hand to the match; this machine alone has
// none to wait for, so a requested exchange confirms once it steps no player for the decided
// game. Over a relay the exchange runs in StepResultExchangeRelay.
void Manager::StepResultExchange() {
    if (!exchange_.IsPending()) return;
    if (IsResultExchangeLinked() && !IsNetworkReady() && !IsReplayPlayback()) return;
    bool busy = false;
    for (uint32_t i = 0; i < kMaxPlayers && !busy; ++i) busy = IsSteppingForResult(i);
    if (exchange_.Step(busy, {})) RetireComputersNow();
}

// Every machine reports the frame it would end at; all agree on the lowest.
void Manager::StepResultExchangeRelay() {
    NetPlay* relay = NetPlay::GetCurrent();
    if (!relay) return;
    if (exchange_.GetState() == kResultRequested) {
        const uint32_t local = GetGameState()->localPlayerIndex;
        if (relay->SendStatus(local, 0, resultValue_ + 1, resultValue_)) exchange_.OnStatusSent();
    } else if (exchange_.GetState() == kResultWaiting) {
        const uint32_t agreed = relay->TakeAgreedValue();
        if (agreed == 0) return;
        resultValue_ = agreed - 1;
        RetireComputersNow();
        exchange_.OnAgreed();
    }
}

void Manager::StepCatchUpPasses(uint32_t maxFrame) {
    const NetPlay* relay = NetPlay::GetCurrent();
    if (!relay) return;
    const uint32_t local = GetGameState()->localPlayerIndex;
    for (uint32_t pass = 1; pass < relay->GetCatchUpPasses(); ++pass) {
        for (uint32_t i = 0; i < kMaxPlayers; ++i) {
            GumoPlayerBase* player = GetPlayerRaw(i);
            if (!player || i == local || player->GetFrameCount() >= maxFrame) continue;
            bool more = player->Step();
            progressed_[i] |= player->IsIdle() ? 0 : 1;
            while (more && player->GetFrameCount() < maxFrame) {
                more = player->Step();
                progressed_[i] |= player->IsIdle() ? 0 : 1;
            }
        }
    }
}

bool Manager::IsRelayActive() const { return NetPlay::GetCurrent() != nullptr; }
bool Manager::IsSmallGroupMode() const { return NetPlay::IsSmallGroupMode(); }
bool Manager::IsLargeGroupMode() const { return NetPlay::IsLargeGroupMode(); }

bool Manager::IsLocalPlayer(uint32_t seat) const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay ? relay->IsLocalPlayer(seat) : IManager::IsLocalPlayer(seat);
}

bool Manager::IsRemotePlayer(uint32_t seat) const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay ? relay->IsRemotePlayer(seat) : IManager::IsRemotePlayer(seat);
}

bool Manager::HasInput(uint32_t seat) const {
    const NetPlay* relay = NetPlay::GetCurrent();
    // Only the lockstep carries operation bytes; a mirrored seat waits for none.
    return relay && NetPlay::IsOnlineMatch() ? relay->HasInput(seat) : IManager::HasInput(seat);
}

void Manager::PushMarker(uint32_t seat) {
    if (NetPlay* relay = NetPlay::GetCurrent()) relay->PushMarker(seat);
}

void Manager::ProcessPlayerPackets(uint32_t seat) {
    NetPlay* relay = NetPlay::GetCurrent();
    if (!relay) return;
    relay->ProcessPlayerPackets(seat);
    // A field that waits for the match to confirm its loss hears the relay's answer, which is
    // always yes: every machine steps the same frames, so all of them see the loss.
    if (GumoPlayerBase* player = GetPlayerRaw(seat)) player->ConfirmFieldSync();
}

bool Manager::IsNetworkActive() const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay && relay->GetPort() && relay->GetPort()->IsSessionActive();
}

uint32_t Manager::GetNetworkMode() const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay && relay->GetPort() ? relay->GetPort()->GetNetworkMode() : 0;
}

bool Manager::IsNetworkReady() const {
    const NetPlay* relay = NetPlay::GetCurrent();
    return relay && relay->GetPort() && relay->GetPort()->IsShareRunning();
}

void Manager::NotifyNetworkTimeout() {
    const NetPlay* relay = NetPlay::GetCurrent();
    if (relay && relay->GetPort()) relay->GetPort()->NotifyTimeout();
}

RetirePlan Manager::PlanRetirement(bool queryOnly, bool playEnded) const {
    std::array<ResultSeat, kMaxPlayers> seats{};
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        const GumoPlayerBase* player = GetPlayerRaw(i);
        if (!player) continue;
        seats[i].present = true;
        seats[i].human = !IsPacedAsComputer(i);
        seats[i].inGame = !IsPacedFieldOver(player);
        seats[i].score = player->GetScore() ? player->GetScore()->GetScore() : 0;
        seats[i].frame = player->GetFrameCount();
    }
    return PlanComputerRetirement(seats, queryOnly, playEnded, IsRelayActive());
}

bool Manager::RetireComputers(bool queryOnly) {
    if (IsPlayEnded()) return false;
    const RetirePlan plan = PlanRetirement(queryOnly, false);
    if (queryOnly || plan.answer) return plan.answer;
    for (uint32_t i = 0; i < kMaxPlayers; ++i) {
        if (!(plan.stopMask & (1u << i))) continue;
        GumoPlayerBase* player = GetPlayerRaw(i);
        player->SetForcedEnd(1);
        player->SetFrozen(1);
        computerFrozen_ = 1;
    }
    if (plan.setsResult) resultValue_ = plan.resultValue;
    link_->SetOwnerValue(resultValue_);
    link_->ShowTrickCommand(0);
    return false;
}

}  // namespace Gumo
