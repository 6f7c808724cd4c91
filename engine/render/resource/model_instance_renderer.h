#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/render_state_key.h"
#include "engine/render/resource/draw_entry_sort.h"
#include "engine/render/resource/model_data.h"

namespace platform::gpu {
class Query;
}

namespace rk::vadrel {

class BuiltModelCache;
struct InstanceDrawRun;
class RenderingPassGatherer;
class MeshResource;
class ScratchAllocator;
namespace ImplGpu {
class RenderingContextGpu;
}

// One drawn pass of a material. Draw inputs A's second word, when set, names the draw pass
// the item draws in instead of its mesh's.
struct MaterialDrawItem {
    uint64_t inputsA[3];
    uint64_t inputsB[3];
    const uint16_t* indexList;  // indices into the list's parameters
    uint32_t indexCount;
    uint32_t reserved;
    RenderStateKey stateKey;
    uint32_t hintFlags;     // bit 0: the draw key takes no sequence number
    uint32_t hintPriority;  // the draw key's high word
};
static_assert(sizeof(MaterialDrawItem) == 88);
static_assert(offsetof(MaterialDrawItem, stateKey) == 64);

struct MaterialDrawItemList {
    const MaterialDrawItem* items;
    uint32_t count;
    uint32_t reserved;
};
static_assert(sizeof(MaterialDrawItemList) == 16);

// What one model instance draws: the source model's draw items with the per-material item
// lists and parameters of the instance. The set-up zeroes it before filling it, so unused
// bytes are zero wherever its image is compared.
struct ModelInstanceDescription {
    static constexpr uint16_t kGlobalParameter = 0xFFFF;
    static constexpr uint16_t kNoMaterial = 0xFFFF;

    const uint64_t* parameterNames;  // a name object's address per parameter, or 0
    const uint32_t* parameterCodes;
    uint32_t parameterCount;
    uint32_t flags;  // a non-zero low byte: the built model data is never shared
    const uint16_t* parameterMaterials;
    const void* setupPointer;  // set: never shared
    uint32_t allOnes;
    uint32_t reserved0;
    const MeshResource* sourceModel;
    const DrawItem* const* geometries;  // per draw item of the source model
    const uint16_t* materialIndices;    // per draw item, kNoMaterial for none
    uint32_t sourceCount;
    uint32_t reserved1;
    const MaterialDrawItemList* materialLists;  // per material
    uint32_t materialCount;
    uint32_t reserved2;
};
static_assert(sizeof(ModelInstanceDescription) == 96);

// One draw of one mesh of one instance, as the built model data takes it.
struct MeshDrawItem {
    static constexpr uint32_t kExcluded = 0x1;

    const MeshRecord* mesh;
    const MaterialDrawItem* materialItem;
    uint32_t flags;
    uint32_t groupIndex;
    ModelMeshKey key;  // material name, draw pass, pass variant, fourth word
    RefCountObject* resource;  // counted
    const DrawItem* geometry;
    DrawKey drawKey;
    uint16_t materialIndex;
};

// The items BuildDrawItems makes for one instance; the item array lives in the caller's
// scratch allocator.
struct InstanceDrawItems {
    static constexpr uint32_t kMaxGroups = 32;

    ScratchAllocator* scratch = nullptr;
    const MeshResource* model = nullptr;
    const ModelInstanceDescription* description = nullptr;
    MeshDrawItem* items = nullptr;
    uint32_t groupMaskBits[kMaxGroups] = {};
    uint32_t groupCount = 0;
    uint32_t itemCount = 0;
    uint32_t modelOccluderMask = 0;
    uint32_t cpuOccluderMask = 0;
    uint32_t cullType = 0;

    // Gives back the resource reference of every item.
    void ReleaseResources();
};

// A draw item whose geometry draws itself.
struct CallbackDrawItem : DrawItem {
    using Callback = void (*)(void* unused, const CallbackDrawItem* item, ImplGpu::RenderingContextGpu* context);
    RefCountObject* resource;
    Callback draw;
};

// The occlusion pass a context records: its number (0: none), where its queries come from,
// and the number of its first query.
class OcclusionQuerySource {
public:
    [[nodiscard]] virtual platform::gpu::Query* GetQuery(uint32_t number, uint32_t value) = 0;

protected:
    ~OcclusionQuerySource() = default;
};
struct OcclusionPassRecord {
    uint32_t pass = 0;
    OcclusionQuerySource* queries = nullptr;
    uint32_t firstQuery = 0;
};

// Which entries a submission draws: function(entry, user, pass bit) true to draw.
struct DrawEntryFilter {
    bool (*function)(const DrawEntry& entry, void* user, uint32_t passBit) = nullptr;
    void* user = nullptr;
};

// Turns model instances into draws: their draw items when an instance is made, and in every
// frame the sorted entries of a gather cell into state changes and indexed draws. One
// renderer serves several contexts at once, so a submission keeps nothing in it.
class ModelInstanceRenderer : public RefCountObject {
public:
    static constexpr const char* kBeginMarker = "ModelInstanceRenderer::BeginRender";

    // Makes the renderer's built-model cache, which it holds for its life.
    ModelInstanceRenderer();
    ~ModelInstanceRenderer() override;
    ModelInstanceRenderer(const ModelInstanceRenderer&) = delete;
    ModelInstanceRenderer& operator=(const ModelInstanceRenderer&) = delete;

    // Null when memory ran out as the renderer was made.
    [[nodiscard]] BuiltModelCache* GetModelCache() const { return cache_; }

    // Sets up pass `pass` of a gather for the renderer's draws; a derived renderer says how.
    virtual void SetupPass(uint32_t pass, RenderingPassGatherer& gatherer) {
        (void)pass;
        (void)gatherer;
    }
    virtual uint32_t BuildDrawItems(const ModelInstanceDescription& description, InstanceDrawItems& items);
    virtual void SubmitDrawEntries(ImplGpu::RenderingContextGpu* context, uint64_t passName, uint32_t passVariant,
                                   const DrawEntry* entries, uint32_t count, const DrawEntryFilter* filter,
                                   const OcclusionPassRecord* occlusion = nullptr) const;
    void SubmitDrawEntriesUnfiltered(ImplGpu::RenderingContextGpu* context, uint64_t passName, uint32_t passVariant,
                                     const DrawEntry* entries, uint32_t count) const {
        SubmitDrawEntries(context, passName, passVariant, entries, count, nullptr);
    }
    virtual void BeginRender(ImplGpu::RenderingContextGpu* context) const;
    // Draws the geometry of a draw item whole, with no state remembered.
    virtual void DrawGeometry(ImplGpu::RenderingContextGpu* context, const DrawItem* geometry) const;
    virtual void EndRender(ImplGpu::RenderingContextGpu* context) const;
    // The key of an item from its material item's hint (a) and the model's (b), with the
    // draw item's position in its mesh as the sequence number.
    virtual bool CombineDrawKeys(const MeshRecord* mesh, DrawKey a, DrawKey b, DrawKey& out, uint32_t sequence) const;
    // Applies the program binding of a gather draw item (its input layout with it).
    virtual void ApplyMaterialBinding(ImplGpu::RenderingContextGpu* context, const GatherDrawItem& item) const;
    bool CombineRecordDrawKeys(const MeshRecord* mesh, DrawKey a, DrawKey b, ModelDrawItemRecord& out,
                               uint32_t sequence) const {
        return CombineDrawKeys(mesh, a, b, out.drawKey, sequence);
    }

protected:
    uint32_t BuildDrawItemsCounted(const ModelInstanceDescription& description, InstanceDrawItems& items,
                                   uint32_t givenCount);

private:
    BuiltModelCache* cache_ = nullptr;  // counted

    // Entries of runs and copied items: a run drawn whole, or drawn by its instance.
    void SubmitInstanceEntry(ImplGpu::RenderingContextGpu* context, uint64_t passName, uint32_t passVariant,
                             const DrawEntry& entry, uint32_t passBit) const;
    void SubmitRunItems(ImplGpu::RenderingContextGpu* context, uint32_t passVariant, const InstanceDrawRun& run) const;
    void SubmitIndexedRun(ImplGpu::RenderingContextGpu* context, uint64_t passName, uint32_t passVariant,
                          const DrawEntry* entries, uint32_t first, uint32_t end, uint32_t passBit,
                          const DrawEntryFilter* filter, const OcclusionPassRecord* occlusion) const;
};

// The mesh key of a model's mesh record: its group, its render category (the record's name)
// and pass variant.
[[nodiscard]] ModelMeshKey MeshKeyOf(const MeshRecord& mesh);

}  // namespace rk::vadrel
