#include "src/ui/outgameobject/popup_owner_core.h"

#include <algorithm>

#include "src/system/input.h"

namespace app::ui {

void PopupOwnerCore::OnPopupResult(int32_t /*index*/, int32_t resultValue) {
    if (resultValue == PopupControllerCore::kResultInputOff) SetOwnerInputEnabled(false);
    if (resultValue == PopupControllerCore::kResultInputOn) SetOwnerInputEnabled(true);
}

PopupControllerCore* PopupOwnerCore::PopupAt(int32_t index) const {
    return index >= 0 && index < popupCount_ ? popups_[static_cast<size_t>(index)] : nullptr;
}

void PopupOwnerCore::InitPopups(int32_t count) {
    if (popupCount_ != 0 || count < 0 || count >= entries_) return;
    std::fill(popups_.begin(), popups_.end(), nullptr);
    popupCount_ = count;
}

void PopupOwnerCore::StorePopup(int32_t index, PopupControllerCore* popup) {
    if (index < 0 || index >= popupCount_) return;
    popups_[static_cast<size_t>(index)] = popup;
    if (popup != nullptr) popup->ShowScene(false);
}

void PopupOwnerCore::DeletePopups() {
    if (popupCount_ == 0) return;
    for (int32_t i = 0; i < popupCount_; ++i) {
        delete popups_[static_cast<size_t>(i)];
        popups_[static_cast<size_t>(i)] = nullptr;
    }
    popupCount_ = 0;
    active_ = -1;
}

bool PopupOwnerCore::IsPopupOpen() const {
    const PopupControllerCore* popup = PopupAt(active_);
    return popup != nullptr && popup->IsOpen();
}

bool PopupOwnerCore::IsPopupSettled() const {
    const PopupControllerCore* popup = PopupAt(active_);
    return popup != nullptr && !popup->IsAnimating();
}

void PopupOwnerCore::OpenPopup(int32_t index) {
    if (index == active_ && active_ >= 0) return;
    PopupControllerCore* target = PopupAt(index);
    const bool switching = active_ >= 0 && target != nullptr;
    for (int32_t i = 0; i < popupCount_; ++i) {
        PopupControllerCore* popup = popups_[static_cast<size_t>(i)];
        if (popup == nullptr) continue;
        if (i == index && !switching) {
            openedSeen_ = false;
            if (!popup->IsOpen()) popup->Open();
        } else if (popup->IsOpen()) {
            popup->PlayWindowAnimation(false);
            popup->OnClose();
        }
    }
    if (switching) {
        switchPending_ = true;
        switchTarget_ = index;
        return;
    }
    if (target == nullptr) return;
    if (stackDepth_ < kCursorStackSize) cursorStack_[static_cast<size_t>(stackDepth_++)] = OwnerCursor();
    LendNavigation(*target);
    PlaceOwnerCursor(target->GetCursor());
    active_ = index;
    OnPopupActivated(*target);
}

bool PopupOwnerCore::StepActivePopup(PopupControllerCore* popup) {
    if (popup->IsWindowTracking()) {
        popup->Update();
        if (popup->GetResultState() == PopupControllerCore::kResultReported) {
            OnPopupResult(active_, popup->GetResultValue());
            popup->SetResultState(0);
        }
    }
    if (popup->IsAnimating()) return false;
    if (!popup->IsOpen()) {
        FinishClosedPopup(popup);
        return false;
    }
    if (!openedSeen_) {
        OnPopupOpened(active_);
        openedSeen_ = true;
        return false;
    }
    return true;
}

void PopupOwnerCore::FinishClosedPopup(PopupControllerCore* popup) {
    const int32_t index = active_;
    popup->OnClosed();
    OnPopupClosed(index, popup->GetResultValue());
    RestoreNavigation();
    if (!popup->KeepCursorOnClose()) popup->SetCursorValue(0);
    if (popup->HasChain() && popup->GetNextPopup() >= 0) {
        switchPending_ = true;
        switchTarget_ = popup->GetNextPopup();
        popup->ClearChain();
    }
    active_ = -1;
    if (switchPending_) {
        switchPending_ = false;
        const int32_t target = switchTarget_;
        OpenPopup(target);
        active_ = PopupAt(target) != nullptr ? target : -1;
        switchTarget_ = -1;
        return;
    }
    if (stackDepth_ > 0) {
        PlaceOwnerCursor(cursorStack_[0]);
        stackDepth_ = 0;
    }
}

bool PopupOwnerCore::DecideInPopup(int32_t action, int32_t cursor, bool decidedByButton) {
    PopupControllerCore* popup = PopupAt(active_);
    if (popup == nullptr || !popup->IsOpen()) return false;
    popup->SetDecidedByButton(decidedByButton);
    popup->OnAction(action, cursor);
    return true;
}

bool PopupOwnerCore::PointInPopup(const float point[2], int32_t kind) {
    PopupControllerCore* popup = PopupAt(active_);
    if (popup == nullptr || !popup->IsOpen()) return false;
    popup->OnPointer(point, kind);
    return true;
}

void PopupOwnerCore::TellPopupOfOwnerScene() {
    if (PopupControllerCore* popup = PopupAt(active_)) popup->OnOwnerScenePlayerUpdate();
}

bool PopupOwnerCore::TakePadAction(PopupControllerCore& popup, CommonMenuOVCore& menu, bool decide, CommonInput& input) {
    popup.SetCursorValue(OwnerCursor());
    popup.SetInputSource(PopupControllerCore::kSourcePad);
    if (decide) {
        menu.SetDecidedByButton(true);
        popup.SetDecidedByButton(true);
    }
    const int32_t action = ReadPadAction(decide, input);
    if (action < 0) return false;
    popup.OnAction(action, popup.GetCursor());
    if (OwnerCursor() != popup.GetCursor()) SetOwnerCursorValue(popup.GetCursor());
    return true;
}

void PopupOwnerCore::SettleOwnerMove(ScreenInputState& owner, CommonMenuOVCore& menu, PopupControllerCore& popup,
                                     CommonInput& input) {
    if (owner.WasMoved()) {
        if (AcceptPopupMove(input, menu, owner.WasMovedByRepeat(), popup, owner.GetCursor())) {
            popup.SetCursorValue(owner.GetCursor());
        } else {
            owner.SetCursorValue(owner.GetPreviousCursor());
        }
    }
    owner.ClearMoved();
}

int32_t PopupOwnerCore::ReadPadAction(bool decide, CommonInput& input) {
    if (decide) return CommonMenuOVCore::kActionDecide;
    constexpr struct {
        uint32_t mask;
        int32_t action;
    } kButtons[] = {{Input::button::kCancel, CommonMenuOVCore::kActionCancel},
                    {Input::button::kFaceTop, CommonMenuOVCore::kActionTopButton},
                    {Input::button::kFaceLeft, CommonMenuOVCore::kActionLeftButton}};
    for (const auto& entry : kButtons) {
        if (input.IsPressed(0, entry.mask)) return entry.action;
    }
    return -1;
}

bool PopupOwnerCore::AcceptPopupMove(CommonInput& input, CommonMenuOVCore& menu, bool byRepeat, PopupControllerCore& popup,
                                     int32_t cursor) {
    return input.GetArrowPressCount(0) == 1 && menu.AcceptRepeatMove(byRepeat) && popup.OnCursorMove(cursor);
}

}  // namespace app::ui
