#pragma once
#include <cstdint>

#include "src/overlay/mydata/mydata_shop_tab.h"

namespace app::ui {

// The shop's pop-up: the question before buying (yes or no, the cursor starting on no) and the
// notices with one button; the screen has written its words before it opens.
class MydataShop_Popup {
public:
    static constexpr int32_t kButtonNo = 0;
    static constexpr int32_t kButtonYes = 1;
    static constexpr int32_t kButtonOk = 2;
    static constexpr int32_t kCancelled = -1;

    explicit MydataShop_Popup(MydataView& view) : view_(view) {}

    // Opens with a kind of ShopPopupKind for the item under decision.
    void Enter(int32_t kind, int32_t item);
    // One frame; true once the pop-up has closed, its answer then read.
    bool Update();
    void MoveCursor();
    void Decide();
    void Cancel();

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] int32_t GetItem() const { return item_; }
    [[nodiscard]] int32_t GetAnswer() const { return cursor_; }

private:
    void ShowButtons();
    void RequestClose();

    MydataView& view_;
    int32_t kind_ = kShopConfirm;
    int32_t item_ = 0;
    int32_t cursor_ = kButtonNo;
    bool open_ = false;
    bool closing_ = false;
};

}  // namespace app::ui
