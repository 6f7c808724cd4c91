#pragma once
#include <cstdint>

#include "engine/render/base/type_tag.h"
#include "engine/render/resource/item_pool.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}
struct DrawItem;
class IRenderResource;
class ModelData;

// The drawable object of a model in a scene. Only what item trees and mesh drawing read
// is here yet: the per-level handle that setting the instance up fills (-1 until then, 0
// when it has nothing to draw) and the instance count.
class ModelInstance : public ItemTreeObject {
public:
    static constexpr uint64_t kTag = kTagModelInstance;
    static constexpr uint16_t kInstanced = 0x20;

    // Bit 5 of the flags: drawn instanced.
    void UpdateFlags();
    // Issues the draws of one geometry draw item: its topology, vertex slots and index
    // buffer, then one indexed draw per sub-draw (instanced for two instances or more).
    // Other kinds of draw item issue nothing.
    void DrawMesh(ImplGpu::RenderingContextGpu& context, const DrawItem* item) const;

    // Draws through an argument buffer instead, when one is set: sub-draw s reads its
    // arguments at s times the stride plus the extra offset the lookup table gives its record.
    struct IndirectOffset {
        const void* subDraw;  // a GeometryDrawItem::SubDraw
        uint32_t extraOffset;
    };
    IRenderResource* indirectArguments = nullptr;
    uint32_t indirectStride = 0;
    const IndirectOffset* indirectOffsets = nullptr;
    uint32_t indirectOffsetCount = 0;

    static constexpr uint16_t kSelfCulling = 0x4;

    ModelData* modelData = nullptr;  // the drawable model; null draws nothing
    int32_t levelHandle = -1;
    uint32_t levelWord = 0;
    uint16_t flags = 0;
    uint16_t instanceCount = 1;

private:
    [[nodiscard]] uint32_t ExtraIndirectOffset(const void* subDraw) const;
};

}  // namespace rk::vadrel
