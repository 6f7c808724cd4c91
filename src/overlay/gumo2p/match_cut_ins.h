#pragma once
#include <array>
#include <cstdint>
#include <memory>

class TaskBase;
namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// What the cut-ins know of a seat: its character (255 none), the side its field is drawn on,
// whether it plays four-block pieces and whether its character speaks in its costume's voice.
struct MatchCutInSeat {
    uint8_t character = 255;
    uint8_t displayIndex = 0;
    bool klotan = false;
    bool voiceVariant = false;
};

struct MatchCutInSetup {
    static constexpr uint32_t kSeats = 4;
    int32_t gameKind = 0;
    uint32_t playerCount = 0;
    std::array<MatchCutInSeat, kSeats> seats{};
};

// The big-move cut-ins and their voices of a drawn match as the match scene reaches them: the
// HUD above the scene fills its maker into a match's part makers, and a drawn match makes one
// at every game. The rules' requests only reach it; nothing it does goes back to the rules,
// so a match plays the same with or without it.
class MatchCutIns {
public:
    virtual ~MatchCutIns() = default;
    // One frame: cut-ins that have played out go, queued voices come due.
    virtual void Update() = 0;
    // A blob chain's step (1 for the first erase) of a chain of `total` steps; an attack level
    // other than 0 makes its voice an attack voice.
    virtual void OnBlobChainStep(uint32_t player, uint32_t step, uint32_t total, uint32_t attackLevel) = 0;
    // A cut-in entry the rules ask for by itself: 0 lose, 1 win, 7 counterattack, 8 garbage landing.
    virtual void ShowCutIn(uint32_t /*player*/, uint32_t /*entry*/) {}
    // A four-block clear: second count, clear count, clear kind, party attack level.
    virtual void OnKlotanClear(uint32_t player, uint32_t secondCount, int32_t clearCount, uint32_t clearKind,
                               uint32_t partyAttack) = 0;
    // Every cut-in goes at once (the game has ended).
    virtual void ReleaseAll() = 0;
    // What the player's seat shows goes at once (its player leaves the match).
    virtual void ReleasePlayer(uint32_t /*player*/) {}
    // Another character takes the seat while the match runs (an endless versus' next
    // opponent): the seat's cut-ins and voices are made afresh for it.
    virtual void LoadSeat(uint32_t /*player*/, const MatchCutInSeat& /*seat*/) {}
    // A player's chain cancels `amount` incoming garbage; false when no offset cut-in starts.
    virtual bool RequestOffsetCutIn(uint32_t /*player*/, uint32_t /*amount*/) { return false; }
    // A field lost or began play: offset cut-ins whose player no attacker still threatens end
    // as a draw.
    virtual void CheckOffsetAttackers() {}
};

using MatchCutInsMaker = std::unique_ptr<MatchCutIns> (*)(TaskBase* owner, rk::game::GameManager* game,
                                                          const MatchCutInSetup& setup);

}  // namespace Gumo::P2P
