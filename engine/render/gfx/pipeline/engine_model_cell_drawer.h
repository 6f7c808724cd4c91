#pragma once
#include <cstdint>

#include "engine/render/vadrel/frame/default_model_render_job.h"

namespace rk::vadrel {
class IRenderResource;
class ModelInstance;
}

namespace rk::gfx {

struct EngineDrawValues;

// The per-draw constant block of the engine's model programs: the instance's world matrix
// and the pass's view-projection, then what the program reads after them (the G-buffer
// fill: base colour with the shadow-receive switch in its alpha, emission, surface values;
// the shadow caster: the planar shadow values and the alpha threshold).
struct EngineModelDrawConstants {
    float world[16];
    float viewProjection[16];
    float tail[5][4];
};
static_assert(sizeof(EngineModelDrawConstants) == 208);

// Fills the constants of one draw; `viewProjection` row-vector form.
void FillEngineModelDrawConstants(const EngineDrawValues& values, const float viewProjection[16],
                                  EngineModelDrawConstants* out);

// The node palette a skinned fill's vertex program reads from its second constant block:
// three float4 rows a node, the node matrix's first three columns. It takes as many nodes
// as the largest constant block every device offers holds (4096 float4), since a vertex's
// blend indices name the model's own nodes, not a draw's share of them.
struct EngineSkinningPalette {
    static constexpr uint32_t kRowsPerNode = 3;
    static constexpr uint32_t kBlockVectors = 4096;
    static constexpr uint32_t kMostNodes = kBlockVectors / kRowsPerNode;  // the program's palette size
    float rows[kMostNodes * kRowsPerNode][4];
};
static_assert(EngineSkinningPalette::kMostNodes == 1365);
static_assert(sizeof(EngineSkinningPalette) == 65520);

// Fills the palette from the instance's nodes (an instance has at most kMostNodes of them
// read); the nodes past them are the identity, so that no vertex is thrown by stale rows.
// Answers the nodes copied: 0 for an instance that is not skinned.
uint32_t FillEngineSkinningPalette(const vadrel::ModelInstance& instance, EngineSkinningPalette* out);

// The directional light a transparent surface is lit by: the direction towards the light
// and its colour times its intensity (both zero: unlit, only the surface's own colour).
struct EngineSurfaceLight {
    float towards[4] = {};
    float colour[4] = {};
};

// The constants of a transparent surface's draw: the world matrix and the view-projection,
// then the base colour with its opacity in alpha, the emission and the light.
void FillEngineTransparentDrawConstants(const EngineDrawValues& values, const float viewProjection[16],
                                        const EngineSurfaceLight& light, EngineModelDrawConstants* out);

// Draws the cells of the model jobs: every entry whose binding the engine's model binding
// made draws with its program and constants in the passes its program is for (the fill in
// the opaque and punch-through passes, the transparent program in the transparent ones, lit
// by the scene's global light and blended as the pass's state says, the caster in the shadow
// passes; a skinned geometry's fill and transparent draws bind its instance's node
// palette); a share that drew none of them but holds
// draws of other bindings goes to the fallback drawer, as the render manager's own drawing
// would draw it.
class EngineModelCellDrawer final : public vadrel::ModelCellDrawer {
public:
    explicit EngineModelCellDrawer(vadrel::ModelCellDrawer* fallback) : fallback_(fallback) {}
    ~EngineModelCellDrawer() override;
    EngineModelCellDrawer(const EngineModelCellDrawer&) = delete;
    EngineModelCellDrawer& operator=(const EngineModelCellDrawer&) = delete;

    void DrawShare(vadrel::RenderView& view, const vadrel::RenderingPassGatherer& gatherer, uint32_t drawList,
                   uint32_t sortList, const vadrel::ModelDrawShare& share) override;
    void SetFallback(vadrel::ModelCellDrawer* fallback) { fallback_ = fallback; }
    // The device the constant block was made on goes: the block goes first.
    void ReleaseDeviceObjects();

private:
    [[nodiscard]] bool EnsureConstants(vadrel::RenderView& view);
    [[nodiscard]] bool EnsurePalette(vadrel::RenderView& view);

    vadrel::ModelCellDrawer* fallback_;
    vadrel::IRenderResource* constants_ = nullptr;  // counted
    vadrel::IRenderResource* palette_ = nullptr;    // counted
};

}  // namespace rk::gfx
