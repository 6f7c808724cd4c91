#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace KloGumo {

// What the pacing of a linked mixed match reads of one seat.
struct PacingPlayer {
    bool present = false;
    bool human = true;
    bool fieldOver = false;  // dropped out of the game
    uint8_t team = 0;
    uint32_t frame = 0;      // frames the player has stepped
    uint32_t syncFrame = 0;  // the frame up to which its input has arrived
};

// The mixed manager's pacing when every machine steps every player: which players may step
// this tick so that none runs too far ahead of inputs that have not arrived. It keeps, per
// player, the set of humans it is waiting for, so that a wait starts and ends at different
// distances and does not flicker.
class ManagerPacing {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    // How far a player may run ahead of a human's arrived input before it waits, and how
    // close it must come back before it goes on: on a near link, and over the internet.
    static constexpr uint32_t kNearWaitStart = 30;
    static constexpr uint32_t kNearWaitEnd = 22;
    static constexpr uint32_t kFarWaitStart = 200;
    static constexpr uint32_t kFarWaitEnd = 160;

    using Players = std::span<const PacingPlayer>;

    void Reset() { stallMask_ = {}; }
    // No other player still in the game (of the same team when asked) lags more than `lead`
    // frames behind the player; players after it in seat order may lag one frame more.
    [[nodiscard]] static bool IsFrameInLead(Players players, uint32_t index, uint32_t lead, bool sameTeamOnly,
                                            bool relayActive);
    // The same with the player's frame count lowered to `cap`.
    [[nodiscard]] static bool IsFrameInLeadCapped(Players players, uint32_t index, uint32_t cap, uint32_t lead,
                                                  bool sameTeamOnly, bool relayActive);
    [[nodiscard]] static bool IsNotAhead(Players players, uint32_t index);
    [[nodiscard]] static bool IsBehindAnySync(Players players, uint32_t index);
    // A computer player steps unless it is ahead of someone or waits for a human's input.
    bool HoldIfAhead(Players players, uint32_t index);
    // The local human steps unless it waits for a remote human's input (only while it is
    // linked to remote players: link state 1). `linkWord` is the match's link kind: 1 and
    // 2 are near links.
    bool HoldIfAheadOfRemote(Players players, uint32_t index, uint32_t linkState, uint32_t linkWord);
    [[nodiscard]] uint8_t GetStallMask(uint32_t index) const { return index < kMaxPlayers ? stallMask_[index] : 0; }

private:
    // Starts, keeps or ends the wait of `index` for human `other`; answers whether it waits.
    bool UpdateWait(uint32_t index, uint32_t other, uint32_t frame, uint32_t otherSync, uint32_t start, uint32_t end);

    std::array<uint8_t, kMaxPlayers> stallMask_ = {};
};

}  // namespace KloGumo
