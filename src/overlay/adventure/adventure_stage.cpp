#include "src/overlay/adventure/adventure_stage.h"

#include "engine/ui/element/ui_text_accessor.h"
#include "src/game/character_info.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/unlock_data_manager.h"
#include "src/overlay/adventure/adventure_com_adjust.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace app::adventure {
namespace {

constexpr int32_t kStagesPerChapterCode = 10;
constexpr int32_t kStageTypePractice = 1;
constexpr int32_t kStageTypeSecret = 2;
constexpr int32_t kStageTypeExtra = 3;
constexpr int32_t kStageTypeRouteA = 4;
constexpr int32_t kStageTypeRouteC = 6;
constexpr uint32_t kNoBossBgm = 49;
constexpr uint32_t kFirstBossBgm = 16;
constexpr uint8_t kStageBgOffset = 2;
constexpr int32_t kBestRankThree = 3;
// The stage-open row index of a link that waits for nothing.
constexpr int32_t kNoOpenCondition = -1;

constexpr std::array<uint8_t, 12> kAdventureGameKindOfRule = {1, 2, 3, 9, 4, 5, 11, 10, 0, 12, 13, 14};
constexpr std::array<const char*, 15> kAdventureModeNameKeys = {
    "adv_mode08", "adv_mode03", "adv_mode04", "adv_mode02", "adv_mode05", "adv_mode00", "",           "adv_mode01",
    "adv_mode01", "adv_mode01", "adv_mode07", "adv_mode06", "adv_mode09", "adv_mode10", "adv_mode11"};
constexpr std::array<const char*, 4> kBestRecordLabelKeys = {"ADV_BEST_RECORD_INDEX_SCOR", "ADV_BEST_RECORD_INDEX_TIME",
                                                             "ADV_BEST_RECORD_INDEX_LEVEL", "ADV_BEST_RECORD_INDEX_LINE"};
constexpr std::array<const char*, 6> kAreaNameKeys = {"ADV_MAP_AREA_HARLOW", "ADV_MAP_AREA_KLOT",   "ADV_MAP_AREA_QUENNET",
                                                      "ADV_MAP_AREA_DOVRIN", "ADV_MAP_AREA_STARRY", "ADV_MAP_AREA_BOSS"};

bool IsChapter(int32_t chapter) { return chapter >= 1 && chapter <= kChapterCount; }

const char* StagePrefix(int32_t stageType, bool withExtra) {
    if (stageType == kStageTypePractice) return "P";
    if (stageType == kStageTypeSecret) return "S";
    if (stageType == kStageTypeExtra && withExtra) return "EX";
    return "";
}

const char* StageRouteSuffix(int32_t stageType) {
    static constexpr std::array<const char*, 3> kRoutes = {"A", "B", "C"};
    if (stageType < kStageTypeRouteA || stageType > kStageTypeRouteC) return "";
    return kRoutes[static_cast<size_t>(stageType - kStageTypeRouteA)];
}

uint8_t StageBackgroundId(uint16_t type) {
    return type == 0 ? 0 : static_cast<uint8_t>(static_cast<uint8_t>(type) + kStageBgOffset);
}

uint32_t BossBgmCue(uint8_t type) { return type == 0 || type > 5 ? kNoBossBgm : kFirstBossBgm + type - 1; }

AdventureStage ConvertStageParam(const app::rfl::AdventureStageParam& p) {
    AdventureStage s{};
    s.stageNo = p.stageNo;
    s.stageType = static_cast<uint8_t>(p.stageType);
    s.gameKind = GetAdventureGameKind(p.ruleType);
    s.symbolType = p.symbolType;
    s.stageBg = static_cast<uint8_t>(p.stageBgType);
    std::copy(std::begin(p.symbolVisible), std::end(p.symbolVisible), s.symbolVisible);
    for (int i = 0; i < 2; ++i) {
        s.ingameBg[i] = StageBackgroundId(p.ingameChangeBgType[i]);
        s.bossBgm[i] = BossBgmCue(p.bossBgmType[i]);
    }
    s.playerChara = static_cast<uint8_t>(p.playerCharaId);
    s.isPlayerDarkForm = p.isPlayerDarkChr25;
    s.comChara = static_cast<uint8_t>(p.comCharaId);
    s.isComDarkForm = p.isComDarkChr25;
    s.playerBattleMode = p.playerBattleMode;
    s.comBattleMode = p.comBattleMode;
    s.playerBigBangHp = p.playerBigBangHp;
    s.comBigBangHp = p.comBigBangHp;
    s.playerGumoSpeed = p.playerGumoFallSpeedLevel;
    s.playerKlotSpeed = p.playerKlotanFallSpeedLevel;
    s.comGumoSpeed = s.baseComGumoSpeed = p.comGumoFallSpeedLevel;
    s.comKlotSpeed = s.baseComKlotSpeed = p.comKlotanFallSpeedLevel;
    s.comGumoThink = s.baseComGumoThink = p.comGumoThinkLevel;
    s.comKlotThink = s.baseComKlotThink = p.comKlotanThinkLevel;
    s.timeType = p.timeType;
    s.rankType = p.rankType;
    s.clearLimitValue = static_cast<uint16_t>(p.clearLimitValue);
    s.clearLimitInitValue = static_cast<uint16_t>(p.clearLimitInitValue);
    std::copy(std::begin(p.clearNorma), std::end(p.clearNorma), s.clearNorma);
    return s;
}

// The first slot of the loaded records with that number and type, or -1.
int32_t FindLoadedSlot(const AdventureSessionHead& session, int32_t stageNo, int32_t stageType) {
    for (int32_t i = 0; i < kSlotsPerChapter; ++i) {
        const AdventureStage& s = session.stages[i];
        if (s.stageNo == static_cast<uint8_t>(stageNo) && s.stageType == static_cast<uint8_t>(stageType)) return i;
    }
    return -1;
}

AdventureStageProgress& ProgressEntry(AdventureBook& book, int32_t index) {
    if (index < 0 || index >= kProgressEntryCount) index = 0;
    return book.progress[index];
}

bool ProgressFlag(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType, uint16_t bit) {
    return (GetStageProgress(book, chapter, stageNo, stageType).flags & bit) != 0;
}

}  // namespace

uint8_t GetAdventureGameKind(int32_t ruleType) {
    if (ruleType < 0 || ruleType >= static_cast<int32_t>(kAdventureGameKindOfRule.size())) return 0;
    return kAdventureGameKindOfRule[static_cast<size_t>(ruleType)];
}

int32_t GetRuleIconKind(int32_t gameKind) {
    switch (gameKind) {
        case 10: case 11: return 0;
        case 12: case 13: case 14: return 1;
        case 5: return 2;
        case 2: case 7: case 8: case 9: return 3;
        default: return 4;
    }
}

const char* GetModeNameKey(int32_t gameKind) {
    if (gameKind < 0 || gameKind >= static_cast<int32_t>(kAdventureModeNameKeys.size())) return "";
    return kAdventureModeNameKeys[static_cast<size_t>(gameKind)];
}

const char* GetBestRecordLabelKey(int32_t rankType) {
    if (rankType < 0 || rankType >= static_cast<int32_t>(kBestRecordLabelKeys.size())) return "";
    return kBestRecordLabelKeys[static_cast<size_t>(rankType)];
}

const char* GetAreaNameKey(int32_t areaType) {
    if (areaType < 0 || areaType >= static_cast<int32_t>(kAreaNameKeys.size())) return "";
    return kAreaNameKeys[static_cast<size_t>(areaType)];
}

bool LoadChapter(AdventureBook& book, int32_t chapter) {
    if (!IsChapter(chapter) || book.session == nullptr) return false;
    AdventureSessionHead& session = *book.session;
    session.loadedChapter = static_cast<uint8_t>(chapter);
    if (book.common == nullptr) return true;
    const auto& params = book.common->chapterParam[chapter - 1].stageParam;
    for (int32_t i = 0; i < kSlotsPerChapter; ++i) {
        session.stages[i] = AdventureStage{};
        const app::rfl::AdventureStageParam& p = params[i];
        if (p.stageNo == 0) continue;
        session.stages[i] = ConvertStageParam(p);
        if (book.progress == nullptr) continue;
        AdventureStageProgress& entry = GetStageProgress(book, chapter, p.stageNo, p.stageType);
        entry.flags = static_cast<uint16_t>(entry.flags | kProgressInData);
        if (p.stageType >= kStageTypePractice && p.stageType <= kStageTypeExtra) {
            entry.flags2 = static_cast<uint8_t>(entry.flags2 | kProgressKindSpecial);
        }
    }
    return true;
}

StageNumbers GetCurrentStageNumbers(const AdventureBook& book) {
    StageNumbers numbers;
    if (book.session == nullptr) return numbers;
    const int32_t code = std::min<int32_t>(book.session->stageCode, kLastStageCode);
    numbers.chapter = code / kStagesPerChapterCode + 1;
    numbers.stageNo = code % kStagesPerChapterCode + 1;
    numbers.stageType = book.session->stageType;
    return numbers;
}

bool LoadChapterData(AdventureBook& book, int32_t chapter) { return LoadChapter(book, chapter); }

AdventureSessionHead* GetChapterData(AdventureBook& book, int32_t chapter) {
    if (book.session == nullptr) return nullptr;
    if (book.session->loadedChapter != chapter) LoadChapter(book, chapter);
    return book.session;
}

void LoadCurrentChapter(AdventureBook& book) {
    if (book.session == nullptr) return;
    LoadChapter(book, book.session->stageCode / kStagesPerChapterCode + 1);
}

int32_t FindStageIndex(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType) {
    const AdventureSessionHead* session = GetChapterData(book, chapter);
    if (session == nullptr) return 0;
    return std::max(FindLoadedSlot(*session, stageNo, stageType), 0);
}

int32_t GetProgressIndexOf(int32_t chapter, int32_t slot) {
    const int32_t c = IsChapter(chapter) ? chapter : 0;
    const int32_t s = slot >= 0 && slot < kSlotsPerChapter ? slot : 0;
    return c * kSlotsPerChapter + s - kSlotsPerChapter;
}

int32_t GetProgressIndexOfStage(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType) {
    return GetProgressIndexOf(chapter, FindStageIndex(book, chapter, stageNo, stageType));
}

AdventureStageProgress& GetStageProgress(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType) {
    return ProgressEntry(book, GetProgressIndexOfStage(book, chapter, stageNo, stageType));
}

bool IsStageCleared(AdventureBook& b, int32_t c, int32_t n, int32_t t) { return ProgressFlag(b, c, n, t, kProgressCleared); }
bool IsStageOpened(AdventureBook& b, int32_t c, int32_t n, int32_t t) { return ProgressFlag(b, c, n, t, kProgressOpened); }
bool IsFourthStarAvailable(AdventureBook& b, int32_t c, int32_t n, int32_t t) {
    return ProgressFlag(b, c, n, t, kProgressFourthStarAvailable);
}
bool IsStageChosenBefore(AdventureBook& b, int32_t c, int32_t n, int32_t t) { return ProgressFlag(b, c, n, t, kProgressChosen); }

void UpdateChapterFourthStar(AdventureBook& book, int32_t chapter) {
    if (!IsChapter(chapter) || book.common == nullptr || book.progress == nullptr) return;
    const auto& params = book.common->chapterParam[chapter - 1].stageParam;
    int32_t stages = 0;
    int32_t perfect = 0;
    for (const app::rfl::AdventureStageParam& p : params) {
        if (p.stageNo == 0) continue;
        ++stages;
        const uint16_t flags = GetStageProgress(book, chapter, p.stageNo, p.stageType).flags;
        if ((flags & kProgressCleared) != 0 && ((flags & kProgressBestRankMask) >> 1) == kBestRankThree) ++perfect;
    }
    if (stages == 0 || perfect != stages) return;
    for (const app::rfl::AdventureStageParam& p : params) {
        if (p.stageNo == 0) continue;
        AdventureStageProgress& entry = GetStageProgress(book, chapter, p.stageNo, p.stageType);
        entry.flags = static_cast<uint16_t>(entry.flags | kProgressFourthStarAvailable);
    }
}

bool IsStageOpenConditionMet(AdventureBook& book, int32_t index) {
    if (index == kNoOpenCondition) return true;
    if (book.map == nullptr) return false;
    const auto& rows = book.map->allStageData.stageOpenParam;
    if (index < 0 || index >= static_cast<int32_t>(std::size(rows))) index = 0;
    const app::rfl::StageOpenParam& row = rows[index];
    const bool namesStage = row.chapterNo != 0 && row.stageNo != 0;
    // Numbers beyond a signed word name no stage of the story; they must not wrap into one.
    const bool stageMet = !namesStage || (row.chapterNo <= kChapterCount && row.stageNo <= UINT8_MAX &&
                                          IsStageCleared(book, static_cast<int32_t>(row.chapterNo),
                                                         static_cast<int32_t>(row.stageNo), row.stageType));
    if (!stageMet) return false;
    if (row.unlockItemType == 0) return true;
    return book.unlocks != nullptr && row.unlockItemType > 0 &&
           book.unlocks->IsUnlocked(static_cast<uint32_t>(row.unlockItemType));
}

void SetCurrentStage(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType) {
    if (book.session == nullptr) return;
    AdventureSessionHead& session = *book.session;
    session.chapter = static_cast<uint8_t>(chapter);
    session.stageNo = static_cast<uint8_t>(stageNo);
    session.stageType = stageType;
    session.stageCode = static_cast<uint16_t>(std::clamp(chapter, 1, kChapterCount) * kStagesPerChapterCode +
                                              std::clamp(stageNo, 1, kStagesPerChapterCode) - 11);
    LoadCurrentChapter(book);
}

const AdventureStage& GetCurrentStage(AdventureBook& book) {
    static constexpr AdventureStage kNoStage{};
    if (book.session == nullptr) return kNoStage;
    const StageNumbers stage = GetCurrentStageNumbers(book);
    if (!IsChapter(stage.chapter)) return kNoStage;
    return book.session->stages[FindStageIndex(book, stage.chapter, stage.stageNo, stage.stageType)];
}

const AdventureStage& GetCurrentStageRecord(AdventureBook& book) { return GetCurrentStage(book); }

bool IsCurrentStageTimed(AdventureBook& book) {
    return GetCurrentStage(book).rankType == kRankTypeTime;
}

AdventureStageProgress& GetCurrentStageProgress(AdventureBook& book) {
    const StageNumbers stage = GetCurrentStageNumbers(book);
    if (stage.chapter > kChapterCount) return ProgressEntry(book, 0);
    return GetStageProgress(book, stage.chapter, stage.stageNo, stage.stageType);
}

int32_t GetStageRewardPoints(const AdventureBook& book, uint8_t lastRank) {
    const StageNumbers stage = GetCurrentStageNumbers(book);
    const float base = std::floor(static_cast<float>(stage.chapter) * static_cast<float>(stage.stageNo) * 0.25f);
    const float next = static_cast<float>(lastRank) + 1.0f;
    const float bonus = std::floor((next * next + 1.0f) * 5.0f);
    return static_cast<int32_t>(base + bonus);
}

int32_t GetStageRewardPoints(const AdventureBook& book) {
    return GetStageRewardPoints(book, book.session != nullptr ? book.session->lastRank : 0);
}

const app::rfl::AdventureAbilityBattleParam* FindCurrentSkillBattleParam(const AdventureBook& book) {
    if (book.common == nullptr || book.session == nullptr) return nullptr;
    const StageNumbers stage = GetCurrentStageNumbers(book);
    for (const app::rfl::AdventureAbilityBattleParam& row : book.common->abilityBattleParam) {
        if (row.chapterNo == stage.chapter && row.stageNo == stage.stageNo && row.stageType == stage.stageType) return &row;
    }
    return nullptr;
}

const app::rfl::AdventureAbilityBattleDropItem* FindCurrentSkillBattleDrops(const AdventureBook& book) {
    const app::rfl::AdventureAbilityBattleParam* row = FindCurrentSkillBattleParam(book);
    return row != nullptr ? &row->dropItemData : nullptr;
}

bool FormatStageLabel(std::string* out, int32_t stageNo, int32_t stageType, bool twoDigits, bool omitExtraPrefix) {
    if (out == nullptr) return false;
    char label[32];
    std::snprintf(label, sizeof(label), twoDigits ? "%s%02d%s" : "%s%d%s", StagePrefix(stageType, !omitExtraPrefix),
                  stageNo, StageRouteSuffix(stageType));
    *out = label;
    return true;
}

bool FormatClearCondition(std::string* out, int32_t chapter, int32_t stageNo, int32_t stageType) {
    if (out == nullptr) return false;
    char label[32];
    std::snprintf(label, sizeof(label), "%s%d%s", StagePrefix(stageType, false), stageNo, StageRouteSuffix(stageType));
    const bool dashed = stageType == kStageTypePractice || stageType == kStageTypeSecret;
    char key[64];
    std::snprintf(key, sizeof(key), dashed ? "ADV_CLEAR_CONDITON_%d-%s" : "ADV_CLEAR_CONDITON_%d_%s", chapter, label);
    *out = key;
    return true;
}

bool FormatScenarioTitleKey(std::string* out, int32_t chapter, int32_t, int32_t stageType) {
    if (out == nullptr) return false;
    char key[32];
    switch (stageType) {
        case 0: case kStageTypePractice: case 4: case 5: case 6:
            std::snprintf(key, sizeof(key), "scenario_title_%02d", chapter);
            *out = key;
            return true;
        case kStageTypeSecret: {
            static constexpr std::array<std::pair<int32_t, const char*>, 4> kSecretTitles = {
                {{2, "scenario_title_10"}, {3, "scenario_title_11"}, {5, "scenario_title_12"}, {6, "scenario_title_13"}}};
            out->clear();
            for (const auto& [c, title] : kSecretTitles) {
                if (c == chapter) *out = title;
            }
            return true;
        }
        case kStageTypeExtra:
            if (chapter == 9) {
                *out = "scenario_title_09";
                return true;
            }
            break;
        default: break;
    }
    *out = "scenario_title_01";
    return false;
}

bool FormatManzaiCharacterNameKey(std::string* out, int32_t n) {
    if (out == nullptr) return false;
    char key[48];
    std::snprintf(key, sizeof(key), "manzai_character_name%02d", n);
    *out = key;
    return true;
}

void SetupStageResultPanel(std::string* out, const AdventureBook& book, bool forPlayer) {
    if (out == nullptr) return;
    const StageNumbers stage = GetCurrentStageNumbers(book);
    char key[64];
    std::snprintf(key, sizeof(key), "result_%03d_%s%03d%s%s", stage.chapter, StagePrefix(stage.stageType, false),
                  stage.stageNo, StageRouteSuffix(stage.stageType), forPlayer ? "_Player" : "_COM");
    *out = key;
}

}  // namespace app::adventure

namespace app::adventure {
namespace {

constexpr int32_t kManzaiPartFirst = 0;
constexpr int32_t kManzaiPartSecond = 1;
constexpr int32_t kManzaiFirstOtherCharacter = 40;
constexpr int32_t kManzaiFigureless = 44;
constexpr int32_t kManzaiFigurelessGroup = 2;
constexpr uint32_t kBestTimeLimitMs = 5999999;
constexpr uint32_t kBestCountLimit = 99999999;

// The area looks of the map and the stage whose clearing switches to each.
constexpr AdventureAreaState kAreaStates[] = {
    {"default", -1, -1, 0, 0, -1}, {"clear2_8", 2, 8, 0, 1, 0},  {"clear5_3", 5, 3, 0, 0, 50}, {"clear5_8", 5, 7, 0, 1, 1},
    {"default", -1, -1, 0, 0, -1}, {"clear3_1", 3, 1, 0, 1, 2},  {"clear3_5", 3, 5, 0, 0, 33}, {"clear5_8", 5, 8, 0, 1, 3},
    {"default", -1, -1, 0, 0, -1}, {"clear6_8", 6, 8, 0, 0, 70}, {"default", -1, -1, 0, 0, -1}, {"clear7_8", 7, 8, 0, 0, -1},
};
// Where each area's rows begin in the table and how many it has; areas 0 and 3 have none.
constexpr std::array<std::pair<int32_t, int32_t>, 6> kAreaStateRows = {
    {{0, 0}, {0, 4}, {4, 4}, {0, 0}, {8, 2}, {10, 2}}};

}  // namespace

const app::rfl::AdventureManzaiDemoData* FindManzaiDemo(const AdventureBook& book, int32_t chapter, int32_t stageNo,
                                                       int32_t stageType) {
    if (book.manzai == nullptr) return nullptr;
    for (const app::rfl::AdventureManzaiDemoData& row : book.manzai->manzaiDemoData) {
        if (row.capterNo == chapter && row.stageNo == stageNo && row.stageType == stageType) return &row;
    }
    return nullptr;
}

const app::rfl::AdventureManzaiDemoData* FindManzaiDemoByDisplayIndex(const AdventureBook& book, int32_t chapter,
                                                                     int32_t displayIndex) {
    if (book.manzai == nullptr) return nullptr;
    for (const app::rfl::AdventureManzaiDemoData& row : book.manzai->manzaiDemoData) {
        if (row.capterNo == chapter && row.displayIndex == displayIndex) return &row;
    }
    return nullptr;
}

int32_t CountChapterManzaiDemos(const AdventureBook& book, int32_t chapter) {
    if (book.manzai == nullptr) return 0;
    int32_t count = 0;
    for (const app::rfl::AdventureManzaiDemoData& row : book.manzai->manzaiDemoData) count += row.capterNo == chapter ? 1 : 0;
    return count;
}

bool IsManzaiDemoUnlocked(AdventureBook& book, int32_t chapter, int32_t displayIndex) {
    const app::rfl::AdventureManzaiDemoData* row = FindManzaiDemoByDisplayIndex(book, chapter, displayIndex);
    return row != nullptr && IsStageCleared(book, row->capterNo, row->stageNo, row->stageType);
}

bool ManzaiDemoHasPart(const app::rfl::AdventureManzaiDemoData& row, int32_t part) {
    const uint8_t has = row.hasPartType;
    if (has == app::rfl::MANZAI_HAS_PART_TYPE::MANZAI_HAS_PART_TYPE_BOTH) return part == kManzaiPartFirst || part == kManzaiPartSecond;
    if (part == kManzaiPartFirst) return has == app::rfl::MANZAI_HAS_PART_TYPE::MANZAI_HAS_PART_TYPE_FIRST;
    if (part == kManzaiPartSecond) return has == app::rfl::MANZAI_HAS_PART_TYPE::MANZAI_HAS_PART_TYPE_SECOND;
    return false;
}

int32_t GetManzaiCharacterGroup(int32_t characterId) {
    const int8_t id = static_cast<int8_t>(characterId);
    if (id < kManzaiFirstOtherCharacter) return static_cast<int32_t>(CharacterInfo::GetCharacterGroup(static_cast<uint8_t>(id)));
    return characterId == kManzaiFigureless ? kManzaiFigurelessGroup : 0;
}

void FormatStageBestRecord(std::string* out, AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType) {
    if (out == nullptr) return;
    const AdventureStageProgress& entry = GetStageProgress(book, chapter, stageNo, stageType);
    const uint32_t best = GetStageBest(entry);
    const int32_t slot = FindStageIndex(book, chapter, stageNo, stageType);
    const int32_t rankType = book.session != nullptr ? book.session->stages[slot].rankType : 0;
    char text[32];
    switch (rankType) {
        case 1: {
            const uint32_t ms = std::min(best, kBestTimeLimitMs);
            std::snprintf(text, sizeof(text), "%02u:%02u.%02u", ms / 60000u, ms / 1000u % 60u, ms / 10u % 100u);
            break;
        }
        case 2: std::snprintf(text, sizeof(text), "%u", best); break;
        case 0:
        case 3: std::snprintf(text, sizeof(text), "%08u", std::min(best, kBestCountLimit)); break;
        default: return;
    }
    *out = text;
}

const AdventureAreaState* GetAreaTableEntry(int32_t areaType, int32_t* count) {
    if (areaType < 0 || areaType >= static_cast<int32_t>(kAreaStateRows.size())) {
        if (count != nullptr) *count = 0;
        return nullptr;
    }
    const auto [first, rows] = kAreaStateRows[static_cast<size_t>(areaType)];
    if (count != nullptr) *count = rows;
    return rows > 0 ? &kAreaStates[first] : nullptr;
}

}  // namespace app::adventure

namespace app::adventure {

void FormatStageName(rk::ui::UITextTarget* text, int32_t stageNo, int32_t stageType, const char* key) {
    if (text == nullptr) return;
    const char* prefix = stageType == 1 ? "ADV_STAGE_PREFIX_P" : stageType == 2 ? "ADV_STAGE_PREFIX_S" : "";
    static constexpr std::array<const char*, 3> kSuffixKeys = {"ADV_STAGE_SUFFIX_A", "ADV_STAGE_SUFFIX_B",
                                                               "ADV_STAGE_SUFFIX_C"};
    const char* suffix = stageType >= 4 && stageType <= 6 ? kSuffixKeys[static_cast<size_t>(stageType - 4)] : "";
    if (*prefix != '\0') {
        text->SetVariableKey("ADV_Stage_PREFIX", prefix);
    } else {
        text->SetVariable("ADV_Stage_PREFIX", "");
    }
    text->SetVariable("ADV_Stage_NUM", std::to_string(stageNo));
    if (*suffix != '\0') {
        text->SetVariableKey("ADV_Stage_SUFFIX", suffix);
    } else {
        text->SetVariable("ADV_Stage_SUFFIX", "");
    }
    if (key != nullptr) text->SetText(key);
}

uint8_t GetCurrentStagePlayerCharacter(AdventureBook& book) { return GetCurrentStage(book).playerChara; }

int32_t GetCurrentStagePlayerVariant(AdventureBook& book) { return GetCurrentStage(book).isPlayerDarkForm ? 1 : 6; }

}  // namespace app::adventure
