#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/state/save_blocks.h"
#include "src/game/state/story_session_layout.h"
#include "src/game/state/story_stage_layout.h"
#include "src/overlay/adventure/adventure_book.h"

namespace rk::ui {
class UITextTarget;
}

namespace app::adventure {

inline constexpr int32_t kChapterCount = 10;
inline constexpr int32_t kSlotsPerChapter = 15;
inline constexpr int32_t kProgressEntryCount = kChapterCount * kSlotsPerChapter;
inline constexpr uint16_t kLastStageCode = 149;

// Flag bits of a stage's progress entry.
inline constexpr uint16_t kProgressCleared = 1u << 0;
inline constexpr uint16_t kProgressBestRankMask = 0x3u << 1;
inline constexpr uint16_t kProgressChosen = 1u << 10;
inline constexpr uint16_t kProgressFourthStarAvailable = 1u << 11;
inline constexpr uint16_t kProgressFourthStarEarned = 1u << 12;
inline constexpr uint16_t kProgressOpened = 1u << 13;
inline constexpr uint16_t kProgressInData = 1u << 15;
inline constexpr uint8_t kProgressKindSpecial = 1u << 0;
// The rank type of a stage whose record is its time.
inline constexpr uint8_t kRankTypeTime = 1;

// One stage of the loaded chapter as the match is set up from it. Empty while stageNo is 0.
struct AdventureStage {
    uint8_t stageNo;
    uint8_t stageType;
    uint8_t gameKind;
    uint8_t symbolType;
    uint8_t stageBg;
    bool symbolVisible[7];
    uint8_t ingameBg[2];
    uint32_t bossBgm[2];
    uint8_t playerChara;
    bool isPlayerDarkForm;
    uint8_t comChara;
    bool isComDarkForm;
    uint8_t playerBattleMode;
    uint8_t comBattleMode;
    int32_t playerBigBangHp;
    int32_t comBigBangHp;
    uint8_t playerGumoSpeed;
    uint8_t playerKlotSpeed;
    uint8_t comGumoSpeed;
    uint8_t comKlotSpeed;
    uint8_t comGumoThink;
    uint8_t comKlotThink;
    uint8_t baseComGumoSpeed;
    uint8_t baseComKlotSpeed;
    uint8_t baseComGumoThink;
    uint8_t baseComKlotThink;
    uint8_t timeType;
    uint8_t rankType;
    uint16_t clearLimitValue;
    uint16_t clearLimitInitValue;
    int32_t clearNorma[4];
};
static_assert(sizeof(AdventureStage) == 72);
static_assert(offsetof(AdventureStage, ingameBg) == 12);
static_assert(offsetof(AdventureStage, bossBgm) == 16);
static_assert(offsetof(AdventureStage, playerChara) == 24);
static_assert(offsetof(AdventureStage, playerBigBangHp) == 32);
static_assert(offsetof(AdventureStage, playerGumoSpeed) == 40);
static_assert(offsetof(AdventureStage, baseComGumoSpeed) == 46);
static_assert(offsetof(AdventureStage, timeType) == 50);
static_assert(offsetof(AdventureStage, clearLimitValue) == 52);
static_assert(offsetof(AdventureStage, clearNorma) == 56);
// The match rules read the stage being played at these offsets.
static_assert(offsetof(AdventureStage, gameKind) == StoryStageLayout::kGameKind);
static_assert(offsetof(AdventureStage, ingameBg) == StoryStageLayout::kMatchBackground);
static_assert(offsetof(AdventureStage, playerGumoSpeed) == StoryStageLayout::kPlayerFallLevel);
static_assert(offsetof(AdventureStage, playerKlotSpeed) == StoryStageLayout::kPlayerFallLevel + 1);
static_assert(offsetof(AdventureStage, comGumoSpeed) == StoryStageLayout::kComputerFallLevel);
static_assert(offsetof(AdventureStage, comKlotSpeed) == StoryStageLayout::kComputerFallLevel + 1);
static_assert(offsetof(AdventureStage, rankType) == StoryStageLayout::kRankType);
static_assert(offsetof(AdventureStage, clearLimitValue) == StoryStageLayout::kClearLimit);
static_assert(offsetof(AdventureStage, clearNorma) == StoryStageLayout::kFirstClearNorma);
static_assert(sizeof(AdventureStage) == StoryStageLayout::kSize);

// The head of the story session: the stage being played, the dialogue to play and the
// converted records of the loaded chapter.
struct AdventureSessionHead {
    uint16_t stageCode;
    uint8_t chapter;
    uint8_t stageNo;
    int32_t stageType;
    uint8_t demoKind;
    uint8_t demoPart;
    uint8_t areaId;
    uint8_t loadedChapter;
    AdventureStage stages[kSlotsPerChapter];
    // 1 while a story scene plays from the gallery, 0 otherwise.
    uint8_t galleryPlayback;
    // The last result of the stage as its result dialogue rated it: its rank (0 to 3, 4 with
    // the fourth star earned) and its outcome (1 won, 2 lost).
    uint8_t lastRank;
    uint8_t lastOutcome;
};
static_assert(offsetof(AdventureSessionHead, stageType) == 4);
static_assert(offsetof(AdventureSessionHead, demoKind) == 8);
static_assert(offsetof(AdventureSessionHead, loadedChapter) == 11);
static_assert(offsetof(AdventureSessionHead, stages) == 12);
// The gallery plays a story scene by writing these fields.
static_assert(offsetof(AdventureSessionHead, stageCode) == StorySessionLayout::kStageCode);
static_assert(offsetof(AdventureSessionHead, stageType) == StorySessionLayout::kStageType);
static_assert(offsetof(AdventureSessionHead, demoKind) == StorySessionLayout::kDemoKind);
static_assert(offsetof(AdventureSessionHead, demoPart) == StorySessionLayout::kDemoPart);
static_assert(offsetof(AdventureSessionHead, galleryPlayback) == StorySessionLayout::kGalleryPlayback);
static_assert(sizeof(AdventureSessionHead) == 1096);

[[nodiscard]] uint8_t GetAdventureGameKind(int32_t ruleType);
[[nodiscard]] int32_t GetRuleIconKind(int32_t gameKind);
[[nodiscard]] const char* GetModeNameKey(int32_t gameKind);
[[nodiscard]] const char* GetBestRecordLabelKey(int32_t rankType);
[[nodiscard]] const char* GetAreaNameKey(int32_t areaType);

// Converts the chapter's stage parameters into the session's records; false, and nothing
// changed, for a chapter outside 1 to 10. Without stage parameters the records stay as they are.
bool LoadChapter(AdventureBook& book, int32_t chapter);
bool LoadChapterData(AdventureBook& book, int32_t chapter);
void LoadCurrentChapter(AdventureBook& book);
// The session with that chapter's records in it (loaded first when another one is); null
// without a session.
[[nodiscard]] AdventureSessionHead* GetChapterData(AdventureBook& book, int32_t chapter);
[[nodiscard]] int32_t FindStageIndex(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
[[nodiscard]] int32_t GetProgressIndexOf(int32_t chapter, int32_t slot);
[[nodiscard]] int32_t GetProgressIndexOfStage(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
[[nodiscard]] AdventureStageProgress& GetStageProgress(AdventureBook& book, int32_t chapter, int32_t stageNo,
                                                     int32_t stageType);
[[nodiscard]] bool IsStageCleared(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
[[nodiscard]] bool IsStageOpened(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
[[nodiscard]] bool IsFourthStarAvailable(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
[[nodiscard]] bool IsStageChosenBefore(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
void UpdateChapterFourthStar(AdventureBook& book, int32_t chapter);
// Whether the map's stage-open condition of that row holds: its stage cleared (when it names
// one) and its unlock item unlocked (when it names one). Index -1 is no condition and holds
// without reading the map; an index beyond the rows reads row 0. Without map parameters no
// condition can be read, and none holds.
[[nodiscard]] bool IsStageOpenConditionMet(AdventureBook& book, int32_t index);

struct StageNumbers {
    int32_t chapter = 1;
    int32_t stageNo = 1;
    int32_t stageType = 0;
};
void SetCurrentStage(AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
[[nodiscard]] StageNumbers GetCurrentStageNumbers(const AdventureBook& book);
[[nodiscard]] const AdventureStage& GetCurrentStage(AdventureBook& book);
[[nodiscard]] const AdventureStage& GetCurrentStageRecord(AdventureBook& book);
[[nodiscard]] AdventureStageProgress& GetCurrentStageProgress(AdventureBook& book);
// The current stage is ranked by the time its match takes: its match counts the time it runs.
[[nodiscard]] bool IsCurrentStageTimed(AdventureBook& book);
[[nodiscard]] int32_t GetStageRewardPoints(const AdventureBook& book, uint8_t lastRank);
// The same for the rank of the session's last result.
[[nodiscard]] int32_t GetStageRewardPoints(const AdventureBook& book);
// The skill-battle set-up of the current stage, and its experience and drops: the first of the
// rows with the current stage's chapter, number and type; null without such a row or without
// stage parameters.
[[nodiscard]] const app::rfl::AdventureAbilityBattleParam* FindCurrentSkillBattleParam(const AdventureBook& book);
[[nodiscard]] const app::rfl::AdventureAbilityBattleDropItem* FindCurrentSkillBattleDrops(const AdventureBook& book);

// Dialogue rows: the first with that chapter, stage number and type (or display index); null
// without dialogue parameters or such a row.
[[nodiscard]] const app::rfl::AdventureManzaiDemoData* FindManzaiDemo(const AdventureBook& book, int32_t chapter,
                                                                     int32_t stageNo, int32_t stageType);
[[nodiscard]] const app::rfl::AdventureManzaiDemoData* FindManzaiDemoByDisplayIndex(const AdventureBook& book,
                                                                                   int32_t chapter, int32_t displayIndex);
[[nodiscard]] int32_t CountChapterManzaiDemos(const AdventureBook& book, int32_t chapter);
[[nodiscard]] bool IsManzaiDemoUnlocked(AdventureBook& book, int32_t chapter, int32_t displayIndex);
// A dialogue row holds the part (0 before the match, 1 after it).
[[nodiscard]] bool ManzaiDemoHasPart(const app::rfl::AdventureManzaiDemoData& row, int32_t part);
// The dialogue group of a character id: its colour group for the cast's own characters (below
// 40), blue for the figureless speaker (44), red otherwise.
[[nodiscard]] int32_t GetManzaiCharacterGroup(int32_t characterId);
// The best record of the stage in the words of its rank type: time as minutes, seconds and
// hundredths, level as a number, score and lines in eight digits; nothing for another type.
void FormatStageBestRecord(std::string* out, AdventureBook& book, int32_t chapter, int32_t stageNo, int32_t stageType);
// The area states of an area type (null and a count of 0 for types above 5).
struct AdventureAreaState {
    const char* state;
    int32_t chapter;
    int32_t stageNo;
    uint8_t mark;
    uint8_t joint;
    int32_t value;
};
[[nodiscard]] const AdventureAreaState* GetAreaTableEntry(int32_t areaType, int32_t* count);

// The stage's name in a text: its prefix, number and route suffix as the text's variables
// ("ADV_Stage_PREFIX", "ADV_Stage_NUM", "ADV_Stage_SUFFIX"), then the text key. Nothing for a
// null text.
void FormatStageName(rk::ui::UITextTarget* text, int32_t stageNo, int32_t stageType, const char* key);
// The current stage's player character, and its look: 1 for the dark form, else 6.
[[nodiscard]] uint8_t GetCurrentStagePlayerCharacter(AdventureBook& book);
[[nodiscard]] int32_t GetCurrentStagePlayerVariant(AdventureBook& book);

bool FormatStageLabel(std::string* out, int32_t stageNo, int32_t stageType, bool twoDigits, bool omitExtraPrefix);
bool FormatClearCondition(std::string* out, int32_t chapter, int32_t stageNo, int32_t stageType);
bool FormatScenarioTitleKey(std::string* out, int32_t chapter, int32_t ignored, int32_t stageType);
bool FormatManzaiCharacterNameKey(std::string* out, int32_t n);
// The result text key of the current stage, for the player's side or the computer's.
void SetupStageResultPanel(std::string* out, const AdventureBook& book, bool forPlayer);

}  // namespace app::adventure
