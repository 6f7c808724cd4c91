#include "src/ui/outgameobject/obj_return.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/graphic/draw_list.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/outgameobject/obj_common_menu_ov.h"
#include "src/ui/outgameobject/outgame_messages.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kReturnClass("ObjReturn", sizeof(ObjReturn), &ObjReturn::Create);

template <typename Message>
const Message& As(const rk::fnd::Message& message) {
    return static_cast<const Message&>(message);
}

}  // namespace

rk::game::GameObject* ObjReturn::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjReturn(allocator); }

const rk::game::GameObjectClass* ObjReturn::GetStaticClass() { return &kReturnClass; }

ObjReturn::ObjReturn(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) { SetLayer(kLayer); }

void ObjReturn::RegisterDelegate(CommonButtonDelegateProtocol* delegate) {
    if (delegate != nullptr && std::find(delegates_.begin(), delegates_.end(), delegate) == delegates_.end()) {
        delegates_.push_back(delegate);
    }
}

void ObjReturn::UnregisterDelegate(CommonButtonDelegateProtocol* delegate) {
    const auto found = std::find(delegates_.begin(), delegates_.end(), delegate);
    if (found != delegates_.end()) delegates_.erase(found);
}

bool ObjReturn::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgObjReturnSetEnableInput::kId: {
            inputEnabled_ = As<MsgObjReturnSetEnableInput>(message).value;
            auto* collider = static_cast<rk::ui::GOCUICollider*>(GetComponent(rk::ui::GOCUICollider::GetStaticClass()));
            if (collider != nullptr) collider->SetEnabled(inputEnabled_);
            return true;
        }
        case MsgObjReturnSetVisible::kId:
            if (button_ != nullptr) button_->SetVisible(As<MsgObjReturnSetVisible>(message).value);
            return true;
        case MsgObjReturnPlayAnim::kId:
            if (button_ != nullptr) (void)button_->PlayAnimation("press");
            if (As<MsgObjReturnPlayAnim>(message).value && Sound::GetFrontEnd() != nullptr) {
                (void)Sound::GetFrontEnd()->PlaySeByName("se_sys03_cancel");
            }
            return true;
        case MsgObjReturnPlayOffAnim::kId:
            if (button_ != nullptr) (void)button_->PlayAnimation("off");
            return true;
        case MsgObjReturnChangePriority::kId:
            if (sprite_ != nullptr) sprite_->SetDrawPriority(static_cast<uint8_t>(As<MsgObjReturnChangePriority>(message).value));
            return true;
        case MsgObjReturnResetPriority::kId:
            if (sprite_ != nullptr) sprite_->SetDrawPriority(kDefaultPriority);
            return true;
        case rk::ui::UIPointerMessage::kTapped:
            OnTap();
            return true;
        case rk::ui::UIPointerMessage::kEntered:
            return true;
        default:
            return rk::game::GameObject::DispatchMessage(message);
    }
}

void ObjReturn::OnTap() {
    // A tap while the screen fades belongs to no screen yet.
    if (ScreenFade::GetBrightness(0) != 0.0f || !inputEnabled_) return;
    if (delegates_.empty()) {
        if (GetManager() != nullptr) {
            MsgObjReturnTellButtonWasTouched touched(0);
            GetManager()->SendMessageToLayer(kLayer, touched);
        }
        return;
    }
    // A delegate may unregister itself while it handles the tap.
    const std::vector<CommonButtonDelegateProtocol*> delegates = delegates_;
    for (CommonButtonDelegateProtocol* delegate : delegates) {
        if (delegate->IsButtonInputEnabled() && delegate->IsButtonAccepting()) delegate->OnButtonEvent(kTapButton, kTapEvent);
    }
}

}  // namespace app::ui
