#pragma once
#include <array>
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_resource.h"

namespace rk::vadrel {
class RenderManagerBase;
class RenderScene;
}  // namespace rk::vadrel

namespace rk::eff {

// The frame's scene values the runtime keeps for its effects: the runtime's own settings,
// the renderer's shared objects the effects draw with, the views' cameras, the light-field
// probes each view is lit by, the reflection probes chosen for the first view's camera,
// the atmosphere, the wind and the frame's times. Copying the record takes a reference on
// every object it names; destroying a copy releases them. The hand-over copies the
// runtime's settings and vectors through as the runtime left them.
struct EffectFrameParameters {
    static constexpr uint32_t kViewCount = 5;
    static constexpr uint32_t kLightFieldSlots = 3;
    static constexpr uint32_t kLightFieldVectors = 5;
    static constexpr uint32_t kIblProbes = 24;
    static constexpr uint32_t kSettingWords = 8;
    // The renderer's shared-object table entries the effects take, in the record's order.
    static constexpr uint32_t kSharedObjects[] = {5, 6, 7};
    static constexpr uint32_t kSharedObjectCount = sizeof(kSharedObjects) / sizeof(kSharedObjects[0]);

    struct View {
        qel::math::Matrix44 view = qel::math::IdentityMatrix();
        qel::math::Matrix44 projection = qel::math::IdentityMatrix();
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
    };
    // A light-field probe as the effects read it: the probe's leading words as one vector,
    // then the four rows of its box transform.
    struct LightFieldRecord {
        std::array<qel::math::Vector4, kLightFieldVectors> vectors{};
    };
    struct LightFieldView {
        std::array<vadrel::RefPtr<vadrel::IRenderResource>, kLightFieldSlots> textures;
        std::array<LightFieldRecord, kLightFieldSlots> records{};
    };
    // The reflection probes the scene's probe tree picks for a camera, in slot order.
    struct IblView {
        uint32_t probeCount = 0;
        std::array<uint32_t, kIblProbes> probes{};
        std::array<float, kIblProbes> priorities{};
    };
    // The wind computation's values in the order the particle shaders read them.
    struct Wind {
        qel::math::Vector4 origin{};          // x, y, z; w: the render manager's elapsed time
        qel::math::Vector4 inverseExtent{};   // 1 / extent per axis (0 for no extent); w: delta time
        qel::math::Vector4 direction{};       // x, y, z; w: the first value
        qel::math::Vector4 secondVector{};    // x, y, z; w: the second value
        qel::math::Vector4 values{};          // the third and fourth values, 1 - the fifth, 1 - the sixth
    };

    // The runtime's settings (words and bytes the runtime owns), copied through.
    std::array<uint32_t, kSettingWords> settings{};
    std::array<vadrel::RefPtr<vadrel::RefCountObject>, kSharedObjectCount> sharedObjects;
    std::array<qel::math::Vector4, 2> leadingVectors{};  // copied through
    float elapsedTime = 0.0f;
    float deltaTime = 0.0f;
    std::array<View, kViewCount> views{};
    std::array<LightFieldView, kViewCount> lightField{};
    vadrel::RefPtr<vadrel::RefCountObject> atmosphere;
    qel::math::Vector4 sceneVector{};  // copied through
    uint64_t sceneValue = 0;           // copied through
    vadrel::RefPtr<vadrel::RefCountObject> windTexture;
    Wind wind{};
    std::array<qel::math::Vector4, 2> trailingVectors{};  // copied through
    std::array<IblView, kViewCount> ibl{};
};

// Fills the scene's part of `parameters` from `scene`'s components for its first
// `viewCount` views (at most kViewCount), with `manager`'s times and shared objects (either
// may be null: what they would give is left as it was). Light-field entries that do not
// exist leave their view's block unchanged; the image-based-lighting blocks start empty and
// every one is filled for view 0's camera; an atmosphere and a wind component replace what
// the record held; the manager's shared objects replace the record's, also by null. Call it
// after the views' cameras are in the record.
void FillEffectSceneParameters(EffectFrameParameters& parameters, const vadrel::RenderScene* scene,
                               const vadrel::RenderManagerBase* manager, uint32_t viewCount);

}  // namespace rk::eff
