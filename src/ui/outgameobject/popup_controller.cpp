#include "src/ui/outgameobject/popup_controller.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

struct WindowCast {
    const char* layer;
    const char* cast;
};
constexpr WindowCast kWindowCasts[] = {{PopupControllerCore::kWindowLayer, "popup_window"}, {"udemae_panel_window", "udemae_window"}};

}  // namespace

PopupController::PopupController(std::unique_ptr<OrvaniteScenePlayer> player, const NavigationTable* navigation,
                                 int32_t kind, bool startClosed)
    : kind_(kind), navigation_(navigation), player_(std::move(player)) {
    if (player_ == nullptr) return;
    if (startClosed) {
        if (rk::ui::LayerController* window = player_->GetLayerController(kWindowLayer)) {
            if (window->GetLayer() != nullptr && window->GetLayer()->SetAnimation("out")) window->SetFrame(1.0f);
        }
    }
    player_->SetVisibleAll(false);
}

void PopupController::PlayWindowAnimation(bool open) {
    // Without a window layer there is nothing to wait for: the pop-up opens or closes on its
    // next update instead of never.
    SceneLayerRef window = player_ != nullptr ? player_->GetLayer(kWindowLayer) : SceneLayerRef();
    if (!window.IsNull()) {
        window.GetController()->SetVisible(true);
        (void)window.GetController()->PlayAnimation(open ? "in" : "out");
        window.GetController()->SetFrame(0.0f);
    }
    animatingLayer_ = std::move(window);
    StartAnimation(open ? kAnimOpening : kAnimClosing);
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
    ClearItemTable();
    windowCast_ = OrvaniteCastRef();
    windowMeasured_ = false;
    hasWindow_ = false;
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
    StartAnimation(kind);
}

bool PopupController::IsInsideWindow(const float pointer[2]) const { return windowCast_.HitTestPointer(pointer, true); }

void PopupController::OnPointer(const float p[2], int32_t kind) {
    pointerOutside_ = false;
    if (IsWindowTracking()) SetupWindow();
    if (PointItem(p, kind)) return;
    if (!IsInsideWindow(p)) {
        pointerOutside_ = true;
        if (!hasWindow_) return;
        if (kind == kPointerPress || kind == kPointerHeld) {
            SetClickCancelled(false);
        } else if (kind == kPointerClick) {
            if (!IsClickCancelled()) OnAction(ObjCommonMenuOV::kActionCancel, GetCursor());
        } else if (kind == kPointerHoldEnded) {
            OnHoldEnd(GetCursor());
        }
    } else if (windowMeasured_) {
        pointerOutside_ = false;
    }
}

void PopupController::SetCursorWithCancel(int32_t item, int32_t mode) {
    if (mode == kPointerPress || mode == kPointerHeld) SetClickCancelled(false);
    if (mode == kPointerClick && pointerOutside_) {
        OnAction(ObjCommonMenuOV::kActionCancel, item);
        return;
    }
    SetCursor(item, mode);
}

ObjCommonPopupOwnerMenu::ObjCommonPopupOwnerMenu(qel::fnd::IAllocator* allocator)
    : ObjCommonMenuOV(allocator), PopupOwnerCore(kMaxPopups + 1) {}

void ObjCommonPopupOwnerMenu::PlayPressAnimation() {
    screen_widgets::PressReturnButton(GetManager(), false);
}

void ObjCommonPopupOwnerMenu::LendNavigation(PopupControllerCore& popup) {
    if (savedNavigation_ == nullptr) savedNavigation_ = GetItemTable();
    SetItemTable(static_cast<PopupController&>(popup).GetNavigationTable());
}

void ObjCommonPopupOwnerMenu::OnPopupActivated(PopupControllerCore& popup) {
    if (!popup.IsWindowTracking()) SetReturnButtonState(false);
}

void ObjCommonPopupOwnerMenu::UpdateScreen(float dt) {
    BeginMenuFrame();
    PopupController* popup = ActivePopup();
    if (GetState() == kStateInput && popup != nullptr) {
        if (StepActivePopup(popup)) StepPopupInput(dt, popup);
    } else {
        if (GetState() == kStateInput) ForgetOpenedPopup();
        RunMenuUpdate(dt);
        OnMenuFrameEnd();
    }
    ClearFrameGuard();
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
    if (TakePadAction(*popup, *this, IsDecideInput(), *input)) return;
    RunBaseUpdate(dt);
    SettleOwnerMove(*this, *this, *popup, *input);
}

void ObjCommonPopupOwnerMenu::DecideCurrent(int32_t action) {
    if (!DecideInPopup(action, GetCursor(), IsDecidedByButton())) OnAction(action, GetCursor());
}

void ObjCommonPopupOwnerMenu::OnPointer(const float point[2], int32_t kind) {
    if (!PointInPopup(point, kind)) ObjCommonMenuOV::OnPointer(point, kind);
}

bool ObjCommonPopupOwnerMenu::UpdatePendingAnimation() { return !IsPopupOpen() && ObjCommonMenuOV::UpdatePendingAnimation(); }

void ObjCommonPopupOwnerMenu::OnScenePlayerUpdate(OrvaniteScenePlayer* /*player*/) { TellPopupOfOwnerScene(); }

bool ObjCommonPopupOwnerMenu::IsButtonInputEnabled() { return IsPointerEnabled() && (!IsAnimationPending() || IsPopupOpen()); }

}  // namespace app::ui
