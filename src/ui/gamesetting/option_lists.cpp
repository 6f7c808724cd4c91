#include "src/ui/gamesetting/option_lists.h"

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/game/unlock_data_manager.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"

namespace app::ui::PreGameSetting {
namespace {

// The record keeps the screen's blob and four-block skin ids in the fields its layout names
// reserved4 and reserved8; the other fields are named for what they hold.
constexpr uint8_t kRandomBackgroundBit = 1u << 0;
constexpr uint8_t kRandomBlobSkinBit = 1u << 1;
constexpr uint8_t kRandomFourBlockSkinBit = 1u << 2;
constexpr uint8_t kRandomMusicBit = 1u << 3;
constexpr uint16_t kNoneWord = 0xFFFF;

constexpr int32_t kBackgroundTable[kBackgroundTableSize] = {3,  4,  5,  6,  7,  8,  27, 9,  10, 11, 19, 20, 14, 15,
                                                            18, 23, 30, 22, 28, 32, 37, 21, 12, 13, 38, 16, 17, 26,
                                                            36, 29, 24, 25, 39, 31, 33, 34, 35, 40, 41, 42, 43, 44};
constexpr int32_t kFirstOptionalBackground = 45;
constexpr uint32_t kMaxOptional = 100;

struct StageGuard {
    int32_t stage;
    uint32_t bit;
};
constexpr StageGuard kStageGuards[] = {{3, 30},  {13, 35}, {14, 25}, {15, 24}, {16, 27}, {17, 29}, {18, 32}, {21, 40},
                                       {22, 33}, {23, 34}, {24, 37}, {25, 39}, {26, 26}, {31, 41}, {32, 31}, {33, 42},
                                       {34, 43}, {35, 44}, {36, 28}, {37, 23}, {38, 36}, {39, 38}};

constexpr uint32_t kFirstLockedBlobSkin = 5;
constexpr uint32_t kLastLockedBlobSkin = 11;
constexpr uint32_t kFirstLockedFourBlockSkin = 4;
constexpr uint32_t kLastLockedFourBlockSkin = 10;
constexpr uint32_t kBlobSkinUnlockByte = 4106 - 4104;  // within the unlock flags
constexpr uint32_t kFourBlockSkinUnlockByte = 4107 - 4104;

constexpr const char* kBlobSkinNames[kBlobSkinCount] = {
    "gumoskin_name16", "gumoskin_name00", "gumoskin_name01", "gumoskin_name02", "gumoskin_name03", "gumoskin_name04",
    "gumoskin_name05", "gumoskin_name06", "gumoskin_name07", "gumoskin_name08", "gumoskin_name09", "gumoskin_name10",
    "gumoskin_name11", "gumoskin_name12", "gumoskin_name13", "gumoskin_name15", "gumoskin_name14"};
constexpr const char* kFourBlockSkinNames[kFourBlockSkinCount] = {
    "kloskin_name00", "kloskin_name01", "kloskin_name02", "kloskin_name03", "kloskin_name04", "kloskin_name05",
    "kloskin_name06", "kloskin_name07", "kloskin_name08", "kloskin_name09", "kloskin_name10", "kloskin_name11",
    "kloskin_name12", "kloskin_name13", "kloskin_name14", "kloskin_name15"};
constexpr const char* kRandomKey = "mydata_random";

bool AskUnlockData(uint32_t bit) {
    app::game::UnlockDataManager* manager = app::game::UnlockDataManager::GetInstance();
    return manager != nullptr && manager->IsUnlocked(bit);
}

bool AskContent(uint32_t index) { return IsContentUnlocked(index); }

const std::vector<uint32_t>* ListOf(const OptionLists& lists, uint8_t category) {
    switch (category) {
        case kCategoryBackground: return &lists.backgrounds;
        case kCategoryBlobSkin: return &lists.blobSkins;
        case kCategoryFourBlockSkin: return &lists.fourBlockSkins;
        case kCategoryMusic: return &lists.music;
        default: return nullptr;
    }
}

int32_t Count(const std::vector<uint32_t>& list) { return static_cast<int32_t>(list.size()); }

void BuildSkinList(uint32_t count, uint32_t firstLocked, uint32_t lastLocked, uint8_t unlocks, uint32_t optional,
                   std::vector<uint32_t>* list) {
    list->clear();
    for (uint32_t id = 0; id < count; ++id) {
        const bool locked = id >= firstLocked && id <= lastLocked && ((unlocks >> (id - firstLocked)) & 1u) == 0;
        if (!locked) list->push_back(id);
    }
    for (uint32_t n = 0; n < optional && n < kMaxOptional; ++n) list->push_back(count + n);
}

void BuildMusicList(int32_t gameKind, bool (*contentUnlocked)(uint32_t), std::vector<uint32_t>* list) {
    list->clear();
    switch (gameKind) {
        case Gumo::kKindFever: *list = {0, 12}; return;
        case Gumo::kKindSwap: *list = {0, 6}; return;
        case Gumo::kKindBigBang: *list = {0, 8}; return;
        default: break;
    }
    for (uint32_t index = 0; index < kCharacterIndexCount; ++index) {
        if (contentUnlocked(index)) list->push_back(index);
    }
}

// A skin list position for a stored id; 0 when the list does not hold it.
int32_t SkinPosition(const OptionLists& lists, uint8_t category, uint16_t id) {
    const int32_t position = OptionListIndexOf(lists, category, id);
    return position >= 0 ? position : 0;
}

void LoadSkin(const OptionLists& lists, uint8_t category, bool random, uint16_t id, uint16_t pick,
              OptionIndices* indices) {
    if (random) {
        indices->index[category] = kRandomIndex;
        indices->pick[category] = static_cast<int16_t>(pick);
    } else {
        indices->index[category] = SkinPosition(lists, category, id);
    }
}

int32_t IndexOrDefault(const OptionLists& lists, uint8_t category, int32_t value, int32_t fallback) {
    const int32_t position = OptionListIndexOf(lists, category, value);
    return position >= 0 ? position : OptionListIndexOf(lists, category, fallback);
}

void StoreChoice(const OptionLists& lists, uint8_t category, const OptionIndices& indices, uint8_t randomBit,
                 uint16_t* value, uint16_t* pick, uint8_t* flags) {
    const int32_t index = indices.index[category];
    if (index == kRandomIndex) {
        *value = kNoneWord;
        *pick = static_cast<uint16_t>(indices.pick[category]);
        *flags = static_cast<uint8_t>(*flags | randomBit);
    } else {
        *value = static_cast<uint16_t>(OptionListValueAt(lists, category, index));
        *pick = kNoneWord;
        *flags = static_cast<uint8_t>(*flags & ~randomBit);
    }
}

int32_t WrapStep(int32_t index, int32_t count, bool right) {
    if (count <= 0) return 0;
    index += right ? 1 : -1;
    if (index >= count) return 0;
    if (index < 0) return count - 1;
    return index;
}

// Steps through the list and -1 (random); list entries whose id is at or above `firstSkipped`
// are passed over.
int32_t StepWithRandom(const std::vector<uint32_t>& list, int32_t index, bool right, uint32_t firstSkipped) {
    const int32_t count = Count(list);
    for (int32_t tries = 0; tries <= count; ++tries) {
        if (right) {
            index = index + 1 >= count ? kRandomIndex : index + 1;
        } else {
            index = index - 1 < kRandomIndex ? count - 1 : index - 1;
        }
        if (index == kRandomIndex || list[static_cast<uint32_t>(index)] < firstSkipped) return index;
    }
    return kRandomIndex;
}

}  // namespace

OptionRows ChooseOptionRows(int32_t gameKind, int32_t playContext) {
    const bool tournament = playContext == Gumo::kContextTournament;
    const bool background = !(gameKind == Gumo::kKindSwap || gameKind == Gumo::kKindFever ||
                              (gameKind >= Gumo::kKindSmall && gameKind <= Gumo::kKindTimeAttack) || tournament);
    const bool blobSkin = !(gameKind >= Gumo::kKindMarathon && gameKind <= Gumo::kKindTimeAttack);
    const bool fourBlockSkin = !(gameKind == Gumo::kKindFever || gameKind == Gumo::kKindSmall || gameKind == Gumo::kKindNormal);
    const bool music = !tournament;
    const std::array<bool, kOptionCategoryCount> allowed{background, blobSkin, fourBlockSkin, music, true};
    OptionRows rows;
    rows.fill(kNoCategory);
    uint32_t row = 0;
    for (uint8_t category = 0; category < kOptionCategoryCount; ++category) {
        if (allowed[category]) rows[row++] = category;
    }
    return rows;
}

bool IsStageBackgroundUnlocked(int32_t index, UnlockBitQuery query) {
    const int32_t stage = GetBackgroundTableStage(index);
    if (stage < 0) return false;
    for (const StageGuard& guard : kStageGuards) {
        if (guard.stage == stage) return query(guard.bit);
    }
    return true;
}

bool IsStageBackgroundUnlocked(int32_t index) { return IsStageBackgroundUnlocked(index, &AskUnlockData); }

int32_t GetBackgroundTableStage(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(kBackgroundTableSize) ? kBackgroundTable[index] : -1;
}

int32_t FindBackgroundTableEntry(int32_t stageId) {
    for (uint32_t i = 0; i < kBackgroundTableSize; ++i) {
        if (kBackgroundTable[i] == stageId) return static_cast<int32_t>(i);
    }
    return -1;
}

OptionListSources ReadOptionListSources(int32_t gameKind, const SaveMainBlock& save) {
    OptionListSources sources;
    sources.gameKind = gameKind;
    sources.blobSkinUnlocks = save.unlockFlags[kBlobSkinUnlockByte];
    sources.fourBlockSkinUnlocks = save.unlockFlags[kFourBlockSkinUnlockByte];
    return sources;
}

void BuildOptionLists(const OptionListSources& sources, OptionLists* lists) {
    const UnlockBitQuery unlocked = sources.unlocked != nullptr ? sources.unlocked : &AskUnlockData;
    lists->backgrounds.clear();
    for (uint32_t i = 0; i < kBackgroundTableSize; ++i) {
        if (IsStageBackgroundUnlocked(static_cast<int32_t>(i), unlocked)) {
            lists->backgrounds.push_back(static_cast<uint32_t>(kBackgroundTable[i]));
        }
    }
    for (uint32_t n = 0; n < sources.optionalBackgrounds && n < kMaxOptional; ++n) {
        lists->backgrounds.push_back(kFirstOptionalBackground + n);
    }
    BuildSkinList(kBlobSkinCount, kFirstLockedBlobSkin, kLastLockedBlobSkin, sources.blobSkinUnlocks,
                  sources.optionalBlobSkins, &lists->blobSkins);
    BuildSkinList(kFourBlockSkinCount, kFirstLockedFourBlockSkin, kLastLockedFourBlockSkin,
                  sources.fourBlockSkinUnlocks, sources.optionalFourBlockSkins, &lists->fourBlockSkins);
    BuildMusicList(sources.gameKind, sources.contentUnlocked != nullptr ? sources.contentUnlocked : &AskContent,
                   &lists->music);
}

int32_t OptionListIndexOf(const OptionLists& lists, uint8_t category, int32_t value) {
    if (category == kCategorySwitch) return value;
    const std::vector<uint32_t>* list = ListOf(lists, category);
    if (list == nullptr) return -1;
    for (uint32_t i = 0; i < list->size(); ++i) {
        const int32_t entry = category == kCategoryMusic ? GetCharacterIdAt((*list)[i]) : static_cast<int32_t>((*list)[i]);
        if (entry == value) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t OptionListValueAt(const OptionLists& lists, uint8_t category, int32_t index) {
    if (category == kCategorySwitch) return index;
    const std::vector<uint32_t>* list = ListOf(lists, category);
    if (list == nullptr || index < 0 || index >= Count(*list)) return -1;
    return static_cast<int32_t>((*list)[static_cast<uint32_t>(index)]);
}

int32_t GameKindToIndexB(int32_t gameKind) { return GameKindToDefaultBgm(gameKind); }

GameKindSelection* GetRuleSettingsOfGameKind(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindSkillBattleBoss:
        case Gumo::kKindMixed7:
        case Gumo::kKindMixed8: return nullptr;
        default: break;
    }
    if (gameKind < Gumo::kKindFever || gameKind > Gumo::kKindTimeAttack) return nullptr;
    return &GetPrimarySaveMain()->selections[GameKindSelectionIndex(gameKind)];
}

void LoadOptionIndices(const GameKindSelection& record, int32_t gameKind, const OptionLists& lists,
                       OptionIndices* indices) {
    const uint8_t flags = record.stageChoice;
    if ((flags & kRandomBackgroundBit) != 0) {
        indices->index[kCategoryBackground] = kRandomIndex;
        indices->pick[kCategoryBackground] = static_cast<int16_t>(record.chosenStage);
    } else {
        indices->index[kCategoryBackground] =
            IndexOrDefault(lists, kCategoryBackground, record.defaultStage, GameKindToDefaultStage(gameKind));
    }
    LoadSkin(lists, kCategoryBlobSkin, (flags & kRandomBlobSkinBit) != 0, record.reserved4, record.chosenGumoSkin,
             indices);
    LoadSkin(lists, kCategoryFourBlockSkin, (flags & kRandomFourBlockSkinBit) != 0, record.reserved8,
             record.chosenKlotanSkin, indices);
    if ((flags & kRandomMusicBit) != 0) {
        indices->index[kCategoryMusic] = Count(lists.music) - 1;
        indices->pick[kCategoryMusic] = record.chosenBgm;
    } else if (record.byte20 == 0) {
        indices->index[kCategoryMusic] = static_cast<int32_t>(kMusicSilenceEntry);
    } else {
        indices->index[kCategoryMusic] = IndexOrDefault(lists, kCategoryMusic, static_cast<int32_t>(record.defaultBgm),
                                                        GameKindToIndexB(gameKind));
    }
    indices->index[kCategorySwitch] = record.matchSoundOn;
}

void StoreOptionIndices(const OptionLists& lists, const OptionIndices& indices, GameKindSelection* record) {
    uint8_t flags = record->stageChoice;
    StoreChoice(lists, kCategoryBackground, indices, kRandomBackgroundBit, &record->defaultStage, &record->chosenStage,
                &flags);
    StoreChoice(lists, kCategoryBlobSkin, indices, kRandomBlobSkinBit, &record->reserved4, &record->chosenGumoSkin,
                &flags);
    StoreChoice(lists, kCategoryFourBlockSkin, indices, kRandomFourBlockSkinBit, &record->reserved8,
                &record->chosenKlotanSkin, &flags);
    const int32_t entry = OptionListValueAt(lists, kCategoryMusic, indices.index[kCategoryMusic]);
    int32_t tune = -1;
    if (entry == static_cast<int32_t>(kMusicRandomEntry)) {
        flags = static_cast<uint8_t>(flags | kRandomMusicBit);
        record->defaultBgm = static_cast<uint32_t>(-1);
        record->chosenBgm = indices.pick[kCategoryMusic];
        tune = record->chosenBgm;
    } else {
        flags = static_cast<uint8_t>(flags & ~kRandomMusicBit);
        tune = entry >= 0 ? GetCharacterIdAt(static_cast<uint32_t>(entry)) : -1;
        record->defaultBgm = static_cast<uint32_t>(tune);
        record->chosenBgm = -1;
    }
    record->byte20 = tune >= 0 ? 1 : 0;
    if (tune < 0) record->defaultBgm = static_cast<uint32_t>(-1);
    record->matchSoundOn = static_cast<uint8_t>(indices.index[kCategorySwitch]);
    record->stageChoice = flags;
}

int32_t StepOptionIndex(const OptionLists& lists, uint8_t category, int32_t index, bool right, bool twoStateMusic) {
    switch (category) {
        case kCategoryBackground: return StepWithRandom(lists.backgrounds, index, right, UINT32_MAX);
        case kCategoryBlobSkin: return StepWithRandom(lists.blobSkins, index, right, kBlobSkinCount);
        case kCategoryFourBlockSkin: return StepWithRandom(lists.fourBlockSkins, index, right, kFourBlockSkinCount);
        case kCategoryMusic: return twoStateMusic ? (index == 0 ? 1 : 0) : WrapStep(index, Count(lists.music), right);
        case kCategorySwitch: return index == 0 ? 1 : 0;
        default: return index;
    }
}

bool IsTwoStateMusicKind(int32_t gameKind) {
    return gameKind == Gumo::kKindFever || gameKind == Gumo::kKindSwap || gameKind == Gumo::kKindBigBang;
}

ValueText GetOptionValueText(uint8_t category, int32_t value, int32_t gameKind, std::string* scratch) {
    ValueText text;
    const bool random = value == kRandomIndex;
    switch (category) {
        case kCategoryBackground:
            if (random) {
                text.key = kRandomKey;
            } else if (Gumo::P2P::FormatStageKey(scratch, value)) {
                text.key = scratch->c_str();
            }
            break;
        case kCategoryBlobSkin:
            if (random) text.key = kRandomKey;
            if (value >= 0 && value < static_cast<int32_t>(kBlobSkinCount)) text.key = kBlobSkinNames[value];
            break;
        case kCategoryFourBlockSkin:
            if (random) text.key = kRandomKey;
            if (value >= 0 && value < static_cast<int32_t>(kFourBlockSkinCount)) text.key = kFourBlockSkinNames[value];
            break;
        case kCategoryMusic:
            if (IsTwoStateMusicKind(gameKind)) {
                text.key = value == 0 ? "gamesettings_select05" : "gamesettings_select04";
            } else if (value == static_cast<int32_t>(kMusicSilenceEntry)) {
                text.key = "gamesettings_select05";
            } else if (value == static_cast<int32_t>(kMusicRandomEntry)) {
                text.key = kRandomKey;
            } else if (value > 0) {
                text.isNumber = true;
                text.number = GetCharacterIdAt(static_cast<uint32_t>(value)) + 1;
            }
            break;
        case kCategorySwitch:
            if (value == 0) text.key = "gamesettings_select05";
            if (value == 1) text.key = "gamesettings_select04";
            if (value == 2) text.key = "gamesettings_select00";
            break;
        default: break;
    }
    return text;
}

PresentationTune ChoosePresentationTune(const GameKindSelection& record, int32_t gameKind, const OptionLists& lists,
                                        int32_t randomCharacterId) {
    PresentationTune tune;
    tune.random = (record.stageChoice & kRandomMusicBit) != 0;
    const int32_t wanted = tune.random ? randomCharacterId : static_cast<int32_t>(record.defaultBgm);
    const int32_t position = OptionListIndexOf(lists, kCategoryMusic, wanted);
    if (position > 0) {
        tune.characterId = wanted;
    } else if (record.byte20 == 1) {
        tune.characterId = GameKindToIndexB(gameKind);
    }
    if (record.byte20 == 0) {
        tune.musicIndex = 0;
    } else {
        tune.musicIndex = OptionListIndexOf(lists, kCategoryMusic, tune.characterId);
    }
    return tune;
}

}  // namespace app::ui::PreGameSetting
