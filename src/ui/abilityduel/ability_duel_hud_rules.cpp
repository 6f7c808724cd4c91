#include "src/ui/abilityduel/ability_duel_hud_rules.h"

#include <cmath>

#include "src/game/param/ui_ability_duel_param.h"

namespace app::ui::ability_duel {
namespace {

constexpr int32_t kKeyConfigurationCount = 9;
constexpr uint32_t kPadTypeTableA = 7;
constexpr uint32_t kPadTypeTableB = 8;

using KeyIconTable = uint8_t[kKeyConfigurationCount][kSkillSlotCount];

constexpr KeyIconTable kDefaultKeyIcons = {{6, 7, 11}, {6, 7, 11}, {4, 11, 10}, {4, 11, 10}, {0, 1, 10},
                                           {2, 9, 11}, {7, 10, 11}, {7, 10, 11}, {7, 6, 5}};
constexpr KeyIconTable kKeyIconsA = {{18, 21, 13}, {18, 21, 13}, {18, 21, 13}, {18, 21, 13}, {22, 23, 13},
                                     {24, 12, 13}, {18, 21, 13}, {18, 21, 13}, {21, 19, 20}};
constexpr KeyIconTable kKeyIconsB = {{18, 21, 13}, {18, 21, 13}, {18, 21, 13}, {18, 21, 13}, {22, 23, 13},
                                     {24, 12, 13}, {18, 21, 13}, {18, 21, 13}, {21, 18, 20}};

}  // namespace

const char* FindAlertLevel(int32_t* level, const app::rfl::UIAbilityDuelParam* param, float hpFraction) {
    *level = kNoAlertLevel;
    if (param == nullptr) return nullptr;
    for (int32_t i = 0; i < kAlertLevelCount; ++i) {
        const app::rfl::AlertParam& alert = param->alertParams[i];
        if (alert.hpRateBoarder >= hpFraction) {
            *level = i;
            return alert.animationName.GetCString();
        }
    }
    return nullptr;
}

const char* GetAlertAnimationName(int32_t level, const app::rfl::UIAbilityDuelParam* param) {
    if (param == nullptr || level < 0 || level >= kAlertLevelCount) return nullptr;
    return param->alertParams[level].animationName.GetCString();
}

uint8_t GetSkillKeyIconIndex(uint32_t padType, int32_t configuration, int32_t key, bool storyPlay) {
    if (configuration < 0 || configuration >= kKeyConfigurationCount || key < 0 || key >= kSkillSlotCount) {
        return kNoIconIndex;
    }
    const KeyIconTable* table = &kDefaultKeyIcons;
    if (!storyPlay && padType == kPadTypeTableA) table = &kKeyIconsA;
    if (!storyPlay && padType == kPadTypeTableB) table = &kKeyIconsB;
    return (*table)[configuration][key];
}

BalloonModifier ChooseBalloonModifier(int32_t attackLevel, int32_t defenceLevel) {
    const int32_t a = attackLevel;
    const int32_t d = defenceLevel;
    BalloonModifier result;
    if (d == a && a != 0) {
        result.unchanged = true;
        return result;
    }
    if (a == 0 && d == 0) {
        result.defenceIcon = true;  // nothing to name: the defence icon, arrow down, switched off
        return result;
    }
    result.buffOn = true;
    if (a > 0) {
        // A stronger attack names the attack; a defence that outgrew it names the defence.
        result.defenceIcon = d > a;
        result.arrowUp = true;
    } else if (a == 0) {
        result.defenceIcon = true;
        result.arrowUp = d > 0;
    } else if (d == 0) {
        result.defenceIcon = false;
        result.arrowUp = false;
    } else if (d > 0) {
        result.defenceIcon = true;
        result.arrowUp = true;
    } else {
        // Both lowered: the one lowered more is named.
        result.defenceIcon = d < a;
        result.arrowUp = false;
    }
    return result;
}

int32_t CoolDownCount(float remainingSeconds) { return static_cast<int32_t>(std::ceil(remainingSeconds)); }

}  // namespace app::ui::ability_duel
