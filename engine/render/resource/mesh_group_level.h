#pragma once
#include <cstdint>

#include "engine/render/resource/frustum.h"

namespace rk::vadrel {

class ModelData;

inline constexpr int32_t kNoMeshGroup = -1;

// The highest-numbered mesh group whose mask bit is in `mask`, or kNoMeshGroup.
[[nodiscard]] int32_t FindHighestMeshGroupInMask(const ModelData& model, uint32_t mask);

// Thresholds with a result each: the result of the highest threshold below the distance,
// 0 when none is below it.
[[nodiscard]] uint32_t SelectLevelByThresholds(const float* thresholds, const uint32_t* results, uint32_t count,
                                               float distance);

// Each group's threshold is the level table's entry at its mask bit: the first group whose
// threshold exceeds the distance, else the group whose threshold lies least below it.
// Answers 0 for a model without groups.
[[nodiscard]] uint32_t SelectMeshGroupByDistance(const ModelData& model, const float levelTable[32], float distance);

// How an instance's detail level is chosen from its distance.
struct LevelSelector {
    static constexpr uint8_t kThresholds = 2;
    static constexpr uint8_t kGroupDistances = 4;
    static constexpr uint8_t kStateValue = 5;

    uint8_t kind = 0;  // 0: no selection
    uint32_t count = 0;
    const float* thresholds = nullptr;
    const uint32_t* results = nullptr;
    uint32_t firstValue = 0;
    uint32_t alternativeValue = 0;
};

// The mesh group to draw at `distance`: the list's selector, else the instance's (which is
// also the state a list's value selector reads). Group 0 without a selector; kNoMeshGroup
// when the selected mask names no group of the model.
[[nodiscard]] int32_t SelectMeshGroupLevel(const LevelSelector* listSelector, const LevelSelector* instanceSelector,
                                           const ModelData& model, float distance, const float levelTable[32]);

// The axis-aligned box around a local box carried by `matrix` (rows applied to row vectors).
void TransformBoundsToBox(const Matrix44& matrix, const float boxMin[3], const float boxMax[3], float outMin[3],
                          float outMax[3]);

}  // namespace rk::vadrel
