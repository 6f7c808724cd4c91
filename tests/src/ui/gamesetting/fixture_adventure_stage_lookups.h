#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/state/game_state.h"
#include "src/ui/gamesetting/adventure_stage_lookups.h"

// A small story registration for the settings screen's tests, which do not link the story
// layer: the stage's numbers from the game state's story bytes (the stage code at byte 0,
// clamped at 149, the stage type at byte 4), its record found by number and type in the
// loaded story parameters, the story's condition keys and mode names. The program's own
// registration is tested with the story layer.
namespace app::ui::test {

inline constexpr uint32_t kFixtureLastStageCode = 149;
inline constexpr int32_t kFixtureStagesPerChapter = 10;

inline AdventureStageView FixtureCurrentStage() {
    AdventureStageView view;
    const GameState::AdventureSession* session = GetAdventureSession();
    if (session == nullptr) return view;
    const uint8_t* bytes = session->bytes;
    uint32_t code = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8);
    if (code > kFixtureLastStageCode) code = kFixtureLastStageCode;
    view.chapter = static_cast<int32_t>(code) / kFixtureStagesPerChapter + 1;
    view.stageNo = static_cast<int32_t>(code) % kFixtureStagesPerChapter + 1;
    view.stageType = static_cast<int32_t>(static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                                          (static_cast<uint32_t>(bytes[6]) << 16) | (static_cast<uint32_t>(bytes[7]) << 24));
    const app::rfl::AdventureCommonParam* params = app::ability::CurrentAdventureParams();
    if (params == nullptr || view.chapter > static_cast<int32_t>(std::size(params->chapterParam))) return view;
    for (const app::rfl::AdventureStageParam& record : params->chapterParam[view.chapter - 1].stageParam) {
        if (record.stageNo != view.stageNo || record.stageType != view.stageType) continue;
        view.hasRecord = true;
        view.rankType = static_cast<uint8_t>(record.rankType);
        for (size_t row = 0; row < std::size(view.clearNorma); ++row) view.clearNorma[row] = record.clearNorma[row];
        break;
    }
    return view;
}

inline bool FixtureFormatClearCondition(std::string* out, int32_t chapter, int32_t stageNo, int32_t stageType) {
    if (out == nullptr) return false;
    const char* prefix = stageType == 1 ? "P" : stageType == 2 ? "S" : "";
    static constexpr const char* kRoutes[] = {"A", "B", "C"};
    const char* suffix = stageType >= 4 && stageType <= 6 ? kRoutes[stageType - 4] : "";
    char label[32];
    std::snprintf(label, sizeof(label), "%s%d%s", prefix, stageNo, suffix);
    const bool dashed = stageType == 1 || stageType == 2;
    char key[64];
    std::snprintf(key, sizeof(key), dashed ? "ADV_CLEAR_CONDITON_%d-%s" : "ADV_CLEAR_CONDITON_%d_%s", chapter, label);
    *out = key;
    return true;
}

inline const char* FixtureModeNameKey(int32_t gameKind) {
    static constexpr std::array<const char*, 15> kKeys = {"adv_mode08", "adv_mode03", "adv_mode04", "adv_mode02", "adv_mode05",
                                                          "adv_mode00", "",           "adv_mode01", "adv_mode01", "adv_mode01",
                                                          "adv_mode07", "adv_mode06", "adv_mode09", "adv_mode10", "adv_mode11"};
    return gameKind >= 0 && gameKind < static_cast<int32_t>(kKeys.size()) ? kKeys[static_cast<size_t>(gameKind)] : "";
}

inline constexpr AdventureStageLookups kFixtureAdventureStageLookups{&FixtureCurrentStage, &FixtureFormatClearCondition,
                                                                     &FixtureModeNameKey};

}  // namespace app::ui::test
