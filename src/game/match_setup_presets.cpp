#include "src/game/match_setup_presets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/character_info.h"
#include "src/game/color_universal_manager.h"
#include "src/game/set_counter.h"
#include "src/game/state/save_blocks.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"
#include "src/overlay/title/title_flow_rules.h"

namespace MatchSetupPresets {
namespace {

constexpr uint16_t kInUse = 1u << 1;
constexpr uint32_t kComputerShift = 3;
constexpr uint32_t kLevelShift = 2;
constexpr uint16_t kOptionFlag = 1u << 14;
constexpr uint8_t kFlaggedContentKind = 2;
constexpr uint32_t kLowestDemoLevel = 5;
constexpr uint16_t kSecondSeat = 1u << 9;
constexpr uint16_t kSkinBit = 1u << 15;
constexpr uint32_t kTraitLevelShift = 3;
constexpr uint32_t kTraitLevelMask = 0xF;
// The primary user's skin choice: bit 18 of the option word 8 bytes into the options.
constexpr uint32_t kSkinWordOffset = 8;
constexpr uint32_t kSkinWordBit = 18;
constexpr std::array<uint8_t, kLocalSeats> kFourPlayerCharacters = {0, 17, 6, 16};
constexpr int32_t kLocalContext = 0;
constexpr int32_t kSoloContext = 1;
constexpr int32_t kSingleOpponentContext = 2;
constexpr uint8_t kSingleOpponentCharacter = 1;

bool IsUnlocked(uint32_t id) {
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks == nullptr || unlocks->IsCharacterUnlocked(id);
}

// Bits 3..6 of the character's blob trait byte.
uint16_t CharacterLevelWord(uint8_t character) {
    const uint8_t traits = *Gumo::GetCharaGumoTraits(static_cast<int8_t>(character));
    return static_cast<uint16_t>(((traits >> kTraitLevelShift) & kTraitLevelMask) << kLevelShift);
}

void WriteHeader(int32_t playContext, int32_t gameKind, uint32_t playerCount) {
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.playContext = playContext;
    settings.gameKind = gameKind;
    settings.playerCount = static_cast<uint8_t>(playerCount);
    SetCounter::ClearMirrors();
}

void ClearSeats() {
    for (GameState::PlayerSetup& setup : GameState::Get().playerSetups) {
        std::memset(static_cast<void*>(&setup), 0, sizeof(setup));
    }
}

void FillPrimaryUser(GameState::PlayerSetup* setup) {
    setup->control = kInUse;
    const SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return;
    setup->characterId = save->options[0];
    uint32_t word = 0;
    std::memcpy(&word, save->options + kSkinWordOffset, sizeof(word));
    if ((word >> kSkinWordBit) & 1u) setup->klotLevel = kSkinBit;
    setup->gumoLevel = CharacterLevelWord(setup->characterId);
}

void FillTableSeat(GameState::PlayerSetup* setup, uint32_t seat, bool computer, const SeatOptionFlags* flags) {
    setup->characterId = kFourPlayerCharacters[seat];
    setup->control = static_cast<uint16_t>(kInUse | (computer ? seat << kComputerShift : 0));
    setup->gumoLevel = CharacterLevelWord(setup->characterId);
    if (flags != nullptr && (*flags)[seat] > 0) setup->klotLevel |= kOptionFlag;
}

void WriteTableSetup(int32_t playContext, int32_t gameKind, uint32_t playerCount, uint32_t computers,
                     const SeatOptionFlags* flags) {
    WriteHeader(playContext, gameKind, playerCount);
    ClearSeats();
    GameState::PlayerSetup* seats = GameState::Get().playerSetups;
    const uint32_t count = std::min<uint32_t>(playerCount, kLocalSeats);
    if (count == 0) return;
    FillPrimaryUser(&seats[0]);
    if (flags != nullptr && (*flags)[0] > 0) seats[0].klotLevel |= kOptionFlag;
    const uint32_t firstComputer = computers >= count ? 1 : count - computers;
    for (uint32_t seat = 1; seat < count; ++seat) FillTableSeat(&seats[seat], seat, seat >= firstComputer, flags);
}

}  // namespace

void SetLocalMatchSetup(int32_t gameKind, uint32_t playerCount, const SeatOptionFlags* optionFlags) {
    WriteTableSetup(kLocalContext, gameKind, playerCount, kLocalSeats, optionFlags);
}

void SetMatchSetupKind1(int32_t gameKind, uint32_t playerCount, uint32_t computers,
                        const SeatOptionFlags* optionFlags) {
    WriteTableSetup(kSoloContext, gameKind, playerCount, computers, optionFlags);
}

void SetMatchSetupKind2(int32_t gameKind) {
    WriteHeader(kSingleOpponentContext, gameKind, 1);
    ClearSeats();
    GameState::PlayerSetup* seats = GameState::Get().playerSetups;
    FillPrimaryUser(&seats[0]);
    seats[1].characterId = kSingleOpponentCharacter;
    seats[1].control = static_cast<uint16_t>(kInUse | kSecondSeat | (1u << kComputerShift));
    seats[1].gumoLevel = CharacterLevelWord(kSingleOpponentCharacter);
}

std::array<uint8_t, kDemoSeats> ShuffleDemoCharacters(RandomBelow random) {
    std::vector<uint8_t> cast;
    for (uint32_t id = 0; id < CharacterInfo::kSelectableCount; ++id) {
        if (IsUnlocked(id)) cast.push_back(static_cast<uint8_t>(id));
    }
    for (size_t i = cast.size(); i-- > 1;) {
        const uint32_t j = random(static_cast<uint32_t>(i));
        std::swap(cast[j], cast[i]);
    }
    std::array<uint8_t, kDemoSeats> seats{};
    for (size_t i = 0; i < kDemoSeats && i < cast.size(); ++i) seats[i] = cast[i];
    return seats;
}

void SetupDemoMatch(uint32_t demoIndex, RandomBelow random) {
    if (ColorUniversalManager* colour = ColorUniversalManager::GetInstance()) colour->SetOffContext();
    const TitleFlow::DemoEntry entry = TitleFlow::GetDemoEntry(demoIndex);
    GameState& state = GameState::Get();
    state.matchSettings.playContext = kDemoPlayContext;
    state.matchSettings.gameKind = entry.gameKind;
    state.matchSettings.playerCount = static_cast<uint8_t>(entry.playerCount);
    SetCounter::ClearMirrors();
    const std::array<uint8_t, kDemoSeats> characters = ShuffleDemoCharacters(random);
    for (uint32_t seat = 0; seat < kDemoSeats; ++seat) {
        GameState::PlayerSetup& setup = state.playerSetups[seat];
        std::memset(static_cast<void*>(&setup), 0, sizeof(setup));
        setup.control = static_cast<uint16_t>(kInUse | ((seat + 1) << kComputerShift));
        setup.gumoLevel = static_cast<uint16_t>((random(3) + kLowestDemoLevel) << kLevelShift);
        uint16_t option = static_cast<uint16_t>(random(3) + kLowestDemoLevel);
        if (CharacterInfo::GetCharacterContentFlag(characters[seat]) == kFlaggedContentKind) option |= kOptionFlag;
        setup.klotLevel = option;
        setup.characterId = characters[seat];
    }
}

}  // namespace MatchSetupPresets
