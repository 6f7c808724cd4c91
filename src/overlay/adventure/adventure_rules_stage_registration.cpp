#include "src/overlay/adventure/adventure_rules_stage_registration.h"

#include <cstddef>
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/overlay/adventure/adventure_stage.h"

namespace app::adventure {

// Read in place, without loading a chapter: the rules ask while the match plays (on the
// match's own copy of the game state), where nothing of the story may change.
const uint8_t* FindRulesStageRecord() {
    GameState::AdventureSession* block = GetAdventureSession();
    if (block == nullptr) return nullptr;
    AdventureSessionHead head;
    std::memcpy(&head, block->bytes, sizeof(head));
    const AdventureBook book{nullptr, &head, nullptr, nullptr};
    const StageNumbers numbers = GetCurrentStageNumbers(book);
    if (numbers.chapter < 1 || numbers.chapter > kChapterCount || head.loadedChapter != numbers.chapter) return nullptr;
    for (int32_t slot = 0; slot < kSlotsPerChapter; ++slot) {
        const AdventureStage& stage = head.stages[slot];
        if (stage.stageNo == 0 || stage.stageNo != static_cast<uint8_t>(numbers.stageNo) ||
            stage.stageType != static_cast<uint8_t>(numbers.stageType)) {
            continue;
        }
        return block->bytes + offsetof(AdventureSessionHead, stages) + static_cast<size_t>(slot) * sizeof(AdventureStage);
    }
    return nullptr;
}

void RegisterAdventureRulesStage() {
    GameStateLinks links = GetGameStateLinks();
    links.currentAdventureStage = &FindRulesStageRecord;
    SetGameStateLinks(links);
}

}  // namespace app::adventure
