#include "engine/render/resource/material_draw_items.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rk::vadrel {
namespace {

struct PassFixture {
    PassFixture() {
        for (uint32_t k = 0; k < 3; ++k) {
            passes[k] = {};
            passes[k].name = 100 + k;
            passes[k].inputsB[0] = 10 + k;
        }
        passes[0].stateKey.Set(RenderStateKey::kCull, 1);
        passes[0].stateKey.Set(RenderStateKey::kFill, 1);
        passes[2].stateKey.Set(RenderStateKey::kCull, 2);
    }
    MaterialPassRecord passes[3];
    MaterialDrawItem items[2] = {};
    uint64_t names[3] = {};
    uint32_t codes[3] = {};
    uint16_t indices[4] = {};
    MaterialDrawItemOutput Output() { return {items, names, codes, indices}; }
};

TEST(MaterialDrawItemsTest, CountsFollowThePassCount) {
    struct Case {
        uint32_t passes;
        MaterialDrawItemCounts expected;
    };
    const Case cases[] = {{1, {1, 1, 1}}, {2, {2, 2, 1}}, {3, {4, 3, 2}}, {0, {1, 1, 1}}};
    for (const Case& c : cases) {
        MaterialDrawItemCounts counts{};
        BuildMaterialDrawItems(nullptr, c.passes, {0, 0}, nullptr, &counts);
        EXPECT_EQ(counts.indexCount, c.expected.indexCount) << c.passes;
        EXPECT_EQ(counts.parameterCount, c.expected.parameterCount) << c.passes;
        EXPECT_EQ(counts.itemCount, c.expected.itemCount) << c.passes;
    }
}

TEST(MaterialDrawItemsTest, SinglePassGivesOneItemOfTheBasePass) {
    PassFixture f;
    const MaterialDrawItemOutput out = f.Output();
    BuildMaterialDrawItems(f.passes, 1, {1, 0x40}, &out, nullptr);
    EXPECT_EQ(f.names[0], 100u);
    EXPECT_EQ(f.codes[0], 19u);
    ASSERT_EQ(f.items[0].indexCount, 1u);
    EXPECT_EQ(f.items[0].indexList[0], 0u);
    EXPECT_EQ(f.items[0].inputsB[0], 10u);
    EXPECT_EQ(f.items[0].stateKey.word[0], f.passes[0].stateKey.word[0]);
    EXPECT_EQ(f.items[0].hintFlags, 1u);
    EXPECT_EQ(f.items[0].hintPriority, 0x40u);
    EXPECT_EQ(f.items[0].inputsA[1], 0u);
}

TEST(MaterialDrawItemsTest, LaterPassesMergeOverTheBaseAndReadItsParameter) {
    PassFixture f;
    const MaterialDrawItemOutput out = f.Output();
    BuildMaterialDrawItems(f.passes, 3, {0, 0}, &out, nullptr);
    for (uint32_t k = 1; k < 3; ++k) {
        const MaterialDrawItem& item = f.items[k - 1];
        ASSERT_EQ(item.indexCount, 2u);
        EXPECT_EQ(item.indexList[0], 0u);
        EXPECT_EQ(item.indexList[1], k);
        EXPECT_EQ(item.inputsB[0], 10u + k);
        EXPECT_EQ(f.names[k], 100u + k);
        EXPECT_EQ(item.stateKey.Get(RenderStateKey::kFill), 1u) << "the base pass's field stays";
    }
    EXPECT_EQ(f.items[0].stateKey.Get(RenderStateKey::kCull), 1u);
    EXPECT_EQ(f.items[1].stateKey.Get(RenderStateKey::kCull), 2u) << "the pass's own field wins";
}

TEST(MaterialDrawItemsTest, UpdateReplacesInputsMergesKeysAndMasksFields) {
    PassFixture f;
    const MaterialDrawItemOutput out = f.Output();
    BuildMaterialDrawItems(f.passes, 3, {0, 0}, &out, nullptr);
    for (MaterialDrawItem& item : f.items) item.stateKey.word[1] = ~uint64_t{0};

    RenderStateKey mask;
    mask.word[0] = uint64_t{1} << 43;  // the cull field's marker
    DrawItemUpdate onlyMask;
    onlyMask.mask = &mask;
    UpdateDrawItems(onlyMask, f.items, 2);
    EXPECT_EQ(f.items[0].stateKey.word[0], (uint64_t{1} << 43) | (uint64_t{1} << 41));
    EXPECT_EQ(f.items[1].stateKey.word[0], (uint64_t{1} << 43) | (uint64_t{2} << 41));
    EXPECT_EQ(f.items[0].stateKey.word[1], 0u);

    const uint64_t inputsA[3] = {1, 2, 3};
    RenderStateKey depth;
    depth.Set(RenderStateKey::kDepthWrite, 1);
    DrawItemUpdate change;
    change.inputsA = inputsA;
    change.key = &depth;
    UpdateDrawItems(change, f.items, 2);
    for (const MaterialDrawItem& item : f.items) {
        EXPECT_EQ(item.inputsA[1], 2u);
        EXPECT_EQ(item.inputsB[0] >= 11u, true) << "inputs B stay";
        EXPECT_EQ(item.stateKey.Get(RenderStateKey::kDepthWrite), 1u);
        EXPECT_TRUE(item.stateKey.IsSpecified(RenderStateKey::kCull));
    }
}

}  // namespace
}  // namespace rk::vadrel
