#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/game/mode/ability/ability_mode.h"

class TaskBase;

namespace app::rfl {
struct UIAbilityDuelParam;
}
namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// What the skill battle's HUD is told of a side when a game starts.
struct MatchAbilityHudSide {
    uint8_t displayIndex = 0;  // 0 left, 1 right
    uint8_t skillLess = 0;     // the side's team has an empty member: no skills to show
    uint8_t keyIcons = 1;      // the side shows its skill keys (a local player's side)
    bool klotan = false;
    // The character of each skill slot's user (255 none).
    std::array<uint8_t, 3> members{255, 255, 255};
};
struct MatchAbilityHudSetup {
    static constexpr uint32_t kSides = 2;
    int32_t gameKind = 0;
    uint32_t playerCount = 0;
    const app::rfl::UIAbilityDuelParam* param = nullptr;
    std::array<MatchAbilityHudSide, kSides> sides{};
};

// The skill battle's HUD of a drawn match as the match scene reaches it: the HUD layer fills
// its maker into a match's part makers, and a drawn skill battle makes one at every game and
// hands it the battle's announcements. Nothing it does goes back to the rules.
class MatchAbilityHud : public GameMode::AbilityNoticeSink {
public:
    ~MatchAbilityHud() override = default;
};

using MatchAbilityHudMaker = std::unique_ptr<MatchAbilityHud> (*)(TaskBase* owner, rk::game::GameManager* game,
                                                                  const MatchAbilityHudSetup& setup);

}  // namespace Gumo::P2P
