#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/state/game_state.h"

// The story layer's look-ups as the settings screen's story page asks for them: the current
// stage's numbers from the story session, its record in the story parameters, its
// clear-condition text key and the story's name of a game kind. The progress entries need the
// story's own data, which is not loaded yet.
namespace app::adventure {

inline constexpr uint32_t kLastStageCode = 149;
inline constexpr int32_t kStagesPerChapter = 10;
// Stage types: 1 practice, 2 secret, 3 extra, 4 to 6 the routes A to C.
inline constexpr int32_t kStageTypePractice = 1;
inline constexpr int32_t kStageTypeSecret = 2;
inline constexpr int32_t kStageTypeRouteA = 4;
inline constexpr int32_t kStageTypeRouteC = 6;

struct StageNumbers {
    int32_t chapter = 1;
    int32_t stageNo = 1;
    int32_t stageType = 0;
};

// The session's current stage: the 16-bit stage code at byte 0 (clamped at 149) and the
// stage type at byte 4, little-endian.
[[nodiscard]] inline StageNumbers GetCurrentStageNumbers() {
    StageNumbers numbers;
    const GameState::AdventureSession* session = GetAdventureSession();
    if (session == nullptr) return numbers;
    const uint8_t* bytes = session->bytes;
    uint32_t code = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8);
    if (code > kLastStageCode) code = kLastStageCode;
    numbers.chapter = static_cast<int32_t>(code) / kStagesPerChapter + 1;
    numbers.stageNo = static_cast<int32_t>(code) % kStagesPerChapter + 1;
    numbers.stageType = static_cast<int32_t>(static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                                             (static_cast<uint32_t>(bytes[6]) << 16) | (static_cast<uint32_t>(bytes[7]) << 24));
    return numbers;
}

// The record of the session's current stage in its chapter of the story parameters: the one
// with the stage's number and type; null without parameters or such a record.
[[nodiscard]] inline const app::rfl::AdventureStageParam* GetCurrentStage() {
    const app::rfl::AdventureCommonParam* params = app::ability::CurrentAdventureParams();
    const StageNumbers stage = GetCurrentStageNumbers();
    if (params == nullptr || stage.chapter < 1 || stage.chapter > static_cast<int32_t>(std::size(params->chapterParam))) {
        return nullptr;
    }
    for (const app::rfl::AdventureStageParam& record : params->chapterParam[stage.chapter - 1].stageParam) {
        if (record.stageNo == stage.stageNo && record.stageType == stage.stageType) return &record;
    }
    return nullptr;
}

// The text key of a stage's clear condition; false without a place to write it.
inline bool FormatClearCondition(std::string* out, int32_t chapter, int32_t stageNo, int32_t stageType) {
    if (out == nullptr) return false;
    const char* prefix = stageType == kStageTypePractice ? "P" : stageType == kStageTypeSecret ? "S" : "";
    static constexpr const char* kRoutes[] = {"A", "B", "C"};
    const char* suffix = stageType >= kStageTypeRouteA && stageType <= kStageTypeRouteC ? kRoutes[stageType - kStageTypeRouteA] : "";
    char label[32];
    std::snprintf(label, sizeof(label), "%s%d%s", prefix, stageNo, suffix);
    const bool dashed = stageType == kStageTypePractice || stageType == kStageTypeSecret;
    char key[64];
    std::snprintf(key, sizeof(key), dashed ? "ADV_CLEAR_CONDITON_%d-%s" : "ADV_CLEAR_CONDITON_%d_%s", chapter, label);
    *out = key;
    return true;
}

// The story's name of a game kind (0 to 14); empty for any other kind.
[[nodiscard]] inline const char* GetModeNameKey(int32_t gameKind) {
    static constexpr std::array<const char*, 15> kKeys = {"adv_mode08", "adv_mode03", "adv_mode04", "adv_mode02", "adv_mode05",
                                                          "adv_mode00", "",           "adv_mode01", "adv_mode01", "adv_mode01",
                                                          "adv_mode07", "adv_mode06", "adv_mode09", "adv_mode10", "adv_mode11"};
    return gameKind >= 0 && gameKind < static_cast<int32_t>(kKeys.size()) ? kKeys[static_cast<size_t>(gameKind)] : "";
}

}  // namespace app::adventure
