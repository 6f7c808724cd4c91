#include "engine/render/gfx/resource/res_vantel_light_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/counting_allocator.h"
#include "tools/model_writer/light_writer.h"

namespace {

using rk::gfnd::LightFieldBlock;
using rk::gfnd::ResVantelLightField;
using Cell = modelwriter::LightFieldSource::Cell;

Cell FilledCell(float value) {
    Cell cell;
    cell.fill(value);
    return cell;
}

modelwriter::LightFieldSource SmallField(uint32_t version) {
    modelwriter::LightFieldSource field;
    field.version = version;
    field.boxMin = {-1.0f, -2.0f, -3.0f};
    field.boxMax = {1.0f, 2.0f, 3.0f};
    field.nodes = {{5, 7}, {0, 1}, {2, 0x123}};
    field.indices = {4, 9};
    field.cells = {FilledCell(1.0f), FilledCell(0.0f)};
    return field;
}

TEST(ResVantelLightField, BuildsTheBlockOfEachVersion) {
    test_support::CountingAllocator heap;
    ResVantelLightField field(&heap);

    for (uint32_t version : {1u, 2u}) {
        SCOPED_TRACE(version);
        auto bytes = modelwriter::WriteLightFieldFile(SmallField(version));
        ASSERT_TRUE(field.Parse(bytes.data(), bytes.size()));
        const LightFieldBlock* block = field.GetBlock();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->version, version);
        EXPECT_EQ(block->boxMin[1], -2.0f);
        EXPECT_EQ(block->boxMax[2], 3.0f);
        ASSERT_EQ(block->nodeCount, 3);
        EXPECT_EQ(block->nodes[0], 0x40000007u);  // kind 5 keeps its low two bits
        EXPECT_EQ(block->nodes[2], 0x80000123u);
        ASSERT_EQ(block->indexCount, 2);
        EXPECT_EQ(block->indices[1], 9u);
        ASSERT_EQ(block->cellCount, 2);
        EXPECT_EQ(block->cells[0], 1.0f);
        EXPECT_EQ(block->cells[24], 1.0f);
        EXPECT_EQ(block->cells[25], 0.0f);
        EXPECT_EQ(block->cells[49], 0.0f);
    }
    EXPECT_EQ(heap.LiveBlocks(), 1u);  // each load frees the block before

    modelwriter::LightFieldSource summed = SmallField(3);
    summed.cells = {FilledCell(0.25f), FilledCell(1.0f)};
    summed.secondCells = {FilledCell(0.5f)};  // shorter than the first array
    auto bytes = modelwriter::WriteLightFieldFile(summed);
    ASSERT_TRUE(field.Parse(bytes.data(), bytes.size()));
    const LightFieldBlock* block = field.GetBlock();
    EXPECT_EQ(block->cells[0], 0.75f);
    EXPECT_EQ(block->cells[23], 0.75f);
    EXPECT_EQ(block->cells[24], 0.25f);  // the last value is the first array's alone
    EXPECT_EQ(block->cells[25], 1.0f);   // no second record: nothing added
    EXPECT_EQ(block->cells[48], 1.0f);

    field.OnUnload(nullptr, 0);
    EXPECT_EQ(field.GetBlock(), nullptr);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// Where in the file's content (after its 32-byte header) the counts and offsets sit.
constexpr size_t kContent = 32;
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

TEST(ResVantelLightField, RefusesFilesThatDoNotFitTheirBytes) {
    const auto good = modelwriter::WriteLightFieldFile(SmallField(2));
    auto version0 = modelwriter::WriteLightFieldFile(SmallField(2));
    PutBigEndian(version0, 4, 0);
    auto version4 = version0;
    PutBigEndian(version4, 4, 4);
    auto hugeNodes = good;
    PutBigEndian(hugeNodes, kContent + 24, 0x10000000);
    auto hugeCells = good;
    PutBigEndian(hugeCells, kContent + 32, 0xFFFFFFFF);
    auto farIndices = good;
    PutBigEndian(farIndices, kContent + 44, 0x7FFFFFF0);
    auto badTable = good;
    PutBigEndian(badTable, 16, 0xFFFFFF00);
    auto summedMissingSecond = modelwriter::WriteLightFieldFile(SmallField(3));
    PutBigEndian(summedMissingSecond, kContent + 48, 1000);  // a second array larger than the file

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version 0", version0},
        {"version 4", version4},
        {"node count past the file", hugeNodes},
        {"cell count past the file", hugeCells},
        {"index array outside the file", farIndices},
        {"offset table outside the file", badTable},
        {"second cells past the file", summedMissingSecond},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"too short for a header", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
    };
    test_support::CountingAllocator heap;
    ResVantelLightField field(&heap);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ok = good;
        ASSERT_TRUE(field.Parse(ok.data(), ok.size()));
        std::vector<uint8_t> copy = c.bytes;
        const char* reason = nullptr;
        EXPECT_FALSE(field.Parse(copy.data(), copy.size(), &reason));
        EXPECT_NE(reason, nullptr);
        EXPECT_EQ(field.GetBlock(), nullptr);
        EXPECT_EQ(heap.LiveBlocks(), 0u);
    }
}

TEST(ResVantelLightField, BuildsNothingWhenMemoryRunsOut) {
    test_support::CountingAllocator heap;
    heap.SetRefuseAll(true);
    ResVantelLightField field(&heap);
    auto bytes = modelwriter::WriteLightFieldFile(SmallField(1));
    EXPECT_FALSE(field.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(field.GetBlock(), nullptr);
}

}  // namespace
