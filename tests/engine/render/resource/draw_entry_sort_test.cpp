#include "engine/render/resource/draw_entry_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

using rk::vadrel::DrawEntry;
using rk::vadrel::GatherDrawItem;
using rk::vadrel::MaterialBinding;

TEST(DepthSortKey, NearerIsLargerAndInvalidIsFixed) {
    const auto bits = [](float d) { return std::bit_cast<uint32_t>(d); };
    EXPECT_EQ(rk::vadrel::DepthSortKey(bits(1.0f), true), 0x7FFFFFFu - (0x3F800000u >> 4));
    EXPECT_GT(rk::vadrel::DepthSortKey(bits(1.0f), true), rk::vadrel::DepthSortKey(bits(2.0f), true));
    const struct {
        uint32_t bits;
        bool valid;
    } fixed[] = {{bits(5.0f), false}, {bits(-3.0f), true}, {0, true}, {bits(1e-39f), true}};
    for (const auto& c : fixed) EXPECT_EQ(rk::vadrel::DepthSortKey(c.bits, c.valid), 0x7F7FFFFu) << c.bits;
}

TEST(BucketOrder, ModesPickDirectionAndCount) {
    const auto ascending = rk::vadrel::MakeBucketOrder(1, 16);
    EXPECT_EQ(ascending.count, 16u);
    EXPECT_EQ(ascending.table[3], 3u);
    const auto descending = rk::vadrel::MakeBucketOrder(3, 16);
    EXPECT_EQ(descending.table[15], 0u);
    EXPECT_EQ(descending.table[0], 15u);
    for (uint32_t mode : {0u, 5u, 6u, 7u}) EXPECT_EQ(rk::vadrel::MakeBucketOrder(mode, 16).count, 1u) << mode;
}

class CellSort : public ::testing::Test {
protected:
    DrawEntry Entry(uint32_t key, uint32_t item) {
        DrawEntry entry;
        entry.item = &items_[item];
        entry.sortKey = key;
        return entry;
    }
    void SetUp() override {
        for (uint32_t i = 0; i < kItems; ++i) {
            bindings_[i] = {1000u + i % 3, static_cast<uint16_t>(i)};
            items_[i].binding = &bindings_[i];
            items_[i].stateKey = 0x100u + i % 3;  // three states
        }
        bindings_[1].sortNumber = 0xFFFF;
        bindings_[2].sortNumber = 0x0001;
    }
    static constexpr uint32_t kItems = 12;
    MaterialBinding bindings_[kItems];
    GatherDrawItem items_[kItems];
};

TEST_F(CellSort, KeyModesBreakTiesBySignedBindingNumber) {
    std::vector<DrawEntry> cell = {Entry(5, 0), Entry(3, 1), Entry(3, 2), Entry(1, 3)};
    ASSERT_TRUE(rk::vadrel::SortCell(cell.data(), 4, 1, rk::vadrel::MakeBucketOrder(1, 16)));
    EXPECT_EQ(cell[0].item, &items_[3]);
    EXPECT_EQ(cell[1].item, &items_[2]);  // 0x0001 before 0xFFFF
    EXPECT_EQ(cell[2].item, &items_[1]);
    EXPECT_EQ(cell[3].item, &items_[0]);
    ASSERT_TRUE(rk::vadrel::SortCell(cell.data(), 4, 2, rk::vadrel::MakeBucketOrder(2, 16)));
    EXPECT_EQ(cell[0].item, &items_[0]);
    EXPECT_EQ(cell[1].item, &items_[1]);  // descending: the smaller number first
    EXPECT_EQ(cell[3].item, &items_[3]);

    std::vector<DrawEntry> kept = {Entry(5, 0), Entry(3, 1), Entry(9, 2)};
    const std::vector<DrawEntry> before = kept;
    ASSERT_TRUE(rk::vadrel::SortCell(kept.data(), 3, 7, rk::vadrel::MakeBucketOrder(7, 16)));
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].item, before[i].item);
}

TEST_F(CellSort, StateModesGroupEqualStatesWithinDepthBuckets) {
    // Mode 3 with 16 buckets: keys with top bits 15 come before keys with top bits 0.
    std::vector<DrawEntry> cell;
    for (uint32_t i = 0; i < kItems; ++i) cell.push_back(Entry(i % 2 == 0 ? 0x00000010u : 0xF0000010u, i));
    ASSERT_TRUE(rk::vadrel::SortCell(cell.data(), kItems, 3, rk::vadrel::MakeBucketOrder(3, 16)));
    for (uint32_t i = 0; i < kItems / 2; ++i) EXPECT_EQ(cell[i].sortKey >> 28, 15u) << i;
    for (uint32_t i = kItems / 2; i < kItems; ++i) EXPECT_EQ(cell[i].sortKey >> 28, 0u) << i;

    // Mode 5: one bucket; every state's entries end up side by side, none lost.
    std::vector<DrawEntry> flat;
    for (uint32_t i = 0; i < kItems; ++i) flat.push_back(Entry(i, i));
    ASSERT_TRUE(rk::vadrel::SortCell(flat.data(), kItems, 5, rk::vadrel::MakeBucketOrder(5, 16)));
    std::vector<uint64_t> states;
    for (const DrawEntry& e : flat) {
        if (states.empty() || states.back() != e.item->binding->identity) states.push_back(e.item->binding->identity);
    }
    EXPECT_EQ(states.size(), 3u);
    std::vector<const GatherDrawItem*> seen;
    for (const DrawEntry& e : flat) seen.push_back(e.item);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), static_cast<long>(kItems));
}

TEST(StateHash, DependsOnStateKeyAndBindingIdentity) {
    MaterialBinding a{7, 0};
    MaterialBinding b{8, 0};
    GatherDrawItem first{nullptr, nullptr, &a, 42};
    GatherDrawItem second{nullptr, nullptr, &a, 42};
    GatherDrawItem third{nullptr, nullptr, &b, 42};
    GatherDrawItem fourth{nullptr, nullptr, &a, 43};
    DrawEntry e1{&first}, e2{&second}, e3{&third}, e4{&fourth};
    EXPECT_EQ(rk::vadrel::StateHash(e1), rk::vadrel::StateHash(e2));
    EXPECT_NE(rk::vadrel::StateHash(e1), rk::vadrel::StateHash(e3));
    EXPECT_NE(rk::vadrel::StateHash(e1), rk::vadrel::StateHash(e4));
    EXPECT_TRUE(rk::vadrel::SameState(e1, e2));
    EXPECT_FALSE(rk::vadrel::SameState(e1, e3));
}

}  // namespace
