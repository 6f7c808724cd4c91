// The shop's goods in the main save record: prices, the points spent and the bit each item
// bought sets.
#include "src/overlay/mydata/mydata_shop_items.h"

#include <gtest/gtest.h>

#include "src/game/state/save_blocks.h"

namespace app::ui {
namespace {

// Record byte 4104 the points; the bought bits from byte 4106.
uint8_t& ShopByte(SaveMainBlock& record, size_t recordByte) { return record.unlockFlags[recordByte - 4104]; }

void SetShopPoints(SaveMainBlock& record, uint32_t points) {
    ShopByte(record, 4104) = static_cast<uint8_t>(points);
    ShopByte(record, 4105) = static_cast<uint8_t>(points >> 8);
}

TEST(ShopItems, BuyingWithEnoughPointsSpendsThemAndWithTooFewChangesNothing) {
    SaveMainBlock record{};
    SetShopPoints(record, 99);
    EXPECT_FALSE(ShopItems::CanAfford(record, 0, 0));
    EXPECT_FALSE(ShopItems::Buy(record, 0, 0));
    EXPECT_EQ(ShopItems::Points(record), 99u);
    EXPECT_FALSE(ShopItems::IsOwned(record, 0, 0));
    SetShopPoints(record, 100);
    EXPECT_TRUE(ShopItems::Buy(record, 0, 0));
    EXPECT_EQ(ShopItems::Points(record), 0u);
    EXPECT_TRUE(ShopItems::IsOwned(record, 0, 0));
    EXPECT_EQ(ShopByte(record, 4106), 0x01);
}

TEST(ShopItems, EachItemHasItsOwnBit) {
    struct Case {
        int32_t tab;
        int32_t item;
        size_t recordByte;
        uint8_t bit;
    };
    const Case cases[] = {
        {0, 6, 4106, 0x40},  {1, 0, 4107, 0x01}, {2, 0, 4108, 0x01},  {2, 8, 4109, 0x01},
        {2, 21, 4110, 0x20}, {3, 0, 4112, 0x01}, {3, 34, 4116, 0x04}, {4, 0, 4116, 0x08},
        {4, 34, 4120, 0x20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.tab << "/" << test.item);
        SaveMainBlock record{};
        SetShopPoints(record, 60000);
        ASSERT_TRUE(ShopItems::Buy(record, test.tab, test.item));
        EXPECT_EQ(ShopByte(record, test.recordByte), test.bit);
        EXPECT_EQ(60000u - ShopItems::Points(record), ShopItems::Price(test.tab, test.item));
        EXPECT_TRUE(ShopItems::IsOwned(record, test.tab, test.item));
    }
}

TEST(ShopItems, ItemsOutsideATabAreNeitherSoldNorOwned) {
    SaveMainBlock record{};
    SetShopPoints(record, 5000);
    for (const auto& [tab, item] : {std::pair{0, 7}, std::pair{2, 22}, std::pair{4, 35}, std::pair{5, 0}, std::pair{0, -1}}) {
        EXPECT_EQ(ShopItems::Price(tab, item), 0u);
        EXPECT_FALSE(ShopItems::IsOwned(record, tab, item));
        EXPECT_TRUE(ShopItems::CanAfford(record, tab, item));
        EXPECT_FALSE(ShopItems::Buy(record, tab, item));
    }
    EXPECT_EQ(ShopItems::Points(record), 5000u);
}

TEST(ShopItems, PricesNamesAndPictures) {
    EXPECT_EQ(ShopItems::Price(1, 6), 1200u);
    EXPECT_EQ(ShopItems::Price(2, 3), 1000u);
    EXPECT_EQ(ShopItems::Price(4, 10), 100u);
    EXPECT_EQ(ShopItems::NameKey(0, 0), "gumoskin_name04");
    EXPECT_EQ(ShopItems::NameKey(2, 20), "chara_name_20");
    EXPECT_EQ(ShopItems::NameKey(2, 21), "chara_name_24");
    EXPECT_EQ(ShopItems::NameKey(4, 0), "playericon_131");
    EXPECT_EQ(ShopItems::IconTexture(4, 0), 132);
    EXPECT_EQ(ShopItems::IconLabel(4, 34), 165);
    EXPECT_STREQ(ShopItems::TitleKey(3), ShopItems::TitleKey(4));
    EXPECT_EQ(ShopItems::ConfirmKey(1, 2), "mydata_kloskin_popup_help02");
    EXPECT_EQ(ShopItems::ConfirmKey(3, 2), "mydata_icon_help00");
}

}  // namespace
}  // namespace app::ui
