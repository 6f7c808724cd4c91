#pragma once
#include <cstdint>

#include "engine/render/base/type_tag.h"
#include "engine/render/resource/item_pool.h"

namespace rk::vadrel {

struct GatherCullingContext;
struct GatherInstanceRecord;
struct LevelSelector;
struct Matrix44;
struct ModelDrawItemRecord;

// One of an instance's matrix sets: the matrices a pass's matrix references select.
struct InstanceMatrixSet {
    const Matrix44* const* matrices;
    uint32_t count;
};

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

    // What the gather reads and writes of an instance.
    static constexpr uint16_t kBoundsInViewSpace = 0x1;
    static constexpr uint16_t kLevelSelection = 0x4000;
    const InstanceMatrixSet* matrixSets = nullptr;
    uint32_t matrixSetCount = 0;
    const uint32_t* drawItemViewMasks = nullptr;            // one per draw item; null: all views
    const ModelDrawItemRecord* drawItemRecords = nullptr;   // one per draw item; null: the model's own
    const LevelSelector* levelSelector = nullptr;
    const float* bounds = nullptr;  // min x, y, z, max x, y, z; null: always visible
    uint32_t viewMask = 0xFFFFFFFFu;
    uint32_t renderGroup = 0;
    // Instances of one key below 256 are registered as one instanced run.
    static constexpr uint32_t kSingleInstance = 0xFFFFFFFFu;
    static constexpr uint16_t kKeepsOwnMatrices = 0x40;
    uint32_t instancingKey = kSingleInstance;
    uint32_t chosenGroup = 0;
    float levelDistance = 0.0f;

    // An instance with kSelfCulling culls itself in place of the standard culling; one with
    // the slot hook flag is told of every parameter slot it is drawn with.
    virtual void CullSelf(GatherInstanceRecord& record, GatherCullingContext& context);
    virtual void OnGatherSlot(GatherCullingContext& context, void* slotRecord) {
        (void)context;
        (void)slotRecord;
    }
    // The instance's matrix named by (set, index), or null.
    [[nodiscard]] const Matrix44* FindMatrix(uint32_t set, uint32_t index) const;

private:
    [[nodiscard]] uint32_t ExtraIndirectOffset(const void* subDraw) const;
};

}  // namespace rk::vadrel
