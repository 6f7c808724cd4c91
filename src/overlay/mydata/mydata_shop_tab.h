#pragma once
#include <cstdint>

#include "src/overlay/mydata/mydata_tab_base.h"

struct SaveMainBlock;

namespace app::ui {

// What the shop shares with its tab and pop-up: the cursor, the tab row, a request to go back
// to it, the pop-up asked for and whether something was bought.
struct ShopScreenState {
    static constexpr int32_t kNoPopup = 3;
    int32_t cursor = 0;
    int32_t pendingPopup = kNoPopup;
    bool tabRow = true;
    bool backRequest = false;
    bool dirty = false;
};

enum ShopPopupKind : int32_t { kShopConfirm = 0, kShopObtained = 1, kShopShortOfPoints = 2 };

// The one tab object of the shop's five tabs: a grid of the tab's goods, each marked sold
// once bought, and the info panel with the name, help and price of the item under the cursor.
class MydataShop_Tab final : public Mydata_TabBase {
public:
    MydataShop_Tab(ShopScreenState& screen, MydataView& view, SaveMainBlock& record);

    // The tab of this kind becomes the one shown (a kind past the last is the first).
    void Enter(int32_t kind);
    void Show() override { Enter(kind_); }
    void Leave() override;
    void Focus() override;
    void Unfocus() override;
    bool SetCursor(int32_t index) override;
    [[nodiscard]] int32_t GetItemCount() const override;
    [[nodiscard]] int32_t Neighbour(int32_t item, MydataDirection direction) const override;
    [[nodiscard]] const char* TitleKey() const override;
    // Decide on an item asks for the pop-up that fits it: bought before, affordable or not.
    void Decide();
    // The sold marks of the tab's items, after a purchase.
    void ShowSoldMarks();

    [[nodiscard]] int32_t GetKind() const { return kind_; }

private:
    void ShowInfo();
    void ShowCursor();

    ShopScreenState& screen_;
    MydataView& view_;
    SaveMainBlock& record_;
    int32_t kind_ = 0;
    bool inItems_ = false;
};

}  // namespace app::ui
