#pragma once
#include <cstdint>

#include "engine/render/base/parameter_value_set.h"

namespace rk::vadrel {

// The global shader inputs every scene draw receives, as parameter layouts: frame, model
// (per variant), material animation and instancing, followed by a null entry.
struct SceneParameterLayoutSet {
    static constexpr uint32_t kLayoutCount = 5;
    static constexpr uint32_t kFrameLayout = 0;
    static constexpr uint32_t kModelLayout = 1;
    static constexpr uint32_t kMaterialAnimationLayout = 2;
    static constexpr uint32_t kInstancingLayout = 3;

    const ParameterLayout* const* layouts;
    const uint32_t (*pairs)[2];  // three pairs kept with the set for the parameter-set code
    uint32_t count;
};

inline constexpr uint32_t kSceneParameterVariantWithoutGi = 0;
inline constexpr uint32_t kSceneParameterVariantWithGi = 1;

// The set of a variant (0: models without global illumination, 1: with it); any other value
// answers variant 0's. The first call, from any thread, creates every name and table.
[[nodiscard]] const SceneParameterLayoutSet& GetSceneParameterNames(uint32_t variant);
[[nodiscard]] const ParameterLayout& GetFrameParameterLayout();
// A new set of the frame layout that holds its textures and buffers; null when out of memory.
[[nodiscard]] ParameterValueSetObject* CreateFrameParameterSet();

}  // namespace rk::vadrel
