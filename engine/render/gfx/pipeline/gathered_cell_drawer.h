#pragma once
#include <cstdint>

namespace rk::vadrel {
class ModelCellDrawer;
class ModelRenderOpPtJob;
class ShadowModelRenderJob;
struct ModelDrawEntry;
struct RenderView;
}  // namespace rk::vadrel

namespace rk::gfx {

// Draws share `slice` of `slices` of the gathered cell a model job's entry names: the draw
// list of its first id (a slot the view's gather maps), the sort list of its second, with
// the pass name the entry holds as its global parameters. `drawer` null: the render
// manager's model drawing. Nothing is drawn for a list the view does not gather.
void DrawGatheredEntry(vadrel::RenderView& view, const vadrel::ModelDrawEntry& entry, uint32_t slice,
                       uint32_t slices, vadrel::ModelCellDrawer* drawer);

// The same with the pass's view-projection (null: the view's camera's).
void DrawGatheredEntryFrom(vadrel::RenderView& view, const vadrel::ModelDrawEntry& entry, uint32_t slice,
                           uint32_t slices, vadrel::ModelCellDrawer* drawer, const float* viewProjection);

// The light camera's view-projection of the shadow cascade whose opaque or punch-through
// draw list is `drawList`, as the manager's cascade layer computes it for the view; false
// for a list of no cascade or a cascade the frame does not have.
bool ShadowCascadeViewProjection(const vadrel::RenderView& view, uint32_t drawList, float out[16]);

// The G-buffer fill's and the shadow cascades' entry drawers; `user` is the cell drawer (null:
// the render manager's).
void DrawGBufferEntry(vadrel::RenderView& view, const vadrel::ModelRenderOpPtJob& job,
                      const vadrel::ModelDrawEntry& entry, uint32_t slice, uint32_t slices, void* user);
void DrawShadowCasterEntry(vadrel::RenderView& view, const vadrel::ShadowModelRenderJob& job,
                           const vadrel::ModelDrawEntry& entry, void* user);

}  // namespace rk::gfx
