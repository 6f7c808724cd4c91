#include "src/ui/outgameobject/popup_controller.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace app::ui {
namespace {

constexpr const char* kPopupWindowLayer = "window_popup_bg";
struct WindowCast {
    const char* layer;
    const char* cast;
};
constexpr WindowCast kWindowCasts[] = {{"window_popup_bg", "popup_window"}, {"udemae_panel_window", "udemae_window"}};
constexpr int32_t kPopupWidgetLayer = 3;
constexpr int32_t kInputOff = 1;
constexpr int32_t kInputOn = 2;

}  // namespace

PopupController::PopupController(std::unique_ptr<OrvaniteScenePlayer> player, const NavigationTable* navigation,
                                 int32_t kind, bool startClosed)
    : kind_(kind), navigation_(navigation), player_(std::move(player)) {
    if (player_ == nullptr) return;
    if (startClosed) {
        if (rk::ui::LayerController* window = player_->GetLayerController(kPopupWindowLayer)) {
            if (window->GetLayer() != nullptr && window->GetLayer()->SetAnimation("out")) window->SetFrame(1.0f);
        }
    }
    player_->SetVisibleAll(false);
}

void PopupController::PlayWindowAnimation(bool open) {
    // Without a window layer there is nothing to wait for: the pop-up opens or closes on its
    // next update instead of never.
    SceneLayerRef window = player_ != nullptr ? player_->GetLayer(kPopupWindowLayer) : SceneLayerRef();
    if (!window.IsNull()) {
        window.GetController()->SetVisible(true);
        (void)window.GetController()->PlayAnimation(open ? "in" : "out");
        window.GetController()->SetFrame(0.0f);
    }
    animatingLayer_ = std::move(window);
    animating_ = true;
    animationKind_ = open ? kAnimOpening : kAnimClosing;
}

void PopupController::GetResults(int32_t* values, int32_t* count) const {
    std::copy_n(results_.begin(), resultCount_, values);
    *count = resultCount_;
}

void PopupController::SetResults(const int32_t* values, int32_t count) {
    resultCount_ = std::clamp<int32_t>(count, 0, static_cast<int32_t>(kResultCapacity));
    std::copy_n(values, resultCount_, results_.begin());
}

void PopupController::Update() {
    if (animating_ && animatingLayer_.IsAnimationEnded()) {
        animating_ = false;
        if (animationKind_ == kAnimOpening) {
            OnOpened();
        } else if (animationKind_ == kAnimClosing) {
            OnClosed();
            if (player_ != nullptr) player_->SetVisibleAll(false);
            open_ = false;
        } else {
            OnAnimationEnd();
        }
    }
    OnUpdate();
}

void PopupController::Open() {
    if (open_) return;
    open_ = true;
    if (player_ != nullptr) player_->SetVisibleAll(true);
    PlayWindowAnimation(true);
    OnOpen();
}

void PopupController::Close() {
    if (!open_) return;
    PlayWindowAnimation(false);
    OnClose();
}

void PopupController::CloseAndOpenPopup(int32_t index) {
    chain_ = true;
    nextPopup_ = index;
    Close();
}

void PopupController::SetupWindow() {
    hasWindow_ = false;
    if (player_ != nullptr) {
        for (const WindowCast& candidate : kWindowCasts) {
            const SceneLayerRef layer = player_->GetLayer(candidate.layer);
            const OrvaniteCastRef cast = layer.GetCast(candidate.cast);
            if (cast.IsNull()) continue;
            windowCast_ = cast;
            hasWindow_ = true;
            break;
        }
    }
    windowMeasured_ = true;
}

void PopupController::ResetItems() {
    items_.clear();
    itemCount_ = 0;
    windowCast_ = OrvaniteCastRef();
    windowMeasured_ = false;
    hasWindow_ = false;
}

void PopupController::InitItems(int32_t count) {
    if (itemCount_ != 0 || count <= 0) return;
    itemCount_ = count;
    items_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        items_[static_cast<size_t>(i)].index = i;
        items_[static_cast<size_t>(i)].enabled = false;
    }
}

MenuItem* PopupController::ItemAt(int32_t item) {
    return item >= 0 && item < itemCount_ ? &items_[static_cast<size_t>(item)] : nullptr;
}

void PopupController::SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats) {
    if (MenuItem* entry = ItemAt(item)) entry->Place(topLeft, size, holdRepeats);
}

void PopupController::SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats) {
    if (MenuItem* entry = ItemAt(item)) entry->Place(cast, holdRepeats);
}

void PopupController::SetItemEnabled(int32_t item, bool enabled) {
    if (MenuItem* entry = ItemAt(item)) entry->enabled = enabled;
}

void PopupController::RequestAnimationByScene(SceneLayerRef layer, int32_t kind) {
    animatingLayer_ = std::move(layer);
    animating_ = true;
    animationKind_ = kind;
}

int32_t PopupController::FindItem(const float pointer[2], bool enabledOnly) const {
    for (int32_t i = 0; i < itemCount_; ++i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        if ((item.enabled || !enabledOnly) && item.HoldsPointer(pointer)) return i;
    }
    return -1;
}

bool PopupController::IsInsideWindow(const float pointer[2]) const { return windowCast_.HitTestPointer(pointer, true); }

void PopupController::OnPointer(const float p[2], int32_t kind) {
    pointerOutside_ = false;
    if (windowTracking_) SetupWindow();
    const int32_t item = FindItem(p, true);
    hoveredItem_ = item;
    if (item >= 0) {
        const MenuItem& entry = items_[static_cast<size_t>(item)];
        itemPressed_ = false;
        if (kind == kPointerPress) clickCancelled_ = false;
        if (entry.holdRepeats && (kind == kPointerPress || kind == kPointerHeld || kind == kPointerClick)) {
            kind = holdRepeat_.Step(kind, entry.longFirstDelay);
            if (kind == kPointerNone) return;
        }
        if (kind == kPointerPress || kind == kPointerHeld) itemPressed_ = true;
        SetCursor(item, kind);
        itemPressed_ = false;
        return;
    }
    if (!IsInsideWindow(p)) {
        pointerOutside_ = true;
        if (!hasWindow_) return;
        if (kind == kPointerPress || kind == kPointerHeld) {
            clickCancelled_ = false;
        } else if (kind == kPointerClick) {
            if (!clickCancelled_) OnAction(ObjCommonMenuOV::kActionCancel, cursor_);
        } else if (kind == kPointerHoldEnded) {
            OnHoldEnd(cursor_);
        }
    } else if (windowMeasured_) {
        pointerOutside_ = false;
    }
}

void PopupController::SetCursor(int32_t item, int32_t mode) {
    switch (mode) {
        case kPointerPress:
        case kPointerHeld:
            if (item != cursor_ && OnCursorMove(item)) {
                cursor_ = item;
                if (mode == kPointerHeld) clickCancelled_ = true;
            }
            break;
        case kPointerClick:
            if (!clickCancelled_) OnAction(ObjCommonMenuOV::kActionDecide, item);
            break;
        case kPointerHoldEnded:
            OnHoldEnd(item);
            break;
        default:
            break;
    }
}

void PopupController::SetCursorWithCancel(int32_t item, int32_t mode) {
    if (mode == kPointerPress || mode == kPointerHeld) clickCancelled_ = false;
    if (mode == kPointerClick && pointerOutside_) {
        OnAction(ObjCommonMenuOV::kActionCancel, item);
        return;
    }
    SetCursor(item, mode);
}

ObjCommonPopupOwnerMenu::ObjCommonPopupOwnerMenu(qel::fnd::IAllocator* allocator) : ObjCommonMenuOV(allocator) {}

PopupController* ObjCommonPopupOwnerMenu::PopupAt(int32_t index) const {
    return index >= 0 && index < popupCount_ ? popups_[static_cast<size_t>(index)] : nullptr;
}

void ObjCommonPopupOwnerMenu::InitPopups(int32_t count) {
    if (popupCount_ != 0 || count < 0 || count > kMaxPopups) return;
    std::fill(popups_.begin(), popups_.end(), nullptr);
    popupCount_ = count;
}

void ObjCommonPopupOwnerMenu::SetPopup(int32_t index, PopupController* popup) {
    if (index < 0 || index >= popupCount_) return;
    popups_[static_cast<size_t>(index)] = popup;
    if (popup != nullptr && popup->GetScenePlayer() != nullptr) popup->GetScenePlayer()->SetVisibleAll(false);
}

void ObjCommonPopupOwnerMenu::DeletePopups() {
    if (popupCount_ == 0) return;
    for (int32_t i = 0; i < popupCount_; ++i) {
        delete popups_[static_cast<size_t>(i)];
        popups_[static_cast<size_t>(i)] = nullptr;
    }
    popupCount_ = 0;
    active_ = -1;
}

bool ObjCommonPopupOwnerMenu::IsPopupOpen() const {
    const PopupController* popup = PopupAt(active_);
    return popup != nullptr && popup->IsOpen();
}

bool ObjCommonPopupOwnerMenu::IsPopupSettled() const {
    const PopupController* popup = PopupAt(active_);
    return popup != nullptr && !popup->IsAnimating();
}

void ObjCommonPopupOwnerMenu::PlayPressAnimation() {
    if (GetManager() == nullptr) return;
    MsgObjReturnPlayAnim message(false);
    GetManager()->SendMessageToLayer(kPopupWidgetLayer, message);
}

void ObjCommonPopupOwnerMenu::OpenPopup(int32_t index) {
    if (index == active_ && active_ >= 0) return;
    PopupController* target = PopupAt(index);
    if (active_ < 0 || target == nullptr) {
        for (int32_t i = 0; i < popupCount_; ++i) {
            PopupController* popup = popups_[static_cast<size_t>(i)];
            if (popup == nullptr) continue;
            if (i == index) {
                openedSeen_ = false;
                if (!popup->IsOpen()) popup->Open();
            } else if (popup->IsOpen()) {
                popup->PlayWindowAnimation(false);
                popup->OnClose();
            }
        }
        if (target == nullptr) return;
        if (stackDepth_ < kCursorStackSize) cursorStack_[static_cast<size_t>(stackDepth_++)] = GetCursor();
        if (savedNavigation_ == nullptr) savedNavigation_ = GetItemTable();
        SetItemTable(target->GetNavigationTable());
        SetCursorIndex(target->GetCursor());
        active_ = index;
        if (!target->IsWindowTracking()) SetReturnButtonState(false);
        return;
    }
    for (int32_t i = 0; i < popupCount_; ++i) {
        PopupController* popup = popups_[static_cast<size_t>(i)];
        if (popup == nullptr || !popup->IsOpen()) continue;
        popup->PlayWindowAnimation(false);
        popup->OnClose();
    }
    switchPending_ = true;
    switchTarget_ = index;
}

void ObjCommonPopupOwnerMenu::OnPopupResult(int32_t /*index*/, int32_t resultValue) {
    constexpr int32_t kInputOffResult = kInputOff;
    constexpr int32_t kInputOnResult = kInputOn;
    if (resultValue == kInputOffResult) SetInputEnabled(false);
    if (resultValue == kInputOnResult) SetInputEnabled(true);
}

void ObjCommonPopupOwnerMenu::UpdateScreen(float dt) {
    BeginMenuFrame();
    PopupController* popup = PopupAt(active_);
    if (GetState() == kStateInput && popup != nullptr) {
        StepActivePopup(dt, popup);
    } else {
        if (GetState() == kStateInput) openedSeen_ = false;
        RunMenuUpdate(dt);
        OnMenuFrameEnd();
    }
    ClearFrameGuard();
}

void ObjCommonPopupOwnerMenu::StepActivePopup(float dt, PopupController* popup) {
    if (popup->IsWindowTracking()) {
        popup->Update();
        if (popup->GetResultState() == PopupController::kResultReported) {
            OnPopupResult(active_, popup->GetResultValue());
            popup->SetResultState(0);
        }
    }
    if (popup->IsAnimating()) return;
    if (!popup->IsOpen()) {
        FinishClosedPopup(popup);
        return;
    }
    if (!openedSeen_) {
        OnPopupOpened(active_);
        openedSeen_ = true;
        return;
    }
    StepPopupInput(dt, popup);
}

void ObjCommonPopupOwnerMenu::FinishClosedPopup(PopupController* popup) {
    const int32_t index = active_;
    popup->OnClosed();
    OnPopupClosed(index, popup->GetResultValue());
    SetItemTable(savedNavigation_);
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
        SetCursorIndex(cursorStack_[0]);
        stackDepth_ = 0;
    }
}

void ObjCommonPopupOwnerMenu::StepPopupInput(float dt, PopupController* popup) {
    CommonInput* input = GetInput();
    if (IsPointerActive()) {
        popup->SetInputSource(PopupController::kSourcePointer);
        RunMenuUpdate(dt);
        SetCursorValue(popup->GetCursor());
        return;
    }
    if (input->IsMouseActive()) {
        popup->SetInputSource(PopupController::kSourcePointer);
        SetCursorValue(popup->GetCursor());
        float point[2];
        input->GetPointerPosition(point);
        OnPointer(point, kPointerHeld);
        return;
    }
    if (popup->IsAnimating() || !IsInputEnabled()) return;
    popup->SetCursorValue(GetCursor());
    popup->SetInputSource(PopupController::kSourcePad);
    int32_t action = -1;
    if (IsDecideInput()) {
        SetDecidedByButton(true);
        popup->SetDecidedByButton(true);
        action = kActionDecide;
    } else if (input->IsPressed(0, Input::button::kCancel)) {
        action = kActionCancel;
    } else if (input->IsPressed(0, Input::button::kFaceTop)) {
        action = kActionTopButton;
    } else if (input->IsPressed(0, Input::button::kFaceLeft)) {
        action = kActionLeftButton;
    }
    if (action >= 0) {
        popup->OnAction(action, popup->GetCursor());
        if (GetCursor() != popup->GetCursor()) SetCursorValue(popup->GetCursor());
        return;
    }
    RunBaseUpdate(dt);
    if (moved) {
        const bool oneArrow = input->GetArrowPressCount(0) == 1;
        if (oneArrow && AcceptRepeatMove() && popup->OnCursorMove(GetCursor())) {
            popup->SetCursorValue(GetCursor());
        } else {
            SetCursorValue(GetPreviousCursor());
        }
    }
    moved = false;
}

void ObjCommonPopupOwnerMenu::DecideCurrent(int32_t action) {
    PopupController* popup = PopupAt(active_);
    if (popup != nullptr && popup->IsOpen()) {
        popup->SetDecidedByButton(IsDecidedByButton());
        popup->OnAction(action, GetCursor());
        return;
    }
    OnAction(action, GetCursor());
}

void ObjCommonPopupOwnerMenu::OnPointer(const float point[2], int32_t kind) {
    PopupController* popup = PopupAt(active_);
    if (popup != nullptr && popup->IsOpen()) {
        popup->OnPointer(point, kind);
        return;
    }
    ObjCommonMenuOV::OnPointer(point, kind);
}

bool ObjCommonPopupOwnerMenu::UpdatePendingAnimation() {
    if (IsPopupOpen()) return false;
    return ObjCommonMenuOV::UpdatePendingAnimation();
}

void ObjCommonPopupOwnerMenu::OnScenePlayerUpdate(OrvaniteScenePlayer* /*player*/) {
    if (PopupController* popup = PopupAt(active_)) popup->OnOwnerScenePlayerUpdate();
}

bool ObjCommonPopupOwnerMenu::IsButtonInputEnabled() { return IsPointerEnabled() && (!IsAnimationPending() || IsPopupOpen()); }

}  // namespace app::ui
