#pragma once
#include <memory>

#include "src/game/param/adventure_map_param.h"
#include "src/overlay/adventure/adventure_map_route.h"

namespace app::adventure {

// A map whose points open the book's stages one after another, as the story's data does: the
// first stage has no condition, every later one waits for the last normal stage before it.
inline std::unique_ptr<app::rfl::AdventureMapParam> MakeStoryMapChain(const AdventureBook& book) {
    auto map = std::make_unique<app::rfl::AdventureMapParam>();
    app::rfl::AllStageDataParam& data = map->allStageData;
    int32_t rows = 0;
    int32_t lastNormalRow = -1;
    int32_t point = 0;
    for (const MapStage& stage : ListMapStages(book)) {
        app::rfl::StageLinkParam& link = data.linkParam[point++];
        link.areaType = 0;
        link.chapterNo = static_cast<uint32_t>(stage.chapter);
        link.stageNo = static_cast<uint32_t>(stage.stageNo);
        link.stageType = static_cast<int8_t>(stage.stageType);
        link.openParamIndex[0] = lastNormalRow;
        if (stage.stageType != 0) continue;
        data.stageOpenParam[rows] = {link.chapterNo, link.stageNo, 0, 0};
        lastNormalRow = rows++;
    }
    return map;
}

}  // namespace app::adventure
