#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_state_key.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
class ShaderObjectGpu;
}  // namespace ImplGpu
class PostEffectDrawPass;
class RenderManagerBase;
struct MaterialDrawItem;

// What the height-map feature draws with: the reactor shader pair that draws the models
// flagged as height-map reactors, three full-screen passes and three programs, and its
// default camera, looking at the origin from 10 units along -y over a 200 x 200 area. Its
// results live in targets 39 and 41 to 45 of the owner's target table.
class HeightMapRenderer final : public RefCountObject {
public:
    static constexpr uint32_t kStoreTarget = 39;
    static constexpr uint32_t kFirstTarget = 41;
    static constexpr uint32_t kLastTarget = 45;
    static constexpr uint32_t kPassCount = 3;
    static constexpr uint32_t kProgramCount = 3;
    static constexpr const char* kReactorVertexShader = "height_map_reactor_vs";
    static constexpr const char* kReactorPixelShader = "height_map_reactor_ps";
    static constexpr const char* kVertexShader = "simple_vs";
    static constexpr const char* kPassPixelShaders[kPassCount] = {"height_map_pass_0", "height_map_pass_1",
                                                                  "height_map_pass_2"};
    static constexpr const char* kProgramPixelShaders[kProgramCount] = {"height_map_program_0", "height_map_program_1",
                                                                        "height_map_program_2"};

    explicit HeightMapRenderer(RenderManagerBase* owner);
    ~HeightMapRenderer() override;
    HeightMapRenderer(const HeightMapRenderer&) = delete;
    HeightMapRenderer& operator=(const HeightMapRenderer&) = delete;

    // Takes the shaders from the owner's built-in containers (one that is missing leaves its
    // reference null and its pass or program not set up), keeps the inverse size of target
    // 41 and clears targets 41 to 45 to (0, 0, 0, 1) and target 39 to the table's clear
    // colour.
    void Load(ImplGpu::RenderingDeviceGpu* device);

    // Makes items [first, first + count) of a draw list of `listCount` items draw as
    // reactors: the reactor shader pair in place of the material's programs and the reactor
    // render-state key over the item's own. A range reaching past the list is cut at its
    // end; the answer is the number of items changed (none before the reactor vertex program
    // is loaded).
    uint32_t Apply(MaterialDrawItem* items, uint32_t listCount, uint32_t first, uint32_t count) const;
    // What a reactor draw fixes of an item's state: depth tested (less-equal, the map's depth
    // is not reversed) and written, colour written without blending, both faces, solid.
    [[nodiscard]] static RenderStateKey ReactorStateKey();

    [[nodiscard]] const qel::math::Matrix44& GetViewMatrix() const { return view_; }
    [[nodiscard]] const qel::math::Matrix44& GetProjectionMatrix() const { return projection_; }
    [[nodiscard]] float GetInverseWidth() const { return inverseWidth_; }
    [[nodiscard]] float GetInverseHeight() const { return inverseHeight_; }
    [[nodiscard]] PostEffectDrawPass* GetPass(uint32_t i) const { return i < kPassCount ? passes_[i] : nullptr; }
    [[nodiscard]] PostEffectDrawPass* GetProgram(uint32_t i) const {
        return i < kProgramCount ? programs_[i] : nullptr;
    }
    [[nodiscard]] ImplGpu::ShaderObjectGpu* GetReactorVertexShader() const { return reactorVertex_; }
    [[nodiscard]] ImplGpu::ShaderObjectGpu* GetReactorPixelShader() const { return reactorPixel_; }

private:
    void ReleaseShaders();
    [[nodiscard]] PostEffectDrawPass* MakePass(ImplGpu::RenderingDeviceGpu* device, const char* pixel) const;
    void ClearTargets() const;

    RenderManagerBase* owner_;
    qel::math::Matrix44 view_;
    qel::math::Matrix44 projection_;
    float inverseWidth_ = 0.0f;
    float inverseHeight_ = 0.0f;
    PostEffectDrawPass* passes_[kPassCount] = {};
    PostEffectDrawPass* programs_[kProgramCount] = {};
    ImplGpu::ShaderObjectGpu* reactorVertex_ = nullptr;
    ImplGpu::ShaderObjectGpu* reactorPixel_ = nullptr;
};

}  // namespace rk::vadrel
