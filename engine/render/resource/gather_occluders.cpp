// The occluder stages of the gather: each segment bins the occluder triangles of its
// instances into the tiles of every view with occluders, then each tile is rasterised.
#include <bit>
#include <new>

#include "engine/render/resource/mesh_group_level.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/occluder_collection.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {
namespace {

uint64_t GatherOccludersRoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

const Matrix44 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// The lowest mesh group whose mask bit is among the model's occluder groups, or -1.
int32_t FindOccluderGroup(const ModelData& model) {
    const uint32_t groups = model.GetSourceWord() & model.GetOccluderGroupMask();
    if (groups == 0) return -1;
    for (uint32_t g = 0; g < model.GetMeshGroupCount(); ++g) {
        if ((groups >> (model.GetMeshGroupMaskBit(g) & 31u) & 1u) != 0) return static_cast<int32_t>(g);
    }
    return -1;
}

const OccluderSource* FindOccluderSource(const ModelData& model) {
    if (model.GetReferenceCount() <= ModelData::kSourceModelReference) return nullptr;
    return dynamic_cast<const OccluderSource*>(model.GetSourceModel(0));
}

}  // namespace

void GatherSubmitInstanceOccluders(RenderingPassGatherState& state, const GatherInstanceRecord& record,
                                   const ModelData& model, const ModelInstance& instance, OccluderBatch* const* batches,
                                   ScratchAllocator& temporary) {
    const uint32_t m = instance.viewMask & record.viewMask;
    const int32_t group = FindOccluderGroup(model);
    if (group < 0 || instance.bounds == nullptr || m == 0) return;
    const OccluderSource* source = FindOccluderSource(model);
    if (source == nullptr) return;
    const OccluderSubMesh* subMeshes = nullptr;
    const uint32_t subMeshCount = source->GetOccluderSubMeshes(static_cast<uint32_t>(group), &subMeshes);
    for (uint32_t rest = state.occludersOn; rest != 0; rest &= rest - 1) {
        const auto v = static_cast<uint32_t>(std::countr_zero(rest));
        const GatherCullViewState& view = state.cullViewStates[v];
        const uint32_t pass = state.cullViews[v].passIndex;
        if ((state.usedCullViews >> v & 1u) == 0 || (m & view.listViewMask) == 0 || pass == kGatherNoIndex) continue;
        const MatrixReference reference = state.passFrustums[pass].references[0];
        const Matrix44* found = instance.FindMatrix(reference.set, reference.index);
        const Matrix44& matrix = found != nullptr ? *found : kIdentity;
        float boxMin[3];
        float boxMax[3];
        TransformBoundsToBox(matrix, instance.bounds, instance.bounds + 3, boxMin, boxMax);
        float depth = 0.0f;
        if (!TestBoxAgainstFrustum(view.occlusion.frustum, boxMin, boxMax, &depth)) continue;
        if (!IsLargeEnoughOccluder(boxMin, boxMax, view.occlusion.frustum, view.occlusion.screen,
                                   view.occluderThreshold)) {
            continue;
        }
        const Matrix44 combined = MultiplyMatrix44(matrix, view.occlusion.screen);
        for (uint32_t i = 0; i < subMeshCount; ++i) {
            (void)SubmitOccluderGeometry(*batches[v], temporary, combined,
                                         GetOccluderCullMode(subMeshes[i].renderStateKey), subMeshes[i].geometry);
        }
    }
}

void GatherCollectOccluders(RenderingPassGatherState& state, uint32_t segment) {
    if (state.occludersOn == 0) return;
    ScratchAllocator temporary(true);
    OccluderBatch* batches[kGatherMaxCullViews] = {};
    for (uint32_t rest = state.occludersOn; rest != 0; rest &= rest - 1) {
        const auto v = static_cast<uint32_t>(std::countr_zero(rest));
        void* memory = temporary.Allocate(GatherOccludersRoundUp16(sizeof(OccluderBatch)));
        if (memory == nullptr) return;
        batches[v] = new (memory) OccluderBatch(state.occlusionBuffers[v], *state.cullingSide[segment], segment);
    }
    for (uint32_t slice = segment * 2; slice < segment * 2 + 2; ++slice) {
        if ((state.occupiedSlices >> slice & 1u) == 0) continue;
        for (const GatherInstanceRecord* record = state.slices[slice]; record != nullptr; record = record->sliceNext) {
            const ModelData* model = record->instance->modelData;
            if (model == nullptr || (model->GetSourceWord() & model->GetOccluderGroupMask()) == 0) continue;
            GatherSubmitInstanceOccluders(state, *record, *model, *record->instance, batches, temporary);
        }
    }
    for (uint32_t rest = state.occludersOn; rest != 0; rest &= rest - 1) {
        const auto v = static_cast<uint32_t>(std::countr_zero(rest));
        if (batches[v]->Flush() && MarkOccluderViewUsed(state.occludersUsed, v)) {
            (void)state.occlusionBuffers[v].AllocateIfUsed(*state.cullingSide[segment]);
        }
    }
}

void GatherRasterizeOccluders(RenderingPassGatherState& state, uint32_t segment) {
    const uint32_t used = state.occludersUsed.load(std::memory_order_acquire);
    for (uint32_t rest = used; rest != 0; rest &= rest - 1) {
        const auto v = static_cast<uint32_t>(std::countr_zero(rest));
        if (state.occlusionBuffers[v].HasDepth()) state.occlusionBuffers[v].RasterizeTile((v + segment) & 31u);
    }
}

}  // namespace rk::vadrel
