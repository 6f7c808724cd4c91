#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gfx/engine/engine_component.h"
#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::gfx {

// The engine's terrain data: two names and the terrain's entries, empty until a terrain
// renderer fills them (the engine holds none).
class TerrainData final : public fnd::ReferencedObject {
public:
    explicit TerrainData(qel::fnd::IAllocator* allocator) noexcept : fnd::ReferencedObject(allocator) {}
    std::string firstName;
    std::string secondName;
    std::vector<uint64_t> entries;
};

// Holds the engine's terrain data object.
class TerrainComponent final : public EngineComponent {
public:
    static constexpr const char* kName = "TerrainComponent";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("TerrainComponent");

    explicit TerrainComponent(qel::fnd::IAllocator* allocator) noexcept;
    ~TerrainComponent() override;

    void Start() override {}
    void Stop() override {}
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
    [[nodiscard]] TerrainData* GetData() const { return data_; }

private:
    TerrainData* data_ = nullptr;
};

// A node of a terrain quad tree: its four children (null: none) and its rectangle.
struct TerrainQuadTreeNode {
    const TerrainQuadTreeNode* children[4] = {};
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// An RGBA8 image the quad tree is painted into.
struct QuadTreeImage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytesPerPixel = 4;
    uint8_t* pixels = nullptr;
};

// The colour a leaf of `width` is painted in; false for a width without one.
bool QuadTreeLeafColor(uint32_t width, uint8_t out[3]);
// Paints the leaves under `node` (not the root itself) into the image, each its rectangle
// in the colour of its width with alpha 255. Rectangles are clipped to the image.
void PaintQuadTreeLeaves(const TerrainQuadTreeNode* root, const TerrainQuadTreeNode* node, QuadTreeImage& image);

}  // namespace rk::gfx
