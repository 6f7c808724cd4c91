#include "src/overlay/adventure/adventure_map_route.h"

#include <iterator>
#include <optional>

#include "src/game/param/adventure_map_param.h"
#include "src/game/state/game_state.h"

namespace app::adventure {
namespace {

constexpr int32_t kNormalStage = 0;
// The story's first stage, open from the start.
constexpr uint32_t kFirstStageChapter = 1;
constexpr uint32_t kFirstStageNo = 1;
// The last map position in the story's progress block (at 424 of the main record).
constexpr size_t kLastChapterOffset = 424 + 2596;

// Null without save data.
AdventureStageProgress* RouteEntry(AdventureBook& book, const MapStage& stage) {
    const int32_t index = GetProgressIndexOf(stage.chapter, stage.slot);
    if (book.progress == nullptr || index < 0 || index >= kProgressEntryCount) return nullptr;
    return &book.progress[index];
}

bool RouteFlag(AdventureBook& book, const MapStage& stage, uint16_t bit) {
    const AdventureStageProgress* entry = RouteEntry(book, stage);
    return entry != nullptr && (entry->flags & bit) != 0;
}
bool RouteCleared(AdventureBook& book, const MapStage& stage) { return RouteFlag(book, stage, kProgressCleared); }
bool RouteOpened(AdventureBook& book, const MapStage& stage) { return RouteFlag(book, stage, kProgressOpened); }

bool IsFirstStage(const app::rfl::StageLinkParam& link) {
    return link.chapterNo == kFirstStageChapter && link.stageNo == kFirstStageNo && link.stageType == kNormalStage;
}

bool AreLinkConditionsMet(AdventureBook& book, const app::rfl::StageLinkParam& link) {
    for (const int32_t index : link.openParamIndex) {
        if (!IsStageOpenConditionMet(book, index)) return false;
    }
    return true;
}

// A link that names no stage of the stage data opens nothing: it must not fall back on
// another stage's entry.
void OpenLinkedStage(AdventureBook& book, const std::vector<MapStage>& stages, uint32_t chapter, uint32_t stageNo,
                     int32_t stageType) {
    for (const MapStage& stage : stages) {
        if (static_cast<uint32_t>(stage.chapter) != chapter || static_cast<uint32_t>(stage.stageNo) != stageNo ||
            stage.stageType != stageType) {
            continue;
        }
        if (AdventureStageProgress* entry = RouteEntry(book, stage)) entry->flags |= kProgressOpened;
        return;
    }
}

}  // namespace

std::vector<MapStage> ListMapStages(const AdventureBook& book) {
    std::vector<MapStage> stages;
    if (book.common == nullptr) return stages;
    for (int32_t chapter = 1; chapter <= kChapterCount; ++chapter) {
        const app::rfl::AdventureChapterParam& param = book.common->chapterParam[chapter - 1];
        for (int32_t slot = 0; slot < kSlotsPerChapter; ++slot) {
            const app::rfl::AdventureStageParam& stage = param.stageParam[slot];
            if (stage.stageNo == 0) continue;
            stages.push_back({chapter, stage.stageNo, stage.stageType, slot});
        }
    }
    return stages;
}

void OpenReachedStages(AdventureBook& book) {
    const std::vector<MapStage> stages = ListMapStages(book);
    for (const MapStage& stage : stages) {
        AdventureStageProgress* entry = RouteEntry(book, stage);
        if (entry == nullptr) return;
        entry->flags |= kProgressInData;
    }
    if (book.map == nullptr) {
        // Without the map no condition can be read; the story can still be started.
        OpenLinkedStage(book, stages, kFirstStageChapter, kFirstStageNo, kNormalStage);
        return;
    }
    // Reading a condition's stage loads that stage's chapter into the session; the stage being
    // played and its records (with their adjusted computer levels) must stay as they were.
    const std::optional<AdventureSessionHead> session =
        book.session != nullptr ? std::optional<AdventureSessionHead>(*book.session) : std::nullopt;
    const app::rfl::AllStageDataParam& data = book.map->allStageData;
    for (const app::rfl::StageLinkParam& link : data.linkParam) {
        if (link.chapterNo == 0) continue;
        if (IsFirstStage(link) || AreLinkConditionsMet(book, link)) {
            OpenLinkedStage(book, stages, link.chapterNo, link.stageNo, link.stageType);
        }
    }
    // A stage next to a joint opens by its own conditions too.
    for (const app::rfl::StageJointParam& joint : data.jointParam) {
        for (const int32_t index : joint.linkStageIndex) {
            if (index < 0 || index >= static_cast<int32_t>(std::size(data.linkParam))) continue;
            const app::rfl::StageLinkParam& link = data.linkParam[index];
            if (AreLinkConditionsMet(book, link)) OpenLinkedStage(book, stages, link.chapterNo, link.stageNo, link.stageType);
        }
    }
    if (session.has_value()) *book.session = *session;
}

bool FindLatestStage(AdventureBook& book, const MapPosition& last, MapStage* target) {
    const std::vector<MapStage> stages = ListMapStages(book);
    for (const MapStage& stage : stages) {
        if (stage.stageType == kNormalStage && RouteOpened(book, stage) && !RouteCleared(book, stage)) {
            *target = stage;
            return true;
        }
    }
    for (const MapStage& stage : stages) {
        if (stage.stageType == kNormalStage && !RouteCleared(book, stage)) return false;
    }
    // Everything is cleared: the walk goes on from the last position to the next normal stage.
    bool passed = last.chapter == 0;
    for (const MapStage& stage : stages) {
        if (passed && stage.stageType == kNormalStage) {
            *target = stage;
            return true;
        }
        if (stage.chapter == last.chapter && stage.stageNo == last.stageNo && stage.stageType == last.stageType) passed = true;
    }
    return false;
}

MapPosition ReadMapPosition() {
    MapPosition position;
    const SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return position;
    const uint8_t* at = reinterpret_cast<const uint8_t*>(save) + kLastChapterOffset;
    position.chapter = at[0];
    position.stageNo = at[1];
    position.stageType = at[2];
    return position;
}

void WriteMapPosition(const MapPosition& position) {
    SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return;
    uint8_t* at = reinterpret_cast<uint8_t*>(save) + kLastChapterOffset;
    at[0] = static_cast<uint8_t>(position.chapter);
    at[1] = static_cast<uint8_t>(position.stageNo);
    at[2] = static_cast<uint8_t>(position.stageType);
    at[3] = 0xFF;  // not on a joint
}

}  // namespace app::adventure
