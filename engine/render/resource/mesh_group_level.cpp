#include "engine/render/resource/mesh_group_level.h"

#include <algorithm>
#include <limits>

#include "engine/render/resource/model_data.h"

namespace rk::vadrel {

namespace {
constexpr uint32_t kGroupBitMask = 31;
}  // namespace

int32_t FindHighestMeshGroupInMask(const ModelData& model, uint32_t mask) {
    for (int32_t g = static_cast<int32_t>(model.GetMeshGroupCount()) - 1; g >= 0; --g) {
        if ((mask >> (model.GetMeshGroupMaskBit(static_cast<uint32_t>(g)) & kGroupBitMask) & 1u) != 0) return g;
    }
    return kNoMeshGroup;
}

uint32_t SelectLevelByThresholds(const float* thresholds, const uint32_t* results, uint32_t count, float distance) {
    uint32_t result = 0;
    float best = -std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < count; ++i) {
        if (thresholds[i] < distance && thresholds[i] >= best) {
            best = thresholds[i];
            result = results[i];
        }
    }
    return result;
}

uint32_t SelectMeshGroupByDistance(const ModelData& model, const float levelTable[32], float distance) {
    uint32_t closest = 0;
    float smallestDifference = std::numeric_limits<float>::infinity();
    for (uint32_t g = 0; g < model.GetMeshGroupCount(); ++g) {
        const float threshold = levelTable[model.GetMeshGroupMaskBit(g) & kGroupBitMask];
        if (threshold > distance) return g;
        const float difference = distance - threshold;
        if (difference < smallestDifference) {
            smallestDifference = difference;
            closest = g;
        }
    }
    return closest;
}

int32_t SelectMeshGroupLevel(const LevelSelector* listSelector, const LevelSelector* instanceSelector,
                             const ModelData& model, float distance, const float levelTable[32]) {
    const LevelSelector* selector = listSelector != nullptr ? listSelector : instanceSelector;
    if (selector == nullptr) return 0;
    uint32_t mask = 0;
    switch (selector->kind) {
        case LevelSelector::kGroupDistances:
            return static_cast<int32_t>(SelectMeshGroupByDistance(model, levelTable, distance));
        case LevelSelector::kThresholds:
            if (selector->thresholds != nullptr && selector->results != nullptr) {
                mask = SelectLevelByThresholds(selector->thresholds, selector->results, selector->count, distance);
            }
            break;
        case LevelSelector::kStateValue: {
            const LevelSelector* state = instanceSelector != nullptr ? instanceSelector : selector;
            mask = state->count < 2 ? state->firstValue : state->alternativeValue;
            break;
        }
        default:
            break;
    }
    return FindHighestMeshGroupInMask(model, mask);
}

void TransformBoundsToBox(const Matrix44& matrix, const float boxMin[3], const float boxMax[3], float outMin[3],
                          float outMax[3]) {
    for (int column = 0; column < 3; ++column) {
        float low = matrix.m[3][column];
        float high = matrix.m[3][column];
        for (int row = 0; row < 3; ++row) {
            const float a = matrix.m[row][column] * boxMin[row];
            const float b = matrix.m[row][column] * boxMax[row];
            low += std::min(a, b);
            high += std::max(a, b);
        }
        outMin[column] = low;
        outMax[column] = high;
    }
}

}  // namespace rk::vadrel
