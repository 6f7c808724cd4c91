#pragma once
#include <cstdint>
#include <memory>

#include "src/game/gumo/ingame_messages.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::Toko {

// The endless list of the HUD as the endless scenes drive it: the HUD's layer makes it and
// the scenes start it with the game, ask it to play its ending and wait until it has. The
// list leaves the game with this object.
class EndlessList {
public:
    virtual ~EndlessList() = default;
    virtual void StartList() = 0;
    virtual void RequestListEnd() = 0;
    [[nodiscard]] virtual bool IsListFinished() const = 0;
    // Hides the score of a player who lost a game of several (player 255: every player).
    virtual void HideScore(uint8_t player) = 0;
    // A message the match sends to the HUD's layer (a fever player's hidden score, a gain of
    // fever time); the list passes it on to its clock.
    virtual void OnHudMessage(const MatchMessage& /*message*/) {}
};

// The banner a new record shows over the game, from its intro to its loop; it goes with this
// object.
class EndlessBanner {
public:
    virtual ~EndlessBanner() = default;
    // The intro has played: the banner loops until the game ends.
    [[nodiscard]] virtual bool IsLooping() const = 0;
};

// Makes the list of `columns` players (1, 2 or 4) for a game of the kind with `players`
// people, added to the game; null when the HUD is not there or it could not be made.
using EndlessListMaker = std::unique_ptr<EndlessList> (*)(rk::game::GameManager* game, uint32_t columns, int32_t gameKind,
                                          uint32_t players);

// Makes the new-record banner in the game (the program's one when null); null when the HUD is
// not there.
using NewRecordMaker = std::unique_ptr<EndlessBanner> (*)(rk::game::GameManager* game);

// What the endless scenes take from the HUD above them.
struct EndlessHud {
    EndlessListMaker list = nullptr;
    NewRecordMaker newRecord = nullptr;
};

}  // namespace Gumo::Toko
