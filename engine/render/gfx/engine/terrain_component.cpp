#include "engine/render/gfx/engine/terrain_component.h"

#include <algorithm>
#include <iterator>

namespace rk::gfx {
namespace {

// Rows by the power of two of a leaf's width.
constexpr uint8_t kQuadTreeColors[][3] = {
    {255, 255, 255}, {204, 51, 255}, {153, 102, 255}, {102, 153, 255}, {51, 204, 255},
    {0, 255, 255},   {0, 204, 51},   {0, 153, 102},   {0, 102, 153},   {0, 51, 204},
    {0, 0, 255},     {51, 0, 204},   {102, 0, 153},   {153, 0, 102},
};
constexpr uint32_t kQuadTreeRedWidth = 512;
constexpr uint32_t kQuadTreeGreenWidth = 256;
constexpr uint32_t kQuadTreeBlueWidth = 128;
constexpr uint8_t kQuadTreeOpaque = 255;

void PaintQuadTreeRect(const TerrainQuadTreeNode& leaf, const uint8_t color[3], QuadTreeImage& image) {
    if (image.pixels == nullptr || image.bytesPerPixel < 4) return;
    const uint64_t right = std::min<uint64_t>(uint64_t{leaf.x} + leaf.width, image.width);
    const uint64_t bottom = std::min<uint64_t>(uint64_t{leaf.y} + leaf.height, image.height);
    for (uint64_t y = leaf.y; y < bottom; ++y) {
        for (uint64_t x = leaf.x; x < right; ++x) {
            uint8_t* texel = image.pixels + (y * image.width + x) * image.bytesPerPixel;
            texel[0] = color[0];
            texel[1] = color[1];
            texel[2] = color[2];
            texel[3] = kQuadTreeOpaque;
        }
    }
}

}  // namespace

TerrainComponent::TerrainComponent(qel::fnd::IAllocator* allocator) noexcept : EngineComponent(allocator) {
    data_ = new (allocator) TerrainData(allocator);
    if (data_ != nullptr) data_->AddRef();
}

TerrainComponent::~TerrainComponent() {
    if (data_ != nullptr) data_->Release();
}

bool QuadTreeLeafColor(uint32_t width, uint8_t out[3]) {
    const uint8_t red[3] = {255, 0, 0};
    const uint8_t green[3] = {0, 255, 0};
    const uint8_t blue[3] = {0, 0, 255};
    const uint8_t* color = nullptr;
    if (width == kQuadTreeRedWidth) {
        color = red;
    } else if (width == kQuadTreeGreenWidth) {
        color = green;
    } else if (width == kQuadTreeBlueWidth) {
        color = blue;
    } else if (width != 0 && (width & (width - 1)) == 0) {
        uint32_t k = 0;
        while ((width >> (k + 1)) != 0) ++k;
        if (k < std::size(kQuadTreeColors)) color = kQuadTreeColors[k];
    }
    if (color == nullptr) return false;
    std::copy(color, color + 3, out);
    return true;
}

void PaintQuadTreeLeaves(const TerrainQuadTreeNode* root, const TerrainQuadTreeNode* node, QuadTreeImage& image) {
    if (node == nullptr) return;
    bool parent = false;
    for (const TerrainQuadTreeNode* child : node->children) {
        if (child == nullptr) continue;
        parent = true;
        PaintQuadTreeLeaves(root, child, image);
    }
    if (parent || node == root) return;
    uint8_t color[3];
    if (QuadTreeLeafColor(node->width, color)) PaintQuadTreeRect(*node, color, image);
}

}  // namespace rk::gfx
