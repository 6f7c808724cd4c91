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
// Opens the stages a player may choose: the first normal stage of the story, and each normal
// stage whose previous normal stage (in chapter and slot order) is cleared; a stage of another
// type opens with the normal stage before it. Marks every stage of the data as there.
void OpenReachedStages(AdventureBook& book);
// The newest stage to jump to: the first normal stage that is opened and not cleared; with
// every normal stage cleared, the first normal stage after the last map position (none after
// the story's last stage). False without a target.
bool FindLatestStage(AdventureBook& book, const MapPosition& last, MapStage* target);

[[nodiscard]] MapPosition ReadMapPosition();
void WriteMapPosition(const MapPosition& position);

}  // namespace app::adventure
