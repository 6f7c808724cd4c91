#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

class IRenderResource;
class NameSymbolEntry;
class ParameterValueSet;
class ScratchAllocator;
struct RenderView;

// A local light as the lighting programs read it, sixteen floats copied unchanged. The
// component reads only the centre (4-6), the squared range (7) and the area fields (8-13).
struct LocalLightRecord {
    float values[16] = {};
};
static_assert(sizeof(LocalLightRecord) == 64);

// One cell of the light grid: where its lights start in the index list and how many.
struct LocalLightCell {
    uint32_t first;
    uint32_t count;
    uint32_t reserved[2];
};
static_assert(sizeof(LocalLightCell) == 16);

// The scene's local lights: up to kCapacity records, kept densely packed and reached through
// handles that stay with a light while others come and go. Each view gets the lights as a
// constant buffer and, with tiled culling, a grid of the lights touching each screen cell.
//
// AddLight may run on several threads at once; removal, clearing and the name searches run
// on the scene's own thread outside the render jobs.
class SCLocalLight final : public NamedSceneComponent<SCLocalLight> {
public:
    static constexpr const char* kTypeName = "SCLocalLight";
    static constexpr uint32_t kCapacity = 1000;
    static constexpr uint32_t kNoHandle = 0xFFFFFFFFu;
    static constexpr uint32_t kFreeEntry = 0xFFFFFFFFu;
    // The light grid: 16 columns by 8 rows of screen cells, at most 255 lights a cell.
    static constexpr uint32_t kGridColumns = 16;
    static constexpr uint32_t kGridRows = 8;
    static constexpr uint32_t kMaxCellLights = 255;
    static constexpr uint32_t kIndexListBytes = 65408;
    static constexpr uint32_t kCellTableBytes = kGridColumns * kGridRows * sizeof(LocalLightCell);
    static constexpr uint32_t kHeaderBytes = 16;
    // The frame layout's slots the hook fills.
    static constexpr const char* kContextBuffer = "cb_local_light_context_data";
    static constexpr const char* kIndexBuffer = "cb_local_light_index_data";
    static constexpr const char* kTileBuffer = "cb_local_light_tile_data";
    static constexpr const char* kAreaLightSwitch = "enable_area_light";

    SCLocalLight();
    ~SCLocalLight() override;
    SCLocalLight(const SCLocalLight&) = delete;
    SCLocalLight& operator=(const SCLocalLight&) = delete;

    void Initialize(const SceneComponentContext& context) override;

    // The new light's handle, or kNoHandle (storing nothing) when the list is full.
    uint32_t AddLight(const LocalLightRecord& light, const char* name);
    // A free or out-of-range handle does nothing; the last live record moves into the gap.
    void RemoveLight(uint32_t handle);
    void ClearLights();
    [[nodiscard]] uint32_t FindLightHandle(const char* name) const;
    // The live record of the named light, to be overwritten in place; null when none.
    [[nodiscard]] LocalLightRecord* FindLight(const char* name);

    [[nodiscard]] uint32_t GetCount() const { return count_.load(std::memory_order_acquire); }
    [[nodiscard]] const LocalLightRecord& GetRecord(uint32_t index) const { return lights_[index % kCapacity]; }
    // The record index of a handle, or kFreeEntry.
    [[nodiscard]] uint32_t GetLightIndex(uint32_t handle) const;
    [[nodiscard]] uint32_t GetNextFreeHint() const { return hint_.load(std::memory_order_relaxed); }

    // Whether a light lights an area rather than a point.
    [[nodiscard]] static bool IsAreaLight(const LocalLightRecord& light);
    // Builds the grid of the live lights for a camera into the index list (kIndexListBytes)
    // and the cell table (kCellTableBytes). Matrices are row-vector matrices.
    void BuildLightGrid(const float projection[16], const float view[16], float nearDistance, float farDistance,
                        uint16_t* indexList, LocalLightCell* cells) const;

private:
    struct HandleEntry {
        std::atomic<uint32_t> lightIndex{kFreeEntry};
        NameSymbolEntry* name = nullptr;
    };
    [[nodiscard]] bool ClaimLightIndex(uint32_t* index);
    [[nodiscard]] uint32_t ClaimHandle(uint32_t from, uint32_t to);
    [[nodiscard]] uint32_t FindNamedEntry(const char* name) const;

    LocalLightRecord lights_[kCapacity];
    std::atomic<uint32_t> count_{0};
    HandleEntry handles_[kCapacity];
    std::atomic<uint32_t> hint_{0};
};

// Uploads the visible lights of a view and, with tiled culling, its light grid. The
// bindings are the view's frame parameter set and the view context its render view.
class LocalLightViewHook final : public SceneViewHook {
public:
    explicit LocalLightViewHook(SCLocalLight* component) : SceneViewHook(component) {}
    ~LocalLightViewHook() override;
    void ApplyToView(void* bindings, void* viewContext) override;
    [[nodiscard]] IRenderResource* GetFallbackBuffer() const { return fallback_; }

private:
    void Apply(ParameterValueSet& bindings, const RenderView& view);

    IRenderResource* fallback_ = nullptr;
};

}  // namespace rk::vadrel
