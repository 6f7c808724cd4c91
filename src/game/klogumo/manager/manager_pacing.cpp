#include "src/game/klogumo/manager/manager_pacing.h"

#include <algorithm>

namespace KloGumo {
namespace {

bool IsSeat(ManagerPacing::Players players, uint32_t index) {
    return index < players.size() && index < ManagerPacing::kMaxPlayers && players[index].present;
}

uint32_t SeatCount(ManagerPacing::Players players) {
    return static_cast<uint32_t>(std::min<size_t>(players.size(), ManagerPacing::kMaxPlayers));
}

}  // namespace

bool ManagerPacing::IsFrameInLead(Players players, uint32_t index, uint32_t lead, bool sameTeamOnly, bool relayActive) {
    if (!relayActive) return true;
    if (!IsSeat(players, index)) return false;
    return IsFrameInLeadCapped(players, index, players[index].frame, lead, sameTeamOnly, relayActive);
}

bool ManagerPacing::IsFrameInLeadCapped(Players players, uint32_t index, uint32_t cap, uint32_t lead,
                                        bool sameTeamOnly, bool relayActive) {
    if (!relayActive) return true;
    if (!IsSeat(players, index)) return false;
    const PacingPlayer& self = players[index];
    const uint64_t frame = std::min(self.frame, cap);
    for (uint32_t other = 0; other < SeatCount(players); ++other) {
        const PacingPlayer& q = players[other];
        if (other == index || !q.present || q.fieldOver) continue;
        if (sameTeamOnly && q.team != self.team) continue;
        const uint64_t allowed = uint64_t{q.frame} + lead + (other > index ? 1u : 0u);
        if (allowed < frame) return false;
    }
    return true;
}

bool ManagerPacing::IsNotAhead(Players players, uint32_t index) {
    if (!IsSeat(players, index)) return true;
    for (uint32_t other = 0; other < SeatCount(players); ++other) {
        if (other != index && players[other].present && players[index].frame > players[other].frame) return false;
    }
    return true;
}

bool ManagerPacing::IsBehindAnySync(Players players, uint32_t index) {
    if (!IsSeat(players, index)) return false;
    for (uint32_t other = 0; other < SeatCount(players); ++other) {
        if (other != index && players[other].present && players[other].syncFrame > players[index].frame) return true;
    }
    return false;
}

bool ManagerPacing::UpdateWait(uint32_t index, uint32_t other, uint32_t frame, uint32_t otherSync, uint32_t start,
                               uint32_t end) {
    const uint8_t bit = static_cast<uint8_t>(1u << other);
    uint8_t& mask = stallMask_[index];
    if (mask & bit) {
        if (uint64_t{frame} > uint64_t{otherSync} + end) return true;
        mask = static_cast<uint8_t>(mask & ~bit);
        return false;
    }
    if (uint64_t{frame} > uint64_t{otherSync} + start) {
        mask = static_cast<uint8_t>(mask | bit);
        return true;
    }
    return false;
}

bool ManagerPacing::HoldIfAhead(Players players, uint32_t index) {
    if (!IsSeat(players, index)) return false;
    const uint32_t frame = players[index].frame;
    bool held = false;
    // Every other player is looked at, so that each wait is started or ended this tick.
    for (uint32_t other = 0; other < SeatCount(players); ++other) {
        const PacingPlayer& q = players[other];
        if (other == index || !q.present) continue;
        if (frame > q.frame) {
            held = true;
        } else if (q.human && UpdateWait(index, other, frame, q.syncFrame, kNearWaitStart, kNearWaitEnd)) {
            held = true;
        }
    }
    return !held;
}

bool ManagerPacing::HoldIfAheadOfRemote(Players players, uint32_t index, uint32_t linkState, uint32_t linkWord) {
    if (linkState != 1) return true;
    if (!IsSeat(players, index)) return false;
    const bool near = linkWord == 1 || linkWord == 2;
    const uint32_t start = near ? kNearWaitStart : kFarWaitStart;
    const uint32_t end = near ? kNearWaitEnd : kFarWaitEnd;
    const uint32_t frame = players[index].frame;
    bool steps = true;
    for (uint32_t other = 0; other < SeatCount(players); ++other) {
        const PacingPlayer& q = players[other];
        if (other == index || !q.present || !q.human) continue;
        if (UpdateWait(index, other, frame, q.syncFrame, start, end)) steps = false;
    }
    return steps;
}

}  // namespace KloGumo
