#include "engine/render/resource/model_instance.h"

#include <algorithm>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace rk::vadrel {

void ModelInstance::CullSelf(GatherInstanceRecord& record, GatherCullingContext& context) {
    GatherEmitInstance(context, record);
}

const Matrix44* ModelInstance::FindMatrix(uint32_t set, uint32_t index) const {
    if (matrixSets == nullptr || set >= matrixSetCount) return nullptr;
    const InstanceMatrixSet& matrices = matrixSets[set];
    return matrices.matrices != nullptr && index < matrices.count ? matrices.matrices[index] : nullptr;
}

void ModelInstance::UpdateFlags() {
    flags = static_cast<uint16_t>(instanceCount >= 2 ? flags | kInstanced : flags & ~kInstanced);
}

uint32_t ModelInstance::ExtraIndirectOffset(const void* subDraw) const {
    for (uint32_t i = 0; i < indirectOffsetCount && indirectOffsets != nullptr; ++i) {
        if (indirectOffsets[i].subDraw == subDraw) return indirectOffsets[i].extraOffset;
    }
    return 0;
}

void ModelInstance::DrawMesh(ImplGpu::RenderingContextGpu& context, const DrawItem* item) const {
    if (item == nullptr || item->kind != DrawItem::kGeometry) return;
    const auto& geometry = *static_cast<const GeometryDrawItem*>(item);
    context.SetPrimitiveTopology(geometry.topology);
    const uint32_t slots = std::min<uint32_t>(geometry.vertexSlotCount, GeometryDrawItem::kMaxVertexSlots);
    ImplGpu::RenderingContextGpu::VertexBufferBinding bindings[GeometryDrawItem::kMaxVertexSlots];
    for (uint32_t i = 0; i < slots; ++i) {
        bindings[i] = {geometry.vertexSlots[i].buffer, geometry.vertexSlots[i].stride, geometry.vertexSlots[i].offset};
    }
    context.SetVertexBuffers(0, bindings, slots);
    context.SetIndexBuffer(geometry.indexBuffer, 0);
    for (uint32_t s = 0; s < geometry.subDrawCount && geometry.subDraws != nullptr; ++s) {
        const GeometryDrawItem::SubDraw& draw = geometry.subDraws[s];
        const uint32_t firstIndex = draw.startOffset / 2;
        if (indirectArguments != nullptr) {
            context.DrawIndexedInstancedIndirect(indirectArguments, s * indirectStride + ExtraIndirectOffset(&draw));
        } else if (instanceCount < 2) {
            context.DrawIndexed(draw.indexCount, firstIndex, 0);
        } else {
            context.DrawIndexedInstanced(draw.indexCount, instanceCount, firstIndex, 0, 0);
        }
    }
}

}  // namespace rk::vadrel
