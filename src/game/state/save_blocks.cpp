#include "src/game/state/save_blocks.h"

#include <cstring>

#include "src/game/state/game_state_links.h"

namespace {

// Game kinds of the selection records in record order; -1 stands for "any other kind" (the
// twelfth record and the spare one after it).
constexpr int32_t kSelectionKinds[SaveMainBlock::kSelectionCount] = {
    1, 2, 7, 4, 3, 5, 0, 11, 10, 12, 13, 14, -1, -1};

struct KindDefaults {
    int32_t stage;
    int32_t bgm;
};
constexpr KindDefaults kKindDefaults[] = {
    {9, 13},   // 0 fever endless
    {4, 6},    // 1 versus
    {30, 7},   // 2 swap
    {6, 9},    // 3 big bang
    {7, 11},   // 4 party
    {27, 15},  // 5 skill battle
    {4, 6},    // 6 skill battle against a boss
    {8, 12},   // 7 mixed-rules variant
    {8, 12},   // 8 mixed-rules variant
    {8, 12},   // 9 mixed rules
    {9, 13},   // 10 small-field endless
    {9, 13},   // 11 endless
    {12, 8},   // 12 four-block marathon
    {12, 14},  // 13 four-block 40 lines
    {12, 14},  // 14 four-block ultra
};
constexpr KindDefaults kOtherKindDefaults{4, 6};

const KindDefaults& DefaultsOf(int32_t gameKind) {
    constexpr int32_t kKinds = static_cast<int32_t>(sizeof(kKindDefaults) / sizeof(kKindDefaults[0]));
    return gameKind >= 0 && gameKind < kKinds ? kKindDefaults[gameKind] : kOtherKindDefaults;
}

// Japanese, Chinese (both) and Korean, as data languages.
bool IsJapaneseRegionLanguage(int32_t dataLanguage) {
    return dataLanguage == 0 || dataLanguage == 2 || dataLanguage == 3 || dataLanguage == 8;
}

int32_t CurrentDataLanguage() {
    const GameStateLinks& links = GetGameStateLinks();
    return links.dataLanguage != nullptr ? links.dataLanguage() : 1;
}

uint32_t LoadWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void StoreWord(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void InitOptions(uint8_t* options) {
    uint32_t word0 = LoadWord(options) | 0x1E00u;  // bits 9-12
    uint32_t word4 = LoadWord(options + 4) | 0x40000000u;
    uint32_t word8 = LoadWord(options + 8) & ~1u;
    if (IsJapaneseRegionLanguage(CurrentDataLanguage())) {
        word8 &= ~(1u << 19);
    } else {
        word8 |= 1u << 19;
    }
    StoreWord(options, word0);
    StoreWord(options + 4, word4);
    StoreWord(options + 8, word8);
    // The favourite character becomes 0; bytes 3, 4 and 5 are cleared with it.
    options[0] = 0;
    options[3] = 0;
    options[4] = 0;
    options[5] = 0;
}

void InitSavedTeams(SavedSkillBattleTeam* teams) {
    constexpr uint8_t kEvenMembers[3] = {6, 3, 0};
    constexpr uint8_t kOddMembers[3] = {17, 16, 14};
    for (uint32_t t = 0; t < SaveMainBlock::kSavedTeamCount; ++t) {
        SavedSkillBattleTeam& team = teams[t];
        std::memset(&team, 0, sizeof(team));
        const bool odd = (t & 1) != 0;
        for (uint32_t m = 0; m < 3; ++m) team.members[m].characterId = odd ? kOddMembers[m] : kEvenMembers[m];
        for (uint16_t& id : team.cardIds) id = ItemCardData::kNoCard;
        team.byte56 = odd ? 1 : 0;
    }
}

}  // namespace

uint32_t GameKindSelectionIndex(int32_t gameKind) {
    if (gameKind == 8 || gameKind == 9) return 2;
    for (uint32_t i = 0; i + 2 < SaveMainBlock::kSelectionCount; ++i) {
        if (kSelectionKinds[i] == gameKind) return i;
    }
    return SaveMainBlock::kSelectionCount - 2;
}

int32_t GameKindToDefaultStage(int32_t gameKind) { return DefaultsOf(gameKind).stage; }

int32_t GameKindToDefaultBgm(int32_t gameKind) { return DefaultsOf(gameKind).bgm; }

void InitGameKindSelection(GameKindSelection* selection, int32_t gameKind) {
    if (selection == nullptr) return;
    std::memset(selection, 0, sizeof(*selection));
    selection->defaultStage = static_cast<uint16_t>(GameKindToDefaultStage(gameKind));
    selection->chosenStage = GameKindSelection::kNone;
    selection->chosenGumoSkin = GameKindSelection::kNone;
    selection->chosenKlotanSkin = GameKindSelection::kNone;
    selection->defaultBgm = static_cast<uint32_t>(GameKindToDefaultBgm(gameKind));
    selection->chosenBgm = -1;
    selection->byte20 = 1;
    selection->matchSoundOn = 1;
}

void ClearLessonRecord(uint8_t* lessonRecord) {
    if (lessonRecord != nullptr) std::memset(lessonRecord, 0, 200);
}

void InitNewSaveData(SaveMainBlock* block) {
    std::memset(block, 0, sizeof(*block));
    InitOptions(block->options);
    for (uint32_t i = 0; i < SaveMainBlock::kSelectionCount; ++i) {
        InitGameKindSelection(&block->selections[i], kSelectionKinds[i]);
    }
    // The block was just zeroed, so the progress entries, the bytes after the initialised
    // marker, the lesson flags and the lesson record already hold their new-save values.
    InitSavedTeams(block->savedTeams);
    for (ItemCardData& card : block->itemCards) card.Clear();
    block->initialised = 1;
}

void InitSaveSecondBlock(SaveNetworkBlock* block) {
    std::memset(block, 0, sizeof(*block));
    for (uint32_t kind = 0; kind < SaveNetworkBlock::kLeagueCount; ++kind) {
        LeagueRecord& league = block->leagues[kind];
        league.rating = 1000;
        league.grade = static_cast<uint8_t>(20 + 64 * kind);
        league.value6 = 1;
        block->ratingCopies[kind].rating = league.rating;
    }
    std::memset(block->bytes244, 0xFF, sizeof(block->bytes244));
    std::memset(block->bytes5064, 0xFF, sizeof(block->bytes5064));
}

void InitSaveThirdBlock(SaveSystemBlock* block) {
    std::memset(block->bytes, 0, sizeof(block->bytes));
    std::memset(block->bytes + 8, 0xFF, 8);
}
