#pragma once
#include <array>
#include <cstdint>

#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/mode/disable_button.h"
#include "src/game/mode/ability/ability_rule_settings.h"
#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/party_rules.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/mode/think_factory.h"

namespace app::rfl {
struct AbilityParam;
struct AbilityBossParam;
struct AdventureCommonParam;
struct ItemCardParam;
}

namespace Gumo {

class NetPlayPort;
class Tutorial;

// The game modes' part of a match context: the rule settings the modes read (and a viewed
// replay's settings overwrite), the makers of the computer brains and the players' voice
// repeaters. A match scene owns one; outside a match the process's part answers.
struct ModeContext {
    static constexpr uint32_t kVoiceRepeaterCount = 4;

    GameMode::BlobRuleSettings normalRules = GameMode::kNormalRuleDefaults;
    GameMode::BlobRuleSettings smallRules = GameMode::kSmallRuleDefaults;
    GameMode::FeverRuleSettings feverRules = GameMode::kFeverRuleDefaults;
    GameMode::Gumo2KlotanRuleSettings mixedRules = GameMode::kGumo2KlotanRuleDefaults;
    GameMode::BigBangRuleSettings bigBangRules = GameMode::kBigBangRuleDefaults;
    PartyRuleSettings partyRules = kPartyRuleDefaults;
    SwapRuleSettings swapRules = kSwapRuleDefaults;
    GameMode::EndlessMatchSettings endless = GameMode::kEndlessMatchDefaults;
    GameMode::AbilityRuleSettings abilityRules = GameMode::kAbilityRuleDefaults;
    uint16_t abilityBossSettings = GameMode::kAbilityBossSettingsDefault;
    // The skill battle's parameters; null reads the loaded parameter file's (or plays with
    // the records' defaults without one).
    const app::rfl::AbilityParam* abilityParams = nullptr;
    // The boss battle's parameters, the same way.
    const app::rfl::AbilityBossParam* abilityBossParams = nullptr;
    // The item-card parameters the reward draws use, the same way.
    const app::rfl::ItemCardParam* itemCardParams = nullptr;
    // The story parameters the story battles' rewards and missions use, the same way.
    const app::rfl::AdventureCommonParam* adventureParams = nullptr;
    // The story stage being played (play context 8), as the story mode sets it; -1 none.
    // Its goal is what the stage is ranked by (0 score, 1 time, 2 level, 3 lines; 0xFF no
    // goal); a score goal counts the plain score unless the stage plays game kind 0, whose
    // goal counts the final score.
    struct StoryStage {
        static constexpr uint8_t kNoGoal = 0xFF;
        int32_t chapterNo = -1;
        int32_t stageNo = -1;
        int32_t stageType = -1;
        uint8_t goalType = kNoGoal;
        uint8_t scoreVariant = 0;
        // The value the goal asks for: the threshold of the stage's first clear rank.
        uint32_t goalTarget = 0;
    };
    StoryStage storyStage;
    // The room port of an online boss battle in which every machine plays its own battle and
    // only the boss relay's events travel (no operation lockstep); null otherwise.
    NetPlayPort* bossRelayPort = nullptr;
    // The mixed modes' records (game kinds 8 and 9, and 7).
    KloGumo::ActiveRuleSettings mixedActiveRules = KloGumo::DefaultActiveRuleSettings();
    KloGumo::SmallRuleSettings mixedSmallRules = KloGumo::DefaultSmallRuleSettings();
    Think::ThinkMakers thinkMakers;
    // The maker of the disabled-button marks (registered by the match scene; null: no marks).
    GameMode::DisableButtonMaker disableButtonMaker = nullptr;
    std::array<VoiceRepeater, kVoiceRepeaterCount> voiceRepeaters{};
    // The lesson match's tutorial while one lives.
    Tutorial* tutorial = nullptr;

    // The part of the match running on this thread, or the process's.
    [[nodiscard]] static ModeContext& Current();
    // The process's part (the settings the menus choose, the makers registered at start-up).
    [[nodiscard]] static ModeContext& Process();
};

}  // namespace Gumo
