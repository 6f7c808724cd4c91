#include "engine/render/gfx/engine/terrain_component.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

TEST(TerrainComponent, HoldsAnEmptyTerrainDataObject) {
    test_support::CountingAllocator heap;
    auto* component = new (&heap) gfx::TerrainComponent(&heap);
    component->AddRef();
    ASSERT_NE(component->GetData(), nullptr);
    EXPECT_TRUE(component->GetData()->firstName.empty());
    EXPECT_TRUE(component->GetData()->entries.empty());
    EXPECT_EQ(component->GetTypeId(), vadrel::ClassNameHash("TerrainComponent"));
    component->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(TerrainQuadTree, LeafColoursFollowTheirWidth) {
    struct Case {
        uint32_t width;
        bool known;
        uint8_t color[3];
    };
    const Case cases[] = {
        {512, true, {255, 0, 0}},  {256, true, {0, 255, 0}},    {128, true, {0, 0, 255}},
        {1, true, {255, 255, 255}}, {64, true, {0, 204, 51}},   {8192, true, {153, 0, 102}},
        {16384, false, {}},         {3, false, {}},             {0, false, {}},
    };
    for (const Case& c : cases) {
        uint8_t color[3] = {};
        EXPECT_EQ(gfx::QuadTreeLeafColor(c.width, color), c.known) << c.width;
        if (!c.known) continue;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(color[i], c.color[i]) << c.width;
    }
}

struct QuadImage {
    explicit QuadImage(uint32_t size) : pixels(size * size * 4, 0) {
        image.width = size;
        image.height = size;
        image.pixels = pixels.data();
    }
    uint32_t At(uint32_t x, uint32_t y) const {
        const uint8_t* p = &pixels[(y * image.width + x) * 4];
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    std::vector<uint8_t> pixels;
    gfx::QuadTreeImage image;
};

TEST(TerrainQuadTree, OnlyLeavesUnderTheRootArePaintedAndClippedToTheImage) {
    QuadImage picture(4);
    gfx::TerrainQuadTreeNode root;
    root.width = 4;
    root.height = 4;
    gfx::PaintQuadTreeLeaves(&root, &root, picture.image);
    for (uint8_t byte : picture.pixels) ASSERT_EQ(byte, 0) << "a root without children paints nothing";
    // Two leaves: a 2-wide one in the top-left corner and a 4-wide one hanging past the
    // image's right and bottom edges.
    gfx::TerrainQuadTreeNode small;
    small.width = 2;
    small.height = 2;
    gfx::TerrainQuadTreeNode large;
    large.x = 2;
    large.y = 2;
    large.width = 4;
    large.height = 4;
    root.children[0] = &small;
    root.children[3] = &large;
    gfx::PaintQuadTreeLeaves(&root, &root, picture.image);
    EXPECT_EQ(picture.At(0, 0), 0xCC33FFFFu);  // width 2: row 1
    EXPECT_EQ(picture.At(1, 1), 0xCC33FFFFu);
    EXPECT_EQ(picture.At(3, 3), 0x9966FFFFu);  // width 4: row 2
    EXPECT_EQ(picture.At(3, 0), 0u);
}

}  // namespace
