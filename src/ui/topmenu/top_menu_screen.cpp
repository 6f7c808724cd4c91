#include "src/ui/topmenu/top_menu_screen.h"

#include "engine/framework/game/game_manager.h"
#include "src/graphic/draw_list.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/topmenu/later_notice.h"
#include "src/ui/mainmenu/ui_index.h"

namespace app::ui {
namespace {

namespace action = menu_action;

}  // namespace

TopMenuScreen::TopMenuScreen(qel::fnd::IAllocator* allocator, bool hasHintButton)
    : rk::game::GameObject(allocator), hasHintButton_(hasHintButton) {
    SetLayer(kLayer);
    // The game step runs the menus in its first phase.
    SetOwnPhaseMask(0x1);
}

TopMenuScreen::~TopMenuScreen() {
    if (rk::game::GameObject* notice = notice_.Get()) notice->Kill();
}

void TopMenuScreen::SendToLayer(rk::fnd::Message& message) {
    if (rk::game::GameManager* manager = GetManager()) manager->SendMessageToLayer(kLayer, message);
}

void TopMenuScreen::SendUserNameLook(bool changeButton, bool display) {
    MsgActiveUserNameSetChangeButton button(changeButton);
    SendToLayer(button);
    MsgActiveUserNameSetDisplay shown(display);
    SendToLayer(shown);
}

void TopMenuScreen::SendUserNameExclude(bool exclude) {
    MsgActiveUserNameExcludeThis message(exclude);
    SendToLayer(message);
}

void TopMenuScreen::AddHeader(uint32_t mainIndex, uint32_t subIndex, uint32_t kind) {
    rk::game::GameManager* manager = GetManager();
    if (manager == nullptr) return;
    auto* header = static_cast<UIIndex*>(UIIndex::Create(GetAllocator()));
    if (header == nullptr) return;
    header->Setup(mainIndex, subIndex, kind, {});
    manager->AddGameObject(header);
    AddChild(header);
    header_ = rk::game::GameObjectHandle(header);
}

UIIndex* TopMenuScreen::GetHeader() const { return static_cast<UIIndex*>(header_.Get()); }

void TopMenuScreen::PlayHeaderOut() {
    const UIIndex* header = GetHeader();
    const bool subLineShown = header != nullptr && header->GetSubIndex() < UIIndex::kSubIndexCount;
    MsgIndexPlayIndexAnimation out("out", subLineShown ? "out" : nullptr);
    SendToLayer(out);
}

bool TopMenuScreen::OnFooterTouch(uint32_t button) {
    if (button == screen_widgets::kFooterBack) footerAction_ = action::kFooterBack;
    else if (button == screen_widgets::kFooterDecide) footerAction_ = action::kFooterDecide;
    else if (button == screen_widgets::kFooterHint && hasHintButton_) footerAction_ = action::kFooterHint;
    else return false;
    return true;
}

bool TopMenuScreen::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (ReadPointerShape(message, &shape)) {
        HandlePointer(message.GetId(), shape);
        return true;
    }
    if (message.GetId() == MsgObjReturnTellButtonWasTouched::kId) {
        footerAction_ = action::kFooterBack;
        return true;
    }
    return rk::game::GameObject::DispatchMessage(message);
}

TopMenuScreen::Keys TopMenuScreen::TakeKeys(uint32_t pressedSlots) {
    Keys keys;
    keys.decide = action::Pressed(pressedSlots, action::kAdvance) || (footerAction_ & action::kFooterDecide) != 0;
    keys.back = action::Pressed(pressedSlots, action::kBack) || (footerAction_ & action::kFooterBack) != 0;
    keys.hint = action::Pressed(pressedSlots, action::kHint) || (footerAction_ & action::kFooterHint) != 0;
    footerAction_ = 0;
    return keys;
}

bool TopMenuScreen::AdvanceOpening(const rk::ui::LayerController* top) const {
    if (ScreenFade::GetBrightness(kMenuFadeScreen) != 0.0f) {
        (void)ScreenFade::StepToNormal(kMenuFadeScreen, kMenuFadeFrames);
        return false;
    }
    return menu_layers::IsEnded(top);
}

bool TopMenuScreen::OpenLaterNotice() {
    rk::game::GameObject* notice = CreateLaterNotice(this);
    notice_ = rk::game::GameObjectHandle(notice);
    return notice != nullptr;
}

bool TopMenuScreen::IsNoticeShown() {
    rk::game::GameObject* notice = notice_.Get();
    if (notice != nullptr && !notice->IsKilled()) return true;
    notice_ = rk::game::GameObjectHandle();
    return false;
}

}  // namespace app::ui
