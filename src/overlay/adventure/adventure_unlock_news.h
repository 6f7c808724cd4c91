#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/adventure/adventure_stage.h"

class TrophySystem;

namespace app::game {
class UnlockDataManager;
}
namespace app::rfl {
struct AreaOpenParam;
}

namespace app::adventure {

// The kinds of news the story map announces, bit k of a mask for kind k: the pop-up's kinds
// 1 to 41, the character cards' 42 to 47 and the completion card's 48 and 49.
inline constexpr int32_t kNewsBackground = 1;
inline constexpr int32_t kNewsMusic = 2;
inline constexpr int32_t kNewsGreeting = 3;
inline constexpr int32_t kNewsIcon = 4;
inline constexpr int32_t kNewsFirstSkillCharacter = 5;
inline constexpr int32_t kNewsFirstChapter = 24;
inline constexpr int32_t kNewsFirstArea = 30;
inline constexpr int32_t kNewsFourthStar = 35;
inline constexpr int32_t kNewsFirstSecretStages = 36;
inline constexpr int32_t kNewsLastPopup = 41;
inline constexpr int32_t kNewsFirstCharacter = 42;
inline constexpr int32_t kNewsLastCharacter = 47;
inline constexpr int32_t kNewsCompletion = 49;
inline constexpr int32_t kAreaOpenRows = 6;

// The kind an unlock item announces; 0 for an item without one (71 and anything outside 1 to
// 70).
[[nodiscard]] int32_t GetUnlockNewsKind(int32_t item);
// The part of the story's stars earned, in percent (0 to 100): the best ranks and the fourth
// stars earned over the stages of the data and the fourth stars available.
[[nodiscard]] int32_t GetStoryStarPercentage(AdventureBook& book);

// Where the news are read from and marked announced. The profile holds the announcement flags
// (flag n is bit n mod 8 of byte n / 8: 112 to 119 the fourth star of chapters 1 to 7 and 9,
// 120 to 125 chapters 1 to 6 completed, 126 to 130 areas 1 to 5 opened, flag 5 the
// completion); null skips those news. The unlock keeper is null without save data.
struct UnlockNewsSources {
    app::game::UnlockDataManager* unlocks = nullptr;
    uint8_t* profile = nullptr;
    AdventureBook* book = nullptr;
    // The rows of the areas' opening stages (area 0 first); null without map parameters.
    const app::rfl::AreaOpenParam* areaOpen = nullptr;
    // The achievements the story's completion raises; null skips them.
    TrophySystem* trophies = nullptr;
};

struct UnlockNews {
    uint64_t mask = 0;
    // A flag or an announcement changed: the save is to be written.
    bool changed = false;
};

// Re-evaluates the story's unlock milestones (the common parameters' unlock rows): an item
// whose row's timing is met unlocks: the opening seen (bit 0 of the profile's first byte), a
// named stage cleared, or the ending (the highest normal stage of chapter 7 cleared). Nothing
// without parameters or an unlock keeper; a null profile meets no opening.
void RefreshStoryUnlocks(AdventureBook& book, app::game::UnlockDataManager* unlocks, const uint8_t* profile);

// Collects the news not announced yet and marks them announced, so that each is found once;
// then raises the story's completion into the achievements' play statistics and unlocks the
// story's achievements it reaches (a new one is to be saved too).
[[nodiscard]] UnlockNews CollectUnlockNews(const UnlockNewsSources& sources);

// The news as the map's notices ask for them: with force the story's unlock milestones are
// evaluated first; the collected news are marked for saving when anything changed.
[[nodiscard]] uint64_t FindUnlockNews(const UnlockNewsSources& sources, bool force);
// The program's sources for the book: the unlock keeper, the primary user's profile, the book's
// area rows and the achievements.
[[nodiscard]] UnlockNewsSources PrimaryUnlockNewsSources(AdventureBook& book);

}  // namespace app::adventure
