#include "src/ui/outgameobject/popup_controller_core.h"

#include <algorithm>

namespace app::ui {

void PopupControllerCore::GetResults(int32_t* values, int32_t* count) const {
    std::copy_n(results_.begin(), resultCount_, values);
    *count = resultCount_;
}

void PopupControllerCore::SetResults(const int32_t* values, int32_t count) {
    resultCount_ = std::clamp<int32_t>(count, 0, static_cast<int32_t>(kResultCapacity));
    std::copy_n(values, resultCount_, results_.begin());
}

void PopupControllerCore::Update() {
    if (animating_ && IsWindowAnimationEnded()) {
        animating_ = false;
        if (animationKind_ == kAnimOpening) {
            OnOpened();
        } else if (animationKind_ == kAnimClosing) {
            OnClosed();
            ShowScene(false);
            open_ = false;
        } else {
            OnAnimationEnd();
        }
    }
    OnUpdate();
}

void PopupControllerCore::Open() {
    if (open_) return;
    open_ = true;
    ShowScene(true);
    PlayWindowAnimation(true);
    OnOpen();
}

void PopupControllerCore::Close() {
    if (!open_) return;
    PlayWindowAnimation(false);
    OnClose();
}

void PopupControllerCore::CloseAndOpenPopup(int32_t index) {
    chain_ = true;
    nextPopup_ = index;
    Close();
}

void PopupControllerCore::InitItems(int32_t count) {
    if (itemCount_ != 0 || count <= 0) return;
    itemCount_ = count;
    items_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        items_[static_cast<size_t>(i)].index = i;
        items_[static_cast<size_t>(i)].enabled = false;
    }
}

void PopupControllerCore::ClearItemTable() {
    items_.clear();
    itemCount_ = 0;
}

MenuItem* PopupControllerCore::ItemAt(int32_t item) {
    return item >= 0 && item < itemCount_ ? &items_[static_cast<size_t>(item)] : nullptr;
}

int32_t PopupControllerCore::FindItem(const float pointer[2], bool enabledOnly) const {
    for (int32_t i = 0; i < itemCount_; ++i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        if ((item.enabled || !enabledOnly) && item.HoldsPointer(pointer)) return i;
    }
    return -1;
}

bool PopupControllerCore::PointItem(const float pointer[2], int32_t kind) {
    const int32_t item = FindItem(pointer, true);
    hoveredItem_ = item;
    if (item < 0) return false;
    const MenuItem& entry = items_[static_cast<size_t>(item)];
    itemPressed_ = false;
    if (kind == kPointerPress) clickCancelled_ = false;
    if (entry.holdRepeats && (kind == kPointerPress || kind == kPointerHeld || kind == kPointerClick)) {
        kind = holdRepeat_.Step(kind, entry.longFirstDelay);
        if (kind == kPointerNone) return true;
    }
    if (kind == kPointerPress || kind == kPointerHeld) itemPressed_ = true;
    SetCursor(item, kind);
    itemPressed_ = false;
    return true;
}

void PopupControllerCore::SetCursor(int32_t item, int32_t mode) {
    switch (mode) {
        case kPointerPress:
        case kPointerHeld:
            if (item != cursor_ && OnCursorMove(item)) {
                cursor_ = item;
                if (mode == kPointerHeld) clickCancelled_ = true;
            }
            break;
        case kPointerClick:
            if (!clickCancelled_) OnAction(CommonMenuOVCore::kActionDecide, item);
            break;
        case kPointerHoldEnded:
            OnHoldEnd(item);
            break;
        default:
            break;
    }
}

}  // namespace app::ui
