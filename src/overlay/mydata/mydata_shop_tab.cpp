#include "src/overlay/mydata/mydata_shop_tab.h"

#include <cstdio>
#include <string>

#include "src/overlay/mydata/mydata_shop_items.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr const char* kShopHeaderLayer = "setting_panel";
constexpr const char* kShopInfoLayer = "info_panel";
constexpr const char* kShopInfoPictures[] = {"pic_gmskin", "pic_klotskin", "pic_voice"};
// The info panel's look of each tab.
constexpr const char* kShopInfoAnimations[ShopItems::kTabCount] = {"gmskin", "klotskin", "voice", "playericon",
                                                                  "playericon"};

std::string ShopTabLayer(int32_t kind) { return "tab_Shop" + std::to_string(kind); }

std::string ShopCast(const char* what, int32_t kind, int32_t item) {
    return std::string(what) + "_" + std::to_string(kind) + "_" + std::to_string(item);
}

void PlayShopHeader(MydataView& view, const char* animation, int32_t kind) {
    view.Play(kShopHeaderLayer, (std::string(animation) + std::to_string(kind)).c_str());
}

}  // namespace

MydataShop_Tab::MydataShop_Tab(ShopScreenState& screen, MydataView& view, SaveMainBlock& record)
    : screen_(screen), view_(view), record_(record) {}

int32_t MydataShop_Tab::GetItemCount() const { return ShopItems::ItemCount(kind_); }

const char* MydataShop_Tab::TitleKey() const { return ShopItems::TitleKey(kind_); }

void MydataShop_Tab::Enter(int32_t kind) {
    kind_ = kind >= 0 && kind < ShopItems::kTabCount ? kind : 0;
    PlayShopHeader(view_, "next_on", kind_);
    view_.SetLayerVisible(ShopTabLayer(kind_).c_str(), true);
    inItems_ = false;
    ShowSoldMarks();
    (void)SetCursor(0);
}

void MydataShop_Tab::Leave() {
    view_.SetLayerVisible(ShopTabLayer(kind_).c_str(), false);
    inItems_ = false;
}

void MydataShop_Tab::Focus() {
    inItems_ = true;
    PlayShopHeader(view_, "off", kind_);
    (void)SetCursor(0);
}

void MydataShop_Tab::Unfocus() {
    inItems_ = false;
    PlayShopHeader(view_, "on", kind_);
    (void)SetCursor(0);
}

bool MydataShop_Tab::SetCursor(int32_t index) {
    if (index >= kLeaveUpward) {
        screen_.backRequest = true;
        screen_.cursor = 0;
        return true;
    }
    if (index < 0 || index >= GetItemCount()) return false;
    screen_.cursor = index;
    ShowCursor();
    ShowInfo();
    return true;
}

// A grid of the tab's columns, filled row by row; up from the top row leaves for the tab row,
// left and right stop at the row's ends.
int32_t MydataShop_Tab::Neighbour(int32_t item, MydataDirection direction) const {
    const int32_t count = GetItemCount();
    const int32_t columns = ShopItems::Columns(kind_);
    if (item < 0 || item >= count) return -1;
    const int32_t column = item % columns;
    switch (direction) {
        case MydataDirection::kUp: return item < columns ? kLeaveUpward : item - columns;
        case MydataDirection::kDown: return item + columns < count ? item + columns : -1;
        case MydataDirection::kLeft: return column > 0 ? item - 1 : -1;
        case MydataDirection::kRight: return column + 1 < columns && item + 1 < count ? item + 1 : -1;
    }
    return -1;
}

void MydataShop_Tab::Decide() {
    if (!inItems_) return;
    const int32_t item = screen_.cursor;
    if (ShopItems::IsOwned(record_, kind_, item)) screen_.pendingPopup = kShopObtained;
    else if (ShopItems::CanAfford(record_, kind_, item)) screen_.pendingPopup = kShopConfirm;
    else screen_.pendingPopup = kShopShortOfPoints;
    view_.Cue(kCueDecide);
}

void MydataShop_Tab::ShowSoldMarks() {
    const std::string layer = ShopTabLayer(kind_);
    for (int32_t item = 0; item < GetItemCount(); ++item) {
        view_.SetCastVisible(layer.c_str(), ShopCast("shop_sold", kind_, item).c_str(),
                             ShopItems::IsOwned(record_, kind_, item));
    }
}

void MydataShop_Tab::ShowCursor() {
    const std::string layer = ShopTabLayer(kind_);
    for (int32_t item = 0; item < GetItemCount(); ++item) {
        view_.SetCastVisible(layer.c_str(), ShopCast("shop_cursor", kind_, item).c_str(),
                             inItems_ && screen_.cursor == item);
    }
}

void MydataShop_Tab::ShowInfo() {
    const int32_t item = screen_.cursor;
    view_.Play(kShopInfoLayer, kShopInfoAnimations[kind_]);
    view_.SetText("sysf_item_name", ShopItems::NameKey(kind_, item).c_str());
    if (kind_ >= 3) view_.SetTextVariableKey("sysf_item_help", "playericon_label", ShopItems::NameKey(kind_, item).c_str());
    view_.SetText("sysf_item_help", ShopItems::HelpKey(kind_, item).c_str());
    // The goods' pictures stand in the info panel's picture lists in item order, the icons' two
    // pages one after the other.
    if (kind_ < 3) view_.SetCastPattern(kShopInfoLayer, kShopInfoPictures[kind_], item);
    if (kind_ >= 3) view_.SetCastPattern(kShopInfoLayer, "pic_playericon", (kind_ - 3) * ShopItems::kIconsPerPage + item);
    view_.SetTextVariable("sysf_item_price", "shop_price", std::to_string(ShopItems::Price(kind_, item)));
    view_.SetText("sysf_item_price", ShopItems::IsOwned(record_, kind_, item) ? "mydata_shop_sold" : "mydata_shop_price");
}

}  // namespace app::ui
