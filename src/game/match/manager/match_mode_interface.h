#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/system/task_base.h"
#include "src/game/rules/match_context.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace GameMode {

// What the match manager asks of the current game mode: the rules of a game, the players,
// the per-tick step and the mode's own rulings. The game mode registers itself as current;
// without one the manager creates no player and fills no rules.
class IMatchMode {
public:
    virtual ~IMatchMode() = default;

    static IMatchMode* GetCurrent() { return MatchContext::Current().matchMode; }
    static void SetCurrent(IMatchMode* mode);

    // Fills the 76-byte rule block of the next game.
    virtual void FillRuleBlock(RuleBlock* rules) = 0;
    // Creates the player task of an index (with its field and parts) under the parent, or
    // answers null when it cannot.
    virtual Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) = 0;
    virtual void OnGameStart() {}
    virtual void OnGameEnd() {}
    // The mode's work once per logic tick, before the players step.
    virtual void StepMode() {}

    // Swap kind: the side player of a pair (side 0 or 1), which side is in play, and the
    // per-game set-up of the sides.
    virtual Player::GumoPlayerBase* GetSidePlayer(uint32_t /*index*/, uint32_t /*side*/) { return nullptr; }
    virtual bool IsFirstSideActive(uint32_t /*index*/) const { return true; }
    virtual void SetupSwapSides() {}
    virtual uint8_t GetSwapPositionValue(uint32_t /*position*/) const { return 0; }
    // Swap kind online: takes the relay's byte of a remote pair into the mode's queue; whether
    // a side of a pair may step to a frame; the frame at which a side waits for the swap.
    virtual void TakeSwapRemoteState(uint32_t /*index*/) {}
    virtual bool AllowsSwapFrame(uint32_t /*index*/, uint32_t /*frame*/) const { return true; }
    virtual uint32_t GetSwapFrameLimit(uint32_t /*side*/) const { return 0xFFFFFFFFu; }

    // Skill-battle kind: whether the boss rules let the game end, and the chance-field frame.
    virtual bool AllowsSkillBattleEnd() const { return true; }
    virtual uint32_t GetChanceFieldFrame() const { return 0; }
    // Big-bang kind: the best-other value of a player index.
    virtual uint32_t GetBestOtherValue(uint32_t /*index*/) const { return 0; }
    // Hands a player's assist value (3, 4 or 5) to its assist object.
    virtual void ApplyAssist(Player::GumoPlayerBase* /*player*/, uint32_t /*value*/) {}
};

}  // namespace GameMode
}  // namespace Gumo
