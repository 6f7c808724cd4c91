#include "src/ui/outgameobject/common_menu_ov_core.h"

#include <algorithm>
#include <cstring>

#include "src/graphic/bmp_hit_mask.h"
#include "src/graphic/tarvenol/display.h"
#include "src/system/input.h"

namespace app::ui {

void ToCentredPoint(const float pointer[2], float out[2]) {
    out[0] = pointer[0] - kVirtualPictureWidth / 2.0f;
    out[1] = kVirtualPictureHeight / 2.0f - pointer[1];
}

void CommonMenuOVCore::BeginMenuFrame() {
    if (!frameGuard_) {
        const bool arrows = MenuInput()->GetArrowPressCount(0) != 0;
        if (throttle_.BeginFrame(arrows)) OnCursorSettled(MenuCursor());
        frameGuard_ = true;
    }
    decidedByButton_ = false;
}

void CommonMenuOVCore::PointerStep(const float point[2]) {
    if (pointerState_ == kPointerIdle) {
        pointerState_ = kPointerBegan;
        holdRepeat_ = HoldRepeat{};
        clickGuard_.Press(point[0], point[1]);
    } else if (pointerState_ == kPointerBegan) {
        // The first held frame: no time has been counted yet, only the place moves.
        pointerState_ = kPointerHeldDown;
        clickGuard_.Press(point[0], point[1]);
    }
    OnPointer(point, pointerState_);
}

bool CommonMenuOVCore::UpdateItemHoldRepeat(int32_t item, int32_t* kind) {
    const MenuItem* entry = ItemAt(item);
    if (entry == nullptr || !entry->holdRepeats) return true;
    const int32_t before = *kind;
    *kind = holdRepeat_.Step(before, entry->longFirstDelay);
    return *kind != kPointerNone;
}

void CommonMenuOVCore::OnPointer(const float point[2], int32_t kind) {
    const int32_t item = FindItemAt(point, hitMaskMode_);
    if (item < 0) {
        if (MenuCursor() != -1) clickCancelled_ = true;
        return;
    }
    itemPressed_ = false;
    const bool pressOrHeld = kind == kPointerPress || kind == kPointerHeld;
    if (pressOrHeld || kind == kPointerClick) {
        if (!UpdateItemHoldRepeat(item, &kind)) return;
    }
    if (kind == kPointerPress || kind == kPointerHeld) itemPressed_ = true;
    SetCursor(item, kind);
}

void CommonMenuOVCore::SetCursor(int32_t item, int32_t mode) {
    switch (mode) {
        case kModePress:
        case kModeHover:
            if (item != GetCursorIndex()) {
                PlaceMenuCursor(item);
                (void)OnCursorMove(item);
                if (mode == kModeHover) clickCancelled_ = true;
            }
            break;
        case kModeClick:
            OnAction(kActionDecide, item);
            EndMenuSettle();
            break;
        case kModeHoldEnded:
            OnCursorSettled(item);
            break;
        default:
            break;
    }
}

bool CommonMenuOVCore::UpdatePendingAnimation() {
    if (!pending_) return false;
    if (IsPendingAnimationEnded() && !OnAnimationEnd(pendingName_, pendingKind_)) {
        OnPendingForgotten();
        pending_ = false;
    }
    return true;
}

bool CommonMenuOVCore::MarkPendingByName(const char* layerName, int32_t kind) {
    const size_t length = layerName != nullptr ? strnlen(layerName, kPendingNameCapacity) : 0;
    const size_t kept = std::min(length, kPendingNameCapacity - 1);
    if (kept > 0) std::memcpy(pendingName_, layerName, kept);
    pendingName_[kept] = '\0';
    pendingByReference_ = false;
    if (length >= kPendingNameCapacity) return false;  // too long to wait for
    pendingKind_ = kind;
    pending_ = true;
    return true;
}

void CommonMenuOVCore::MarkPendingByReference(int32_t kind) {
    pendingByReference_ = true;
    pendingKind_ = kind;
    pending_ = true;
}

bool CommonMenuOVCore::IsButtonInputEnabled() { return inputEnabled_ && !pending_ && pointerEnabled_; }

void CommonMenuOVCore::OnButtonEvent(int32_t buttonId, int32_t kind) {
    constexpr int32_t kReturnButtonDecide = 1;
    constexpr int32_t kReturnButtonCancel = 2;
    if (kind == kEventPress && buttonId < kMenuButtonLimit) {
        clickCancelled_ = true;
        if (pointerState_ != kPointerBegan && pointerState_ != kPointerHeldDown) {
            pointerState_ = kPointerBegan;
            holdRepeat_ = HoldRepeat{};
        }
        return;
    }
    if (kind != kEventDecide) return;
    if (buttonId == kReturnButtonDecide) decidedByButton_ = true;
    if (buttonId == kReturnButtonCancel) OnButtonDecide(0, kActionCancel);
}

MenuItem* CommonMenuOVCore::ItemAt(int32_t item) {
    return item >= 0 && item < itemCount_ ? &items_[static_cast<size_t>(item)] : nullptr;
}

void CommonMenuOVCore::InitItems(int32_t count) {
    if (itemCount_ != 0 || !items_.empty() || count <= 0) return;
    hitMaskMode_ = false;
    itemCount_ = count;
    items_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        items_[static_cast<size_t>(i)] = MenuItem{};
        items_[static_cast<size_t>(i)].index = i;
    }
}

void CommonMenuOVCore::ClearItems() {
    itemCount_ = 0;
    items_.clear();
}

void CommonMenuOVCore::SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats) {
    if (MenuItem* entry = ItemAt(item)) entry->Place(topLeft, size, holdRepeats);
}

void CommonMenuOVCore::SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats) {
    if (MenuItem* entry = ItemAt(item)) entry->Place(cast, holdRepeats);
}

void CommonMenuOVCore::SetItemId(int32_t item, int32_t id, bool holdRepeats) {
    MenuItem* entry = ItemAt(item);
    if (entry == nullptr) return;
    entry->enabled = true;
    entry->holdRepeats = holdRepeats;
    entry->longFirstDelay = true;
    entry->id = id;
}

void CommonMenuOVCore::SetItemEnabled(int32_t item, bool enabled) {
    if (MenuItem* entry = ItemAt(item)) entry->enabled = enabled;
}

void CommonMenuOVCore::SetItemRepeatDelay(int32_t item, bool longFirstDelay) {
    if (MenuItem* entry = ItemAt(item)) entry->longFirstDelay = longFirstDelay;
}

int32_t CommonMenuOVCore::DisableAllItems() {
    for (int32_t i = 0; i < itemCount_; ++i) items_[static_cast<size_t>(i)].enabled = false;
    return itemCount_;
}

int32_t CommonMenuOVCore::FindItemAt(const float point[2], bool useMask) const {
    if (useMask) {
        const auto id = static_cast<int32_t>(hitMask_.GetValue(static_cast<int32_t>(point[0]), static_cast<int32_t>(point[1])));
        for (int32_t i = 0; i < itemCount_; ++i) {
            const MenuItem& item = items_[static_cast<size_t>(i)];
            if ((item.enabled || maskFindsDisabled_) && item.id == id) return i;
        }
        return -1;
    }
    for (int32_t i = 0; i < itemCount_; ++i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        if (item.enabled && item.HoldsPointer(point)) return i;
    }
    return -1;
}

void CommonMenuOVCore::CancelPointerClick(int32_t mode) {
    if (mode == kModeHover) clickCancelled_ = true;
}

bool CommonMenuOVCore::IsItemHoldRepeating(int32_t item) const {
    const bool repeats = item >= 0 && item < itemCount_ && items_[static_cast<size_t>(item)].holdRepeats;
    return repeats && holdRepeat_.IsRepeating();
}

bool CommonMenuOVCore::IsPointerActive() const {
    if (pointerState_ >= kPointerBegan && pointerState_ <= kPointerReleased) return true;
    return MenuInput()->IsPressed(0, Input::button::kMouseDecide) || MenuInput()->IsHold(0, Input::button::kMouseDecide);
}

}  // namespace app::ui
