#pragma once
#include <cstdint>

namespace app::rfl {
struct UIAbilityDuelParam;
}

// The look-ups and small decisions of the skill-battle HUD that do not depend on its layout:
// which HP alert level applies, which key icon a skill key shows, which modifier the damage
// balloon names, and how a cool-down reads as a whole count.
namespace app::ui::ability_duel {

inline constexpr int32_t kNoAlertLevel = -1;
inline constexpr int32_t kAlertLevelCount = 3;
inline constexpr uint8_t kSkillSlotCount = 3;
inline constexpr uint8_t kHudPlayerCount = 2;  // the HUD keeps state for players 0 and 1 only
inline constexpr uint8_t kNoIconIndex = 14;    // a configuration or key the tables do not hold

// The first alert level whose border is not below the HP fraction: its animation name, and its
// index in `level`; null and -1 when the fraction is above every border or there is no data.
const char* FindAlertLevel(int32_t* level, const app::rfl::UIAbilityDuelParam* param, float hpFraction);
// A level's animation name; null for a level outside 0 to 2 or without data.
const char* GetAlertAnimationName(int32_t level, const app::rfl::UIAbilityDuelParam* param);

// The icon a skill key shows for a pad type and key configuration (0 to 8) and key (0 to 2).
// Story play always uses the default table.
uint8_t GetSkillKeyIconIndex(uint32_t padType, int32_t configuration, int32_t key, bool storyPlay);

// What the damage balloon says about the modifiers behind a hit: the attacker's attack level
// against the receiver's defence level.
struct BalloonModifier {
    bool unchanged = false;  // equal non-zero levels: the balloon keeps what it showed
    bool buffOn = false;     // "PRM_buff_on", else "PRM_buff_off"
    bool defenceIcon = false;
    bool arrowUp = false;
};
BalloonModifier ChooseBalloonModifier(int32_t attackLevel, int32_t defenceLevel);

// A remaining cool-down in seconds as the whole count shown (the next whole number up).
int32_t CoolDownCount(float remainingSeconds);

}  // namespace app::ui::ability_duel
