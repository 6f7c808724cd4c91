#include "src/overlay/mydata/mydata_shop_items.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "src/game/state/save_blocks.h"

namespace app::ui {
namespace {

// The shop's bytes at the start of the record's unlock area (record byte 4104): the points
// (16 bits), the blob skins' bits, the four-block skins' bits, the voices' 24 bits, and from
// byte 4112 the icons' 96 bits in three words.
constexpr size_t kShopPointsByte = 0;
constexpr size_t kShopBlobSkinByte = 2;
constexpr size_t kShopBlockSkinByte = 3;
constexpr size_t kShopVoiceByte = 4;
constexpr size_t kShopIconByte = 8;
constexpr int32_t kShopIconBits = 96;
static_assert(offsetof(SaveMainBlock, unlockFlags) == 4104);

constexpr int32_t kShopItemCounts[ShopItems::kTabCount] = {7, 7, 22, 35, 35};
constexpr int32_t kShopColumns[ShopItems::kTabCount] = {4, 4, 6, 7, 7};
constexpr uint32_t kShopSkinPrices[7] = {100, 200, 350, 500, 750, 900, 1200};
constexpr uint32_t kShopVoicePrice = 1000;
constexpr uint32_t kShopIconPrice = 100;
// Skin names start at the fifth look; the last voice is that of character 24.
constexpr int32_t kShopFirstSkinName = 4;
constexpr int32_t kShopLastVoiceCharacter = 24;
constexpr int32_t kShopLastIconLabel = 165;
constexpr const char* kShopTitleKeys[ShopItems::kTabCount] = {"mydata_shop_text02", "mydata_shop_text03",
                                                            "mydata_shop_text04", "mydata_shop_text05",
                                                            "mydata_shop_text05"};

bool IsShopItem(int32_t tab, int32_t item) {
    return tab >= 0 && tab < ShopItems::kTabCount && item >= 0 && item < kShopItemCounts[tab];
}

// The byte and bit of an item's "bought" mark; false when it has none.
bool ShopBit(int32_t tab, int32_t item, size_t* byte, uint8_t* bit) {
    if (!IsShopItem(tab, item)) return false;
    switch (tab) {
        case 0:
        case 1:
            *byte = tab == 0 ? kShopBlobSkinByte : kShopBlockSkinByte;
            *bit = static_cast<uint8_t>(1u << item);
            return true;
        case 2:
            *byte = kShopVoiceByte + static_cast<size_t>(item / 8);
            *bit = static_cast<uint8_t>(1u << (item % 8));
            return true;
        default: {
            const int32_t n = (tab - 3) * ShopItems::kIconsPerPage + item;
            if (n >= kShopIconBits) return false;
            *byte = kShopIconByte + static_cast<size_t>(n / 32) * 4 + static_cast<size_t>((n % 32) / 8);
            *bit = static_cast<uint8_t>(1u << (n % 8));
            return true;
        }
    }
}

std::string ShopFormat(const char* format, int32_t value) {
    char text[48];
    std::snprintf(text, sizeof(text), format, static_cast<int>(value));
    return text;
}

}  // namespace

int32_t ShopItems::ItemCount(int32_t tab) { return tab >= 0 && tab < kTabCount ? kShopItemCounts[tab] : 0; }

int32_t ShopItems::Columns(int32_t tab) { return tab >= 0 && tab < kTabCount ? kShopColumns[tab] : 1; }

uint32_t ShopItems::Price(int32_t tab, int32_t item) {
    if (!IsShopItem(tab, item)) return 0;
    if (tab < 2) return kShopSkinPrices[item];
    return tab == 2 ? kShopVoicePrice : kShopIconPrice;
}

uint32_t ShopItems::Points(const SaveMainBlock& record) {
    return record.unlockFlags[kShopPointsByte] | static_cast<uint32_t>(record.unlockFlags[kShopPointsByte + 1]) << 8;
}

bool ShopItems::IsOwned(const SaveMainBlock& record, int32_t tab, int32_t item) {
    size_t byte = 0;
    uint8_t bit = 0;
    return ShopBit(tab, item, &byte, &bit) && (record.unlockFlags[byte] & bit) != 0;
}

bool ShopItems::CanAfford(const SaveMainBlock& record, int32_t tab, int32_t item) {
    return !IsShopItem(tab, item) || Points(record) >= Price(tab, item);
}

bool ShopItems::Buy(SaveMainBlock& record, int32_t tab, int32_t item) {
    size_t byte = 0;
    uint8_t bit = 0;
    if (!ShopBit(tab, item, &byte, &bit)) return false;
    const uint32_t points = Points(record);
    const uint32_t price = Price(tab, item);
    if (points < price) return false;
    const uint32_t left = points - price;
    record.unlockFlags[kShopPointsByte] = static_cast<uint8_t>(left);
    record.unlockFlags[kShopPointsByte + 1] = static_cast<uint8_t>(left >> 8);
    record.unlockFlags[byte] |= bit;
    return true;
}

int32_t ShopItems::IconLabel(int32_t tab, int32_t item) {
    return std::clamp(kFirstIconLabel + item + kIconsPerPage * (tab - 3), kFirstIconLabel, kShopLastIconLabel);
}

int32_t ShopItems::IconTexture(int32_t tab, int32_t item) { return IconLabel(tab, item) + 1; }

std::string ShopItems::NameKey(int32_t tab, int32_t item) {
    switch (tab) {
        case 0: return ShopFormat("gumoskin_name%02d", item + kShopFirstSkinName);
        case 1: return ShopFormat("kloskin_name%02d", item + kShopFirstSkinName);
        case 2: return ShopFormat("chara_name_%02d", item == ItemCount(2) - 1 ? kShopLastVoiceCharacter : item);
        default: return ShopFormat("playericon_%03d", IconLabel(tab, item));
    }
}

std::string ShopItems::HelpKey(int32_t tab, int32_t item) {
    switch (tab) {
        case 0: return ShopFormat("mydata_gumoskin_help%02d", item);
        case 1: return ShopFormat("mydata_kloskin_help%02d", item);
        case 2: return ShopFormat("mydata_voice_help%02d", item);
        default: return "mydata_icon_help01";
    }
}

std::string ShopItems::ConfirmKey(int32_t tab, int32_t item) {
    switch (tab) {
        case 0: return ShopFormat("mydata_gumoskin_popup_help%02d", item);
        case 1: return ShopFormat("mydata_kloskin_popup_help%02d", item);
        case 2: return ShopFormat("mydata_voice_popup_help%02d", item);
        default: return "mydata_icon_help00";
    }
}

const char* ShopItems::ObtainedKey(int32_t tab) {
    if (tab < 2) return "mydata_other_popup_help01";
    return tab == 2 ? "mydata_other_popup_help02" : "mydata_other_popup_help03";
}

const char* ShopItems::TitleKey(int32_t tab) { return tab >= 0 && tab < kTabCount ? kShopTitleKeys[tab] : ""; }

}  // namespace app::ui
