#pragma once

struct AdventureStageProgress;

namespace app::game {
class UnlockDataManager;
}
namespace app::rfl {
struct AdventureCommonParam;
struct AdventureManzaiParam;
struct AdventureMapParam;
}  // namespace app::rfl

namespace app::adventure {

struct AdventureSessionHead;

// What the story's look-ups read and write: the stage parameters (null when not loaded), the
// session and the 150 progress entries of the save. Nothing here is process-wide.
struct AdventureBook {
    const app::rfl::AdventureCommonParam* common = nullptr;
    AdventureSessionHead* session = nullptr;
    AdventureStageProgress* progress = nullptr;
    // The dialogue rows; null when not loaded.
    const app::rfl::AdventureManzaiParam* manzai = nullptr;
    // The map's layout and the conditions that open its stages; null when not loaded.
    const app::rfl::AdventureMapParam* map = nullptr;
    // The keeper of the unlockables a stage may wait for; null without save data.
    app::game::UnlockDataManager* unlocks = nullptr;
};

}  // namespace app::adventure
