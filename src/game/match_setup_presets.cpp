#include "src/game/match_setup_presets.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <vector>

#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/character_info.h"
#include "src/game/color_universal_manager.h"
#include "src/game/set_counter.h"
#include "src/game/state/save_blocks.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"
#include "src/network/league/league_records.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/system/system_tables.h"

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
constexpr int32_t kEightPlayerContext = 4;
constexpr int32_t kKind5Context = 5;
constexpr int32_t kKind6Context = 6;
constexpr int32_t kLessonContext = 7;
constexpr int32_t kOnlineRoomKind = 1;
constexpr int32_t kOnlinePairKind = 6;
constexpr uint32_t kOnlinePairCount = 2;
constexpr uint32_t kEightPlayerHeaderCount = 2;
constexpr std::array<uint8_t, kLocalSeats> kOnlineRoomCharacters = {6, 17, 0, 1};
constexpr std::array<uint8_t, kLocalSeats> kOnlinePairCharacters = {6, 17, 6, 6};
constexpr std::array<uint8_t, kEightSeats> kEightPlayerCharacters = {0, 17, 6, 16, 3, 14, 2, 13};
// Rule words 10..17 of the header (held in its per-game words); -1 = not set.
constexpr uint32_t kOnlinePairUnsetRuleWords = 8;
constexpr uint8_t kNoCharacter = 0xFF;
// Game kind and option word of lesson kinds 0..3; kind 3 takes its option flag from the
// skill-battle session.
constexpr int32_t kLessonGameKinds[] = {0, 9, 12, 5};
constexpr uint16_t kLessonOptionWords[] = {0, 0, kOptionFlag, 0};
constexpr uint8_t kSkillBattleLesson = 3;
constexpr uint16_t kComputerMask = 0xF << kComputerShift;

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

// The UI text of a numbered key ("com_num%02d", "player_num%02d") into both name fields of a
// seat of the four or the eight seats.
void SetNumberedName(uint32_t seat, bool eightSeats, const char* format, uint32_t number) {
    char key[32];
    std::snprintf(key, sizeof(key), format, number);
    char16_t text[GameState::PlayerSetup::kNameLength] = {};
    GetUIText(key, text, GameState::PlayerSetup::kNameLength);
    if (eightSeats) {
        SetPlayer8PName(&seat, text, 0);
        SetPlayer8PSecondName(&seat, text, 0);
    } else {
        SetPlayerName(&seat, text, 0);
        SetPlayerSecondName(&seat, text, 0);
    }
}

void SetSeatNames(uint32_t seat, const char16_t* name, const char16_t* secondName) {
    SetPlayerName(&seat, name, 0);
    SetPlayerSecondName(&seat, secondName, 0);
}

// Seat 0 the primary user, the others from the four-player table; the last `computers`
// seats are computers numbered by their seat. No levels.
void WriteUnlevelledSetup(int32_t playContext, int32_t gameKind, uint32_t playerCount, uint32_t computers) {
    WriteTableSetup(playContext, gameKind, playerCount, computers, nullptr);
    for (GameState::PlayerSetup& setup : GameState::Get().playerSetups) setup.gumoLevel = 0;
    SetSeatNames(0, GetPrimaryUserSaveName(nullptr), GetPrimaryUserSaveSecondName());
}

void FillOnlineSeats(const std::array<uint8_t, kLocalSeats>& characters, uint32_t count) {
    GameState::PlayerSetup* seats = GameState::Get().playerSetups;
    for (uint32_t seat = 0; seat < count && seat < kLocalSeats; ++seat) {
        seats[seat].characterId = characters[seat];
        seats[seat].gumoLevel = CharacterLevelWord(characters[seat]);
    }
}

// The league area of the network block: the region bytes, then the four league records.
constexpr size_t kLeagueAreaOffset = 88;
static_assert(offsetof(SaveNetworkBlock, region) == kLeagueAreaOffset &&
              offsetof(SaveNetworkBlock, leagues) == kLeagueAreaOffset + app::net::kLeagueRecordsOffset);
constexpr int32_t kDefaultLeagueRules = 3;
constexpr uint32_t kLeagueKindShift = 3;
constexpr uint16_t kLeagueKindMask = 0x3 << kLeagueKindShift;
constexpr uint32_t kGradeShift = 5;
constexpr uint16_t kGradeMask = 0x3F << kGradeShift;
constexpr size_t kProfileByte = 6;

// The best rated of the first three records; the lower rule wins a tie.
int32_t ChooseDefaultLeagueRule(const app::net::LeagueBlock& block) {
    int32_t best = 0;
    for (int32_t rule = 1; rule < kDefaultLeagueRules; ++rule) {
        if (block.records[rule].Rating() > block.records[best].Rating()) best = rule;
    }
    return best;
}

void SetLink(int32_t link, uint8_t localIndex) {
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.link = link;
    settings.localPlayerIndex = localIndex;
    settings.localNetworkSlot = localIndex;
}

}  // namespace

void SetLocalMatchSetup(int32_t gameKind, uint32_t playerCount, const SeatOptionFlags* optionFlags) {
    WriteTableSetup(kLocalContext, gameKind, playerCount, kLocalSeats, optionFlags);
    AssignPlayerNames();
    ApplyPrimaryOnlineProfile();
}

void SetMatchSetupKind1(int32_t gameKind, uint32_t playerCount, uint32_t computers,
                        const SeatOptionFlags* optionFlags) {
    WriteTableSetup(kSoloContext, gameKind, playerCount, computers, optionFlags);
    AssignPlayerNames();
    ApplyPrimaryOnlineProfile();
}

void ApplyPrimaryOnlineProfile() {
    const SaveNetworkBlock* network = GetPrimarySaveSecond();
    if (network == nullptr) return;
    app::net::LeagueBlock league;
    std::memcpy(&league, reinterpret_cast<const uint8_t*>(network) + kLeagueAreaOffset, sizeof(league));
    const int32_t kind = GameState::Get().matchSettings.leagueKind;
    const int32_t rule = kind >= 0 && kind < app::net::kLeagueRuleCount ? kind : ChooseDefaultLeagueRule(league);
    const app::net::LeagueRecord& record = league.records[rule];
    GameState::PlayerSetup& seat = GameState::Get().playerSetups[0];
    seat.rating = record.Rating();
    const uint16_t grade = app::net::GetLeagueStep(record.bytes[app::net::league::kLeagueByte]);
    const uint16_t ruleBits = static_cast<uint16_t>((static_cast<uint32_t>(rule) & 0x3) << kLeagueKindShift);
    seat.leagueBits = static_cast<uint16_t>((seat.leagueBits & ~(kLeagueKindMask | kGradeMask)) | ruleBits |
                                            ((grade << kGradeShift) & kGradeMask));
    seat.leagueValue = record.U16(app::net::league::kGamesPlayed);
    seat.leagueByte = record.bytes[kProfileByte];
    seat.regionCode = app::net::GetFirstNonZeroByte(league);
    const uint32_t settingKind = rule >= 1 && rule <= 3 ? static_cast<uint32_t>(rule) : 0;
    seat.networkValueA = GetNetworkSettingValue(settingKind);
    seat.networkValueB = GetNetworkSettingValue2(settingKind);
}

void SetMatchSetupKind2(int32_t gameKind) {
    WriteHeader(kSingleOpponentContext, gameKind, 1);
    ClearSeats();
    GameState::PlayerSetup* seats = GameState::Get().playerSetups;
    FillPrimaryUser(&seats[0]);
    seats[1].characterId = kSingleOpponentCharacter;
    seats[1].control = static_cast<uint16_t>(kInUse | kSecondSeat | (1u << kComputerShift));
    seats[1].gumoLevel = CharacterLevelWord(kSingleOpponentCharacter);
    AssignPlayerNames();
    ApplyPrimaryOnlineProfile();
}

void AssignPlayerNames() {
    uint32_t computersSeen = 0;
    for (uint32_t seat = 0; seat < kLocalSeats; ++seat) {
        const GameState::PlayerSetup& setup = GameState::Get().playerSetups[seat];
        if ((setup.control & kComputerMask) != 0) {
            SetNumberedName(seat, false, "com_num%02u", computersSeen++);
            continue;
        }
        SetSeatNames(seat, GetUserSaveName(setup.padIndex, nullptr), GetUserSaveSecondName(setup.padIndex));
    }
}

void SetMatchSetupKind5(int32_t gameKind, uint32_t playerCount, uint32_t computers) {
    WriteUnlevelledSetup(kKind5Context, gameKind, playerCount, computers);
    ApplyPrimaryOnlineProfile();
}

void SetMatchSetupKind6(int32_t link, int32_t gameKind, uint32_t playerCount, uint8_t localIndex,
                        uint32_t computers) {
    WriteUnlevelledSetup(kKind6Context, gameKind, playerCount, computers);
    SetLink(link, localIndex);
    ApplyPrimaryOnlineProfile();
}

void SetMatchSetupKind1Online(int32_t link, uint32_t playerCount, uint8_t localIndex) {
    WriteHeader(kSoloContext, kOnlineRoomKind, playerCount);
    ClearSeats();
    if (link != 0) {
        SetLink(link, localIndex);
    } else {
        GameState::Get().matchSettings.link = link;
        GameState::Get().matchSettings.localPlayerIndex = 0;
    }
    FillOnlineSeats(kOnlineRoomCharacters, playerCount);
}

void SetOnlinePairSetup(int32_t link, uint8_t localIndex) {
    WriteHeader(kSoloContext, kOnlinePairKind, kOnlinePairCount);
    SetLink(link, localIndex);
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    std::fill_n(settings.bossIds, kOnlinePairUnsetRuleWords, -1);
    settings.gameIndex = 0;
    ClearSeats();
    FillOnlineSeats(kOnlinePairCharacters, kLocalSeats);
}

void SetEightPlayerSetup(int32_t gameKind, uint32_t playerCount, uint32_t computers) {
    WriteHeader(kEightPlayerContext, gameKind, kEightPlayerHeaderCount);
    GameState::GameSetting8P& block = GameState::Get().gameSetting8P;
    block.playerCount = static_cast<uint8_t>(playerCount);
    block.computerCount = static_cast<uint8_t>(computers);
    block.byte8 = 0;
    block.byte9 = 0;
    const uint32_t count = std::min<uint32_t>(playerCount, kEightSeats);
    const uint32_t firstComputer = computers >= count ? 1 : count - computers;
    uint32_t computerNumber = 0;
    for (uint32_t seat = 0; seat < kEightSeats; ++seat) {
        GameState::PlayerSetup& setup = block.setups[seat];
        std::memset(static_cast<void*>(&setup), 0, sizeof(setup));
        setup.characterId = kEightPlayerCharacters[seat];
        const bool computer = seat > 0 && seat < count && seat >= firstComputer;
        setup.control = static_cast<uint16_t>((seat < count ? kInUse : 0) | (computer ? seat << kComputerShift : 0));
        if (computer) {
            SetNumberedName(seat, true, "com_num%02u", computerNumber++);
        } else {
            SetNumberedName(seat, true, "player_num%02u", seat);
        }
    }
    ApplyPrimaryOnlineProfile();
}

// The lesson kind is the first byte of the lesson session; an unknown kind plays as kind 0.
void SetLessonMatchSetup() {
    uint8_t lessonKind = 0;
    std::memcpy(&lessonKind, GetSessionLessonState(), sizeof(lessonKind));
    if (lessonKind >= std::size(kLessonGameKinds)) lessonKind = 0;
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.playContext = kLessonContext;
    settings.gameKind = kLessonGameKinds[lessonKind];
    settings.playerCount = 1;
    GameState::PlayerSetup& seat = GameState::Get().playerSetups[0];
    std::memset(static_cast<void*>(&seat), 0, sizeof(seat));
    seat.characterId = kNoCharacter;
    seat.klotLevel = kLessonOptionWords[lessonKind];
    if (lessonKind == kSkillBattleLesson && GetSkillBattleSession()->teamFlag != 0) seat.klotLevel = kOptionFlag;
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
