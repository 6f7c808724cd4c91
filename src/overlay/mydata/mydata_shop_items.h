#pragma once
#include <cstdint>
#include <string>

struct SaveMainBlock;

namespace app::ui {

// The shop's goods and what the main save record keeps of them: the points and a bit for
// each item bought. Five tabs: blob skins, four-block skins, voices and two pages of player
// icons. Every item is bought once.
class ShopItems {
public:
    static constexpr int32_t kTabCount = 5;
    static constexpr int32_t kIconsPerPage = 35;
    static constexpr int32_t kFirstIconLabel = 96;

    [[nodiscard]] static int32_t ItemCount(int32_t tab);
    // The columns of a tab's grid.
    [[nodiscard]] static int32_t Columns(int32_t tab);
    // 0 for an item outside the tab.
    [[nodiscard]] static uint32_t Price(int32_t tab, int32_t item);
    [[nodiscard]] static uint32_t Points(const SaveMainBlock& record);
    // False for an item outside the tab.
    [[nodiscard]] static bool IsOwned(const SaveMainBlock& record, int32_t tab, int32_t item);
    // True for an item outside the tab.
    [[nodiscard]] static bool CanAfford(const SaveMainBlock& record, int32_t tab, int32_t item);
    // Takes the price and marks the item bought; false, changing nothing, when the points fall
    // short or the item is outside the tab.
    static bool Buy(SaveMainBlock& record, int32_t tab, int32_t item);

    [[nodiscard]] static std::string NameKey(int32_t tab, int32_t item);
    [[nodiscard]] static std::string HelpKey(int32_t tab, int32_t item);
    // The question before buying.
    [[nodiscard]] static std::string ConfirmKey(int32_t tab, int32_t item);
    // The notice after an item was bought (or when an item bought before is chosen).
    [[nodiscard]] static const char* ObtainedKey(int32_t tab);
    [[nodiscard]] static const char* TitleKey(int32_t tab);
    // An icon page's picture number shown in its name, and its texture's number.
    [[nodiscard]] static int32_t IconLabel(int32_t tab, int32_t item);
    [[nodiscard]] static int32_t IconTexture(int32_t tab, int32_t item);
};

}  // namespace app::ui
