#pragma once
#include <cstdint>
#include <vector>

#include "src/overlay/adventure/adventure_stage.h"

namespace app::adventure {

// A stage of the story as the map walks it: its chapter, stage number, type and slot.
struct MapStage {
    int32_t chapter = 0;
    int32_t stageNo = 0;
    int32_t stageType = 0;
    int32_t slot = 0;
    bool operator==(const MapStage&) const = default;
};

// The last place on the map, kept in the story's progress block of the save.
struct MapPosition {
    int32_t chapter = 0;  // 0: never on the map
    int32_t stageNo = 0;
    int32_t stageType = 0;
};

// Every stage of the parameters in chapter order and slot order.
[[nodiscard]] std::vector<MapStage> ListMapStages(const AdventureBook& book);
// Opens the stages a player may choose, by the map's stage points: the story's first stage
// (1-1, normal) always, and every point whose open conditions all hold, also when it is
// reached from a joint. A point naming no stage of the data opens nothing; without the map
// only the first stage opens. Opened stages stay open. Marks every stage of the data as there;
// the session (the stage being played, the loaded chapter's records) is left as it was.
void OpenReachedStages(AdventureBook& book);
// The newest stage to jump to: the first normal stage that is opened and not cleared; with
// every normal stage cleared, the first normal stage after the last map position (none after
// the story's last stage). False without a target.
bool FindLatestStage(AdventureBook& book, const MapPosition& last, MapStage* target);

[[nodiscard]] MapPosition ReadMapPosition();
void WriteMapPosition(const MapPosition& position);

}  // namespace app::adventure
