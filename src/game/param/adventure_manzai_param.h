#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// The story's dialogue scenes.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct AdventureManzaiDemoData {
    uint8_t manzaiId = MANZAI_ID::MANZAI_ID_STAGE;
    int32_t capterNo = 0;
    int32_t stageNo = 0;
    int32_t stageType = STAGE_TYPE::NORMAL;
    uint8_t hasPartType = MANZAI_HAS_PART_TYPE::MANZAI_HAS_PART_TYPE_BOTH;
    int32_t displayIndex = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureManzaiDemoData) == 24);
static_assert(offsetof(AdventureManzaiDemoData, capterNo) == 4);
static_assert(offsetof(AdventureManzaiDemoData, stageNo) == 8);
static_assert(offsetof(AdventureManzaiDemoData, stageType) == 12);
static_assert(offsetof(AdventureManzaiDemoData, hasPartType) == 16);
static_assert(offsetof(AdventureManzaiDemoData, displayIndex) == 20);

struct AdventureManzaiParam {
    float textFeedSpeed = 10.0f;
    AdventureManzaiDemoData manzaiDemoData[94];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AdventureManzaiParam) == 2260);
static_assert(offsetof(AdventureManzaiParam, manzaiDemoData) == 4);

}  // namespace app::rfl
