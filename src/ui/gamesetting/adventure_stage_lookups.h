#pragma once
#include <cstdint>
#include <string>

namespace app::ui {

// The current story stage as the settings screen's story page shows it: its numbers, and its
// record's clear kind and condition values when the story holds a record for it.
struct AdventureStageView {
    int32_t chapter = 1;
    int32_t stageNo = 1;
    int32_t stageType = 0;
    bool hasRecord = false;
    uint8_t rankType = 0;
    int32_t clearNorma[4] = {};
};

// The story layer's look-ups the settings screen asks: the stage being played, the text key of
// a stage's clear condition and the story's name of a game kind. The story layer registers
// them at start-up; without them the story page shows no condition and the plain mode name.
struct AdventureStageLookups {
    AdventureStageView (*currentStage)() = nullptr;
    // False without a place to write the key.
    bool (*formatClearCondition)(std::string* out, int32_t chapter, int32_t stageNo, int32_t stageType) = nullptr;
    const char* (*modeNameKey)(int32_t gameKind) = nullptr;
};

// The registered look-ups (null: none); the record must outlive every settings screen.
void SetAdventureStageLookups(const AdventureStageLookups* lookups);
[[nodiscard]] const AdventureStageLookups* GetAdventureStageLookups();

}  // namespace app::ui
