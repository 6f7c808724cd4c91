#include "src/game/match_setup_presets.h"

#include <cstring>
#include <vector>

#include "src/game/character_info.h"
#include "src/game/color_universal_manager.h"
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

bool IsUnlocked(uint32_t id) {
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks == nullptr || unlocks->IsCharacterUnlocked(id);
}

}  // namespace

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
