#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/system/random.h"

namespace {

// Character ids by character index. The ids 5, 21, 22, 23, 36 and 49 belong to no index.
constexpr int32_t kCharacterIds[kCharacterIndexCount] = {
    -1, 1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50};

// Only the last five entries of a value list are kept out of the random choice.
constexpr uint32_t kReservedListEntries = 5;
constexpr uint32_t kNoListChoice = 4;

// Unlock bits of the content ids 21 to 31.
constexpr uint32_t kFirstLockedContent = 21;
constexpr uint32_t kLastLockedContent = 31;
constexpr uint32_t kContentUnlockBits[] = {12, 13, 14, 15, 17, 18, 19, 16, 20, 21, 22};

}  // namespace

int32_t GetCharacterIdAt(uint32_t index) {
    return index < kCharacterIndexCount ? kCharacterIds[index] : -1;
}

uint32_t FindCharacterIndex(int32_t id) {
    for (uint32_t i = 0; i < kCharacterIndexCount; ++i) {
        if (kCharacterIds[i] == id) return i;
    }
    return 0;
}

uint32_t PickRandomListValue(const RandomValueList* list) {
    // A list of five entries or fewer leaves nothing to choose from.
    if (list == nullptr || list->entries == nullptr || list->count <= kReservedListEntries) {
        return kNoListChoice;
    }
    const auto choices = static_cast<uint16_t>(list->count - kReservedListEntries);
    return list->entries[GlobalQuickRandom(choices)];
}

int32_t PickRandomCharacterId(const RandomCharacterList* list) {
    if (list == nullptr || list->count == 0 || list->indexes == nullptr) return GetCharacterIdAt(1);
    const uint32_t index = list->indexes[GlobalQuickRandom(list->count)];
    // Index 0 (none) and the last index stand for the first character.
    if (index == 0 || index == kCharacterIndexCount - 1) return GetCharacterIdAt(1);
    return GetCharacterIdAt(index);
}

float GetAdventureDifficultyRatio() {
    uint32_t gained = 0;
    uint32_t unbonused = 0;
    uint32_t possible = 0;
    const AdventureStageProgress* stages = GetAdventureProgress();
    for (uint32_t i = 0; i < SaveMainBlock::kStageCount; ++i) {
        const AdventureStageProgress& stage = stages[i];
        if ((stage.flags & AdventureStageProgress::kPlayed) == 0) continue;
        const uint32_t stars = (stage.flags >> 1) & 3;
        const uint32_t bonus = (stage.flags & AdventureStageProgress::kBonus) != 0 ? 1 : 0;
        if ((stage.flags2 & 1) != 0) {
            gained += stars + bonus;
        } else {
            unbonused += stars;
            gained += bonus;
            possible += 3;
        }
    }
    if (possible == 0) return 0.0f;
    return static_cast<float>(gained + unbonused) / static_cast<float>(possible) * 100.0f;
}

float GetAdventureStarPercentage() { return GetAdventureDifficultyRatio(); }

const uint8_t* GetCurrentAdventureStage() {
    const GameStateLinks& links = GetGameStateLinks();
    return links.currentAdventureStage != nullptr ? links.currentAdventureStage() : nullptr;
}

bool IsContentUnlocked(uint32_t contentId) {
    if (contentId < kFirstLockedContent || contentId > kLastLockedContent) return true;
    const GameStateLinks& links = GetGameStateLinks();
    return links.isUnlocked != nullptr &&
           links.isUnlocked(kContentUnlockBits[contentId - kFirstLockedContent]);
}

bool IsCharacterUnlockedGlobal(int32_t character) {
    const GameStateLinks& links = GetGameStateLinks();
    return links.isCharacterUnlocked != nullptr && links.isCharacterUnlocked(character);
}

bool IsCharacterAvailableGlobal(int32_t character) {
    const GameStateLinks& links = GetGameStateLinks();
    return links.isCharacterAvailable != nullptr && links.isCharacterAvailable(character);
}
