#pragma once
#include <array>
#include <cstdint>

#include "src/ui/gamesetting/game_settings_catalogue.h"

// Which settings set a match offers, chosen from the match settings and the player setups
// when the settings screen is added.
namespace app::ui::PreGameSetting {

inline constexpr uint32_t kSetupSeats = 4;

// The rule sets the players play.
enum RuleSide : uint8_t {
    kSideMixed = 0,
    kSideBlob = 1,
    kSideFourBlock = 2,
};

// What the choice reads of the game state.
struct SetChoiceInput {
    int32_t playContext = 0;
    int32_t gameKind = 0;
    uint32_t playerCount = 0;
    std::array<bool, kSetupSeats> fourBlock{};  // the setup's four-block flag
    std::array<bool, kSetupSeats> computer{};   // the setup has a computer id
    uint8_t eightPlayerRuleKind = 0;            // the rule kind byte of the eight-player block
};

// The input as the game state holds it now.
[[nodiscard]] SetChoiceInput ReadSetChoiceInput();

[[nodiscard]] RuleSide ChooseRuleSide(const SetChoiceInput& input);
// The set id, or kNoSet when the game kind offers no set.
[[nodiscard]] uint8_t ChooseSettingSetId(const SetChoiceInput& input, RuleSide side);

// The screen's working copy of its set: the chosen row (nine empty slots without a set) with
// the extra switches the context adds in the first empty slot.
struct ChosenSet {
    RuleSide side = kSideMixed;
    uint8_t setId = kNoSet;
    SettingSet items{};
};
[[nodiscard]] ChosenSet ChooseSettingSet(const SetChoiceInput& input);

// The slot holding an item, or -1.
[[nodiscard]] int32_t FindItemSlot(const SettingSet& set, int32_t itemId);

inline constexpr int32_t kItemTournamentSwitch = 21;
inline constexpr int32_t kItemComputerSwitch = 22;

}  // namespace app::ui::PreGameSetting
