#include "src/ui/gamesetting/setting_set_choice.h"

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/gamesetting/player_setup_fields.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr uint8_t kPresetSetOffset = 8;
constexpr uint8_t kVersusBlobSet = 0;
constexpr uint8_t kVersusFourBlockSet = 1;
constexpr uint8_t kVersusMixedSet = 2;
constexpr uint8_t kPresetVersusBlobSet = 9;
constexpr uint8_t kPresetVersusFourBlockSet = 10;
constexpr uint8_t kEndlessSoloSet = 16;
constexpr uint8_t kEndlessGroupSet = 17;
constexpr uint8_t kMarathonSoloSet = 8;
constexpr uint8_t kMarathonGroupSet = 18;
constexpr uint8_t kTournamentSet = 19;

// Eight-player rule kinds that bring no tournament switch.
bool IsRuleKindWithoutSwitch(uint8_t ruleKind) { return ruleKind == 3 || ruleKind == 5 || ruleKind == 6; }

uint8_t BaseSetOfKind(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindSwap: return 3;
        case Gumo::kKindBigBang: return 5;
        case Gumo::kKindParty: return 6;
        case Gumo::kKindSkillBattle:
        case Gumo::kKindSkillBattleBoss: return 7;
        case Gumo::kKindMixedActive: return 4;
        default: return kNoSet;
    }
}

uint8_t VersusSet(const SetChoiceInput& input, RuleSide side) {
    const bool preset = input.playContext == Gumo::kContextTeamBattle;
    switch (side) {
        case kSideBlob: return preset ? kPresetVersusBlobSet : kVersusBlobSet;
        case kSideFourBlock: return preset ? kPresetVersusFourBlockSet : kVersusFourBlockSet;
        default: return preset ? kVersusMixedSet + kPresetSetOffset : kVersusMixedSet;
    }
}

bool TakesComputerSwitch(const SetChoiceInput& input) {
    if (input.playContext == Gumo::kContextTournament) return false;
    const bool kindOffersIt = (input.gameKind >= Gumo::kKindGumoVersusKlotan && input.gameKind <= Gumo::kKindSkillBattle) ||
                              input.gameKind == Gumo::kKindMixedActive;
    if (!kindOffersIt) return false;
    if (input.playContext == Gumo::kContextTeamBattle) return true;
    return input.playerCount == 2 && input.computer[0] != input.computer[1];
}

bool TakesTournamentSwitch(const SetChoiceInput& input) {
    return input.playContext == Gumo::kContextTournament && !IsRuleKindWithoutSwitch(input.eightPlayerRuleKind);
}

void AddSwitch(SettingSet* set, int32_t itemId) {
    const int32_t slot = FindItemSlot(*set, kNoItem);
    if (slot < 0) return;
    (*set)[static_cast<uint32_t>(slot)] = SettingItemDef{itemId, 0, 1, 1, 0, 0};
}

}  // namespace

SetChoiceInput ReadSetChoiceInput() {
    const GameState& state = GameState::Get();
    SetChoiceInput input;
    input.playContext = state.matchSettings.playContext;
    input.gameKind = state.matchSettings.gameKind;
    input.playerCount = state.matchSettings.playerCount;
    for (uint32_t p = 0; p < kSetupSeats; ++p) {
        input.fourBlock[p] = PlaysFourBlock(state.playerSetups[p]);
        input.computer[p] = IsComputer(state.playerSetups[p]);
    }
    // The eight-player block keeps its rule kind in byte 8 (the set-up clears bytes 8 and 9).
    input.eightPlayerRuleKind = state.gameSetting8P.byte8;
    return input;
}

RuleSide ChooseRuleSide(const SetChoiceInput& input) {
    if (input.gameKind == Gumo::kKindSwap || input.gameKind == Gumo::kKindMixedActive) return kSideMixed;
    uint32_t looked = input.playContext == Gumo::kContextTeamBattle ? 1 : input.playerCount;
    if (looked > kSetupSeats) looked = kSetupSeats;
    bool anyBlob = false;
    bool anyFourBlock = false;
    for (uint32_t p = 0; p < looked; ++p) {
        if (input.fourBlock[p]) {
            anyFourBlock = true;
        } else {
            anyBlob = true;
        }
    }
    if (anyBlob && anyFourBlock) return kSideMixed;
    return anyFourBlock ? kSideFourBlock : kSideBlob;
}

uint8_t ChooseSettingSetId(const SetChoiceInput& input, RuleSide side) {
    const bool solo = input.playerCount == 1;
    switch (input.gameKind) {
        case Gumo::kKindGumoVersusKlotan: return VersusSet(input, side);
        case Gumo::kKindSmall:
        case Gumo::kKindNormal: return solo ? kEndlessSoloSet : kEndlessGroupSet;
        case Gumo::kKindMarathon: return solo ? kMarathonSoloSet : kMarathonGroupSet;
        case Gumo::kKindFever:
        case Gumo::kKindLineRace:
        case Gumo::kKindTimeAttack: return TakesTournamentSwitch(input) ? kTournamentSet : kNoSet;
        default: break;
    }
    const uint8_t base = BaseSetOfKind(input.gameKind);
    if (base == kNoSet) return kNoSet;
    return input.playContext == Gumo::kContextTeamBattle ? static_cast<uint8_t>(base + kPresetSetOffset) : base;
}

ChosenSet ChooseSettingSet(const SetChoiceInput& input) {
    ChosenSet chosen;
    chosen.side = ChooseRuleSide(input);
    chosen.setId = ChooseSettingSetId(input, chosen.side);
    if (chosen.setId != kNoSet) chosen.items = GetSettingSet(chosen.setId);
    if (TakesComputerSwitch(input)) AddSwitch(&chosen.items, kItemComputerSwitch);
    if (TakesTournamentSwitch(input)) AddSwitch(&chosen.items, kItemTournamentSwitch);
    return chosen;
}

int32_t FindItemSlot(const SettingSet& set, int32_t itemId) {
    for (uint32_t slot = 0; slot < kSetSlotCount; ++slot) {
        if (set[slot].itemId == itemId) return static_cast<int32_t>(slot);
    }
    return -1;
}

}  // namespace app::ui::PreGameSetting
