#include "src/overlay/replay/battle_history_parts.h"

#include <gtest/gtest.h>

#include <vector>

namespace Gumo::P2P {
namespace battle_history_parts_test {

namespace icons = battle_history_icons;

TEST(BattleHistoryLayerPool, AnEmptyPoolGivesNoneAndAFullOneTakesNone) {
    BattleHistoryLayerPool pool;
    EXPECT_EQ(pool.Take(), nullptr);
    EXPECT_FALSE(pool.Give(nullptr));
    // Stand-in addresses: the pool only keeps the handles.
    std::vector<int> stand(BattleHistoryLayerPool::kCapacity + 1);
    std::vector<rk::ui::LayerController*> layers;
    for (int& place : stand) layers.push_back(reinterpret_cast<rk::ui::LayerController*>(&place));
    for (uint32_t i = 0; i < BattleHistoryLayerPool::kCapacity; ++i) EXPECT_TRUE(pool.Give(layers[i])) << i;
    EXPECT_FALSE(pool.Give(layers[BattleHistoryLayerPool::kCapacity]));
    EXPECT_EQ(pool.GetCount(), BattleHistoryLayerPool::kCapacity);
    for (uint32_t i = BattleHistoryLayerPool::kCapacity; i-- > 0;) EXPECT_EQ(pool.Take(), layers[i]);
    EXPECT_EQ(pool.Take(), nullptr);
    EXPECT_EQ(pool.GetCount(), 0u);
}

TEST(BattleHistoryIcons, BlockIconsShowOnlyTheSevenPieces) {
    for (uint8_t attribute : {0, 8, 200}) EXPECT_EQ(icons::BlockIconCrop(attribute), 0u) << int{attribute};
    for (uint8_t attribute = 1; attribute <= 7; ++attribute) EXPECT_EQ(icons::BlockIconCrop(attribute), attribute);
}

TEST(BattleHistoryIcons, GarbageIconsStayInsideTheirCrops) {
    const std::array<int32_t, icons::kGarbageSlots> none = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(icons::GarbageIconCrops(0, false, false), none);
    EXPECT_EQ(icons::GarbageIconCrops(-40, false, false), none);
    EXPECT_EQ(icons::GarbageIconCrops(500, true, false), none) << "a kind without garbage icons";
    const auto one = icons::GarbageIconCrops(1, false, false);
    EXPECT_EQ(one[0], 0) << "one of the smallest denomination";
    EXPECT_EQ(one[1], icons::kHidden);
    for (int32_t amount : {1, 6, 7, 30, 31, 181, 720, 5000, INT32_MAX}) {
        for (bool second : {false, true}) {
            const auto crops = icons::GarbageIconCrops(amount, false, second);
            EXPECT_NE(crops[0], icons::kHidden) << amount;
            for (int32_t crop : crops) {
                EXPECT_TRUE(crop == icons::kHidden || (crop >= 0 && crop <= 6)) << amount << " " << crop;
            }
        }
    }
}

}  // namespace battle_history_parts_test
}  // namespace Gumo::P2P
