#include "src/overlay/adventure/adventure_unlock_news.h"

#include <algorithm>
#include <iterator>

#include "src/game/param/adventure_map_param.h"
#include "src/game/state/game_state.h"
#include "src/game/unlock_data_manager.h"
#include "src/system/trophy_system.h"

namespace app::adventure {
namespace {

constexpr int32_t kNewsLastItem = 71;
constexpr int32_t kNewsFirstMapItem = 1;
constexpr int32_t kNewsLastMapItem = 5;
// Items 6 to 11 are the playable characters; 10 and 11 announce in swapped order.
constexpr int32_t kNewsCharacterKinds[] = {42, 43, 44, 45, 47, 46};
constexpr int32_t kNewsFourthStarFlag = 112;
constexpr int32_t kNewsChapterFlag = 120;
constexpr int32_t kNewsAreaFlag = 125;
constexpr int32_t kNewsCompletionFlag = 5;
constexpr int32_t kNewsCompletedChapters = 6;
constexpr int32_t kNewsFullPercent = 100;
constexpr int32_t kNewsStarsPerStage = 3;
// The achievements' category of the story's completion percentage.
constexpr uint32_t kNewsCompletionAchievements = 6;

bool NewsFlag(const uint8_t* profile, int32_t flag) { return (profile[flag / 8] & (1u << (flag % 8))) != 0; }

// Sets the flag; false when it was set already.
bool RaiseNewsFlag(uint8_t* profile, int32_t flag) {
    if (NewsFlag(profile, flag)) return false;
    profile[flag / 8] = static_cast<uint8_t>(profile[flag / 8] | (1u << (flag % 8)));
    return true;
}

// The flag of a chapter's fourth star: chapters 1 to 7 and 9; -1 for 8 and 10.
int32_t FourthStarFlagOf(int32_t chapter) {
    if (chapter >= 1 && chapter <= 7) return kNewsFourthStarFlag + chapter - 1;
    if (chapter == 9) return kNewsFourthStarFlag + 7;
    return -1;
}

// The largest stage number among the chapter's normal stages; 0 without one.
int32_t NewsLastNormalStage(const AdventureBook& book, int32_t chapter) {
    if (book.common == nullptr) return 0;
    int32_t last = 0;
    for (const auto& stage : book.common->chapterParam[chapter - 1].stageParam) {
        if (stage.stageNo != 0 && stage.stageType == 0) last = std::max<int32_t>(last, stage.stageNo);
    }
    return last;
}

void CollectItemNews(app::game::UnlockDataManager& unlocks, UnlockNews* news) {
    unlocks.Load(false);
    if (!unlocks.HasUnseenUnlocks()) return;
    for (int32_t item = 1; item <= kNewsLastItem; ++item) {
        const int32_t kind = GetUnlockNewsKind(item);
        if (kind == 0) continue;
        const auto bit = static_cast<uint32_t>(item);
        if (!unlocks.IsUnlocked(bit) || unlocks.IsSeen(bit)) continue;
        news->mask |= uint64_t{1} << kind;
        unlocks.MarkSeen(bit);
        news->changed = true;
    }
}

void CollectFourthStarNews(AdventureBook& book, uint8_t* profile, UnlockNews* news) {
    if (book.session == nullptr) return;
    const int32_t code = std::min<int32_t>(book.session->stageCode, kLastStageCode);
    const int32_t chapter = code / 10 + 1;
    const int32_t stageNo = code % 10 + 1;
    const int32_t flag = FourthStarFlagOf(chapter);
    if (flag < 0 || !IsFourthStarAvailable(book, chapter, stageNo, book.session->stageType)) return;
    if (!RaiseNewsFlag(profile, flag)) return;
    news->mask |= uint64_t{1} << kNewsFourthStar;
    news->changed = true;
}

void CollectStoryNews(AdventureBook& book, uint8_t* profile, const app::rfl::AreaOpenParam* areaOpen,
                      UnlockNews* news) {
    if (GetStoryStarPercentage(book) == kNewsFullPercent && RaiseNewsFlag(profile, kNewsCompletionFlag)) {
        news->mask |= uint64_t{1} << kNewsCompletion;
        news->changed = true;
    }
    for (int32_t i = 0; i < kNewsCompletedChapters; ++i) {
        const int32_t chapter = i + 1;
        const int32_t last = NewsLastNormalStage(book, chapter);
        if (NewsFlag(profile, kNewsChapterFlag + i) || last == 0 || !IsStageCleared(book, chapter, last, 0)) continue;
        (void)RaiseNewsFlag(profile, kNewsChapterFlag + i);
        news->mask |= uint64_t{1} << (kNewsFirstChapter + i);
        news->changed = true;
    }
    if (areaOpen == nullptr) return;
    for (int32_t area = 1; area < kAreaOpenRows; ++area) {
        const app::rfl::AreaOpenParam& row = areaOpen[area];
        if (row.chapterNo == 0 || !IsStageCleared(book, row.chapterNo, row.stageNo, row.stageType)) continue;
        if (!RaiseNewsFlag(profile, kNewsAreaFlag + area)) continue;
        news->mask |= uint64_t{1} << (kNewsFirstArea + area - 1);
        news->changed = true;
    }
}

// The stages whose clearing is a milestone, in the order of the timing kinds from 2 on:
// chapter, stage number and type (4 to 6 the routes A to C, 2 a secret stage).
struct NewsMilestoneStage {
    int32_t chapter;
    int32_t stageNo;
    int32_t stageType;
};
constexpr NewsMilestoneStage kNewsMilestoneStages[] = {
    {1, 4, 0}, {1, 6, 0}, {1, 8, 0}, {2, 2, 0}, {2, 3, 0}, {2, 5, 0}, {2, 8, 0}, {3, 2, 4}, {3, 2, 5},
    {3, 2, 6}, {3, 3, 4}, {3, 3, 5}, {3, 3, 6}, {3, 4, 4}, {3, 4, 5}, {3, 4, 6}, {3, 5, 0}, {3, 8, 0},
    {4, 1, 0}, {4, 4, 0}, {4, 5, 0}, {5, 2, 0}, {5, 5, 0}, {5, 8, 0}, {6, 1, 0}, {6, 2, 0}, {6, 7, 0},
    {6, 8, 0}, {6, 4, 2}, {7, 1, 0}, {7, 5, 0}, {7, 7, 0}, {7, 8, 0},
};
constexpr int32_t kNewsTimingOpening = 1;
constexpr int32_t kNewsTimingFirstStage = 2;
constexpr int32_t kNewsTimingEnding = 35;
constexpr uint8_t kNewsOpeningSeenBit = 1u << 0;
constexpr int32_t kNewsEndingChapter = 7;
static_assert(kNewsTimingFirstStage + static_cast<int32_t>(std::size(kNewsMilestoneStages)) == kNewsTimingEnding);

bool IsNewsMilestoneMet(AdventureBook& book, const uint8_t* profile, int32_t timing) {
    if (timing == kNewsTimingOpening) return profile != nullptr && (profile[0] & kNewsOpeningSeenBit) != 0;
    if (timing == kNewsTimingEnding) {
        const int32_t last = NewsLastNormalStage(book, kNewsEndingChapter);
        return last != 0 && IsStageCleared(book, kNewsEndingChapter, last, 0);
    }
    if (timing < kNewsTimingFirstStage || timing >= kNewsTimingEnding) return false;
    const NewsMilestoneStage& stage = kNewsMilestoneStages[timing - kNewsTimingFirstStage];
    return IsStageCleared(book, stage.chapter, stage.stageNo, stage.stageType);
}

// The achievements unlocked, by the dates the record keeps (read whether or not the
// achievements' own flags are up to date).
uint32_t CountNewsAchievements(const TrophySystem& trophies) {
    uint32_t count = 0;
    for (uint32_t id = 0; id < TrophySystem::kTrophyCount; ++id) count += trophies.GetUnlockDate(id).year != 0 ? 1 : 0;
    return count;
}

// The achievements of the story's completion go by its percentage, raised only.
void RaiseStoryAchievements(AdventureBook& book, TrophySystem& trophies, UnlockNews* news) {
    const uint32_t before = CountNewsAchievements(trophies);
    TrophySystem::SetAdventurePercent(static_cast<uint32_t>(std::clamp(GetStoryStarPercentage(book), 0, kNewsFullPercent)));
    trophies.CheckTrophies(kNewsCompletionAchievements);
    if (CountNewsAchievements(trophies) > before) news->changed = true;
}

}  // namespace

int32_t GetUnlockNewsKind(int32_t item) {
    if (item >= kNewsFirstMapItem && item <= kNewsLastMapItem) return kNewsFirstSecretStages + item - kNewsFirstMapItem;
    if (item >= 6 && item <= 11) return kNewsCharacterKinds[item - 6];
    if (item >= 12 && item <= 22) return kNewsMusic;
    if (item >= 23 && item <= 44) return kNewsBackground;
    if (item == 45 || item == 46) return kNewsIcon;
    if (item >= 47 && item <= 51) return kNewsGreeting;
    if (item >= 52 && item <= 70) return item - 47;
    return 0;
}

int32_t GetStoryStarPercentage(AdventureBook& book) {
    if (book.progress == nullptr) return 0;
    int32_t earned = 0;
    int32_t possible = 0;
    for (int32_t i = 0; i < kProgressEntryCount; ++i) {
        const uint16_t flags = book.progress[i].flags;
        if ((flags & kProgressInData) == 0) continue;
        possible += kNewsStarsPerStage;
        earned += std::min<int32_t>((flags & kProgressBestRankMask) >> 1, kNewsStarsPerStage);
        if ((flags & kProgressFourthStarAvailable) != 0) {
            ++possible;
            if ((flags & kProgressFourthStarEarned) != 0) ++earned;
        }
    }
    return possible == 0 ? 0 : std::clamp(earned * kNewsFullPercent / possible, 0, kNewsFullPercent);
}

void RefreshStoryUnlocks(AdventureBook& book, app::game::UnlockDataManager* unlocks, const uint8_t* profile) {
    if (unlocks == nullptr || book.common == nullptr || book.progress == nullptr) return;
    for (const app::rfl::AdventureUnlockParam& row : book.common->unlockParam) {
        const int32_t item = row.unlockItemType;
        if (item < 1 || item > kNewsLastItem || unlocks->IsUnlocked(static_cast<uint32_t>(item))) continue;
        if (IsNewsMilestoneMet(book, profile, row.unlockTimingKind)) unlocks->Unlock(static_cast<uint32_t>(item));
    }
}

UnlockNews CollectUnlockNews(const UnlockNewsSources& sources) {
    UnlockNews news;
    if (sources.unlocks != nullptr) CollectItemNews(*sources.unlocks, &news);
    if (sources.profile != nullptr && sources.book != nullptr) {
        CollectFourthStarNews(*sources.book, sources.profile, &news);
        CollectStoryNews(*sources.book, sources.profile, sources.areaOpen, &news);
    }
    if (sources.trophies != nullptr && sources.book != nullptr) RaiseStoryAchievements(*sources.book, *sources.trophies, &news);
    return news;
}

uint64_t FindUnlockNews(const UnlockNewsSources& sources, bool force) {
    if (force && sources.book != nullptr) RefreshStoryUnlocks(*sources.book, sources.unlocks, sources.profile);
    const UnlockNews news = CollectUnlockNews(sources);
    if (news.changed && sources.unlocks != nullptr) sources.unlocks->MarkDirty();
    return news.mask;
}

UnlockNewsSources PrimaryUnlockNewsSources(AdventureBook& book) {
    const app::rfl::AreaOpenParam* areaOpen = book.map != nullptr ? book.map->allStageData.areaOpenParam : nullptr;
    return {app::game::UnlockDataManager::GetInstance(), GetPrimarySaveProfile(), &book, areaOpen,
            TrophySystem::GetInstance()};
}

}  // namespace app::adventure
