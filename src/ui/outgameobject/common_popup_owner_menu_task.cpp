#include "src/ui/outgameobject/common_popup_owner_menu_task.h"

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/user_data.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/msg/res_text.h"

namespace {

constexpr float kWindowClosedFrame = 1.0f;

}  // namespace

PopupController::PopupController(std::unique_ptr<OrvaniteScenePlayer> player, const OutgameNavTable* navigation,
                                 int32_t /*kind*/, bool startClosed)
    : navigation_(navigation), player_(std::move(player)) {
    if (player_ == nullptr) return;
    if (startClosed) {
        const OrvaniteLayerRef window = player_->GetLayer(kWindowLayer);
        if (!window.IsNull() && window.Get()->SetAnimation("out")) window.Get()->SetFrame(kWindowClosedFrame);
    }
    player_->SetVisible(false);
}

void PopupController::PlayWindowAnimation(bool open) {
    // Without a window layer there is nothing to wait for: the pop-up opens or closes on its
    // next update instead of never.
    OrvaniteLayerRef window = player_ != nullptr ? player_->GetLayer(kWindowLayer) : OrvaniteLayerRef();
    if (!window.IsNull()) window.PlayAnimation(window.FindAnimation(open ? "in" : "out"), true);
    animatingLayer_ = std::move(window);
    StartAnimation(open ? kAnimOpening : kAnimClosing);
}

bool PopupController::IsWindowAnimationEnded() const { return animatingLayer_.IsNull() || animatingLayer_.IsAnimationEnded(); }

void PopupController::ApplyCastText(MessageManager* text, const OrvaniteCastRef& cast) {
    float corner[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};
    cast.GetScreenRect(corner, size);
    if (size[0] > 0.0f && text != nullptr) text->SetScale(size[0]);
}

void PopupController::ApplyCastFont(MessageManager* /*text*/, const OrvaniteCastRef& cast) {
    // The layouts name a font the legacy message object has no use for.
    if (!cast.IsNull()) (void)Orvanite::FindUserData(*cast.Get(), kFontTypeKey);
}

void CommonPopupOwnerMenuTask::LendNavigation(app::ui::PopupControllerCore& popup) {
    if (savedNavigation_ == nullptr) savedNavigation_ = GetNavigationTable();
    SetNavigationTable(static_cast<PopupController&>(popup).GetNavigationTable());
}

void CommonPopupOwnerMenuTask::Update() {
    BeginMenuFrame();
    PopupController* popup = ActivePopup();
    if (GetState() == kStateInput && popup != nullptr) {
        if (StepActivePopup(popup) && IsInputEnabled()) StepPopupPad(popup);
    } else {
        if (GetState() == kStateInput) ForgetOpenedPopup();
        RunMenuStates();
        OnMenuFrameEnd();
    }
    ClearFrameGuard();
}

void CommonPopupOwnerMenuTask::StepPopupPad(PopupController* popup) {
    app::ui::CommonInput* input = GetInput();
    if (TakePadAction(*popup, *this, IsDecideInput(), *input)) return;
    OutgameTask::Update();
    SettleOwnerMove(*this, *this, *popup, *input);
}

void CommonPopupOwnerMenuTask::DecideCurrent(int32_t action) {
    if (!DecideInPopup(action, GetCursor(), IsDecidedByButton())) OnAction(action, GetCursor());
}

void CommonPopupOwnerMenuTask::OnPointer(const float point[2], int32_t kind) {
    if (!PointInPopup(point, kind)) CommonMenuOVTask::OnPointer(point, kind);
}

bool CommonPopupOwnerMenuTask::UpdatePendingAnimation() { return !IsPopupOpen() && CommonMenuOVTask::UpdatePendingAnimation(); }

void CommonPopupOwnerMenuTask::OnScenePlayerUpdate(OrvaniteScenePlayer* /*player*/) { TellPopupOfOwnerScene(); }

bool CommonPopupOwnerMenuTask::IsButtonInputEnabled() { return IsPointerEnabled() && (!IsAnimationPending() || IsPopupOpen()); }
