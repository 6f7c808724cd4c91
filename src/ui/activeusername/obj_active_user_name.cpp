#include "src/ui/activeusername/obj_active_user_name.h"

#include "engine/core/string/text_conversion.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/framework/game/input_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/game_state.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/system/user_entry_manager.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kProject = "ui_button";
constexpr const char* kScene = "ui_button_1p_name";
constexpr const char* kLayer = "controller_1p";
constexpr const char* kNameElement = "sysf_1p_name";
constexpr const char* kChangeElement = "sysf_change_user";
constexpr const char* kChangeText = "active_user_change";
constexpr uint16_t kLayerId = 1;
constexpr uint32_t kChangeSlot = 0;
constexpr uint32_t kFirstWatchedSlot = 1;
constexpr uint32_t kSlotCount = 4;
constexpr uint32_t kUpdatePhase = 0;
constexpr const char* kActions[kSlotCount] = {"MenuChangeActiveUser", "MenuAdvance", "MenuBack", "MenuStart"};
constexpr uint8_t kActionStateBits = rk::game::kActionDown | rk::game::kActionPressed | rk::game::kActionReleased;
constexpr uint32_t kPickerClosedStates[] = {0, 3, 4};

const rk::game::GameObjectClass kActiveUserNameClass("ObjActiveUserName", sizeof(ObjActiveUserName),
                                                     &ObjActiveUserName::Create);

}  // namespace

// Hears that another user became the active one.
class ObjActiveUserName::UserInfoEventListenerActiveUser final : public UserInfoEventListener {
public:
    explicit UserInfoEventListenerActiveUser(ObjActiveUserName* owner) : owner_(owner) {}
    void OnUserEvent(const UserEvent& event, void* /*context*/) override {
        if (event.code == UserEventCode::kPrimaryPadChanged) owner_->NotifyActiveUserChanged();
    }

private:
    ObjActiveUserName* owner_;
};

rk::game::GameObject* ObjActiveUserName::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjActiveUserName(allocator);
}

const rk::game::GameObjectClass* ObjActiveUserName::GetStaticClass() { return &kActiveUserNameClass; }

ObjActiveUserName::ObjActiveUserName(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
}

ObjActiveUserName::~ObjActiveUserName() {
    if (users_ != nullptr && listener_ != nullptr) (void)users_->RemoveListener(listener_.get());
}

void ObjActiveUserName::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kActions, kSlotCount, true);
    // The menu actions are only watched, to hold the change back while one is in use: the
    // screens behind the name must still get them.
    if (input_ != nullptr) {
        for (uint32_t slot = kFirstWatchedSlot; slot < kSlotCount; ++slot) {
            input_->SetActionSlotFlag(static_cast<int32_t>(slot), false);
        }
    }
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    layer_ = layers::MakeLayer(sprite_, kScene, kLayer, kLayerId, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    SetDisplay(false);
    SetChangeButton(true);
    WriteName();
    WriteChangeButton(screen_widgets::CurrentInputDevice(0));
    listener_ = std::make_unique<UserInfoEventListenerActiveUser>(this);
    if (users_ != nullptr) (void)users_->AddListener(listener_.get());
}

void ObjActiveUserName::OnRemovedFromGame(rk::game::GameManager* manager) {
    if (users_ != nullptr && listener_ != nullptr) (void)users_->RemoveListener(listener_.get());
    listener_.reset();
    layer_ = nullptr;
    rk::game::GameObject::OnRemovedFromGame(manager);
}

bool ObjActiveUserName::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgActiveUserNameSetChangeButton::kId:
            SetChangeButton(static_cast<const MsgActiveUserNameSetChangeButton&>(message).flag != 0);
            return true;
        case MsgActiveUserNameSetDisplay::kId:
            SetDisplay(static_cast<const MsgActiveUserNameSetDisplay&>(message).flag != 0);
            return true;
        case MsgActiveUserNameExcludeThis::kId:
            excluded_ = static_cast<const MsgActiveUserNameExcludeThis&>(message).flag;
            return true;
        case app::input::MsgChangeLastInputDevice::kId:
            WriteChangeButton(static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice());
            return true;
        default:
            return rk::game::GameObject::DispatchMessage(message);
    }
}

// The button is a pose of the name layer, so that it never cuts the name's own animations.
void ObjActiveUserName::SetChangeButton(bool on) {
    changeButton_ = on ? 1 : 0;
    layers::SetVisible(layer_, true);
    layers::ApplyPattern(layer_, on ? "active_on" : "active_off");
    layers::SetInputEnabled(input_, on);
}

void ObjActiveUserName::SetDisplay(bool on) {
    const bool was = displayed_ != 0;
    displayed_ = on ? 1 : 0;
    if (layer_ == nullptr || on == was) return;
    layer_->ClearQueue();
    if (on) {
        layer_->SetVisible(true);
        layer_->QueueAnimation("on");
    } else {
        layer_->QueueAnimation("off");
        layer_->QueueAnimation("loop_off");
    }
    layer_->PlayQueue();
}

void ObjActiveUserName::WriteName() {
    const char16_t* wide = GetPrimaryUserSaveSecondName();
    name_[0] = '\0';
    if (wide != nullptr) (void)qel::ut::WideToUtf8(name_, wide, kNameBytes);
    if (name_[0] == '\0' || composition_ == nullptr) return;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(kNameElement))) {
        text->SetLiteralText(name_);
    }
}

// The keyboard's words name the key bound to the change, where the texts have them.
void ObjActiveUserName::WriteChangeButton(uint32_t deviceKind) {
    GetPlatformTextProjectName(kChangeText, &changeKey_,
                               deviceKind == screen_widgets::kKeyboardDevice ? kVariantTextPlatform : kPlainTextPlatform);
    if (composition_ == nullptr) return;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(kChangeElement))) {
        text->SetText(changeKey_);
    }
}

// Its components update it in their phases too; the name takes its input and steps once a
// frame.
void ObjActiveUserName::Update(const rk::game::StepTiming& /*timing*/, uint32_t phase) {
    if (phase != kUpdatePhase) return;
    const rk::game::InputReceiver* receiver = input_ != nullptr ? input_->GetReceiver() : nullptr;
    if (receiver != nullptr) {
        bool otherActive = false;
        for (uint32_t slot = kFirstWatchedSlot; slot < kSlotCount; ++slot) {
            otherActive = otherActive || (receiver->GetActionValue(static_cast<int32_t>(slot)) & kActionStateBits) != 0;
        }
        const bool change = (receiver->GetActionValue(kChangeSlot) & rk::game::kActionPressed) != 0;
        TakeInput(change, otherActive);
    }
    Step();
}

void ObjActiveUserName::TakeInput(bool changePressed, bool otherActive) {
    if (displayed_ != 0 && !otherActive && changePressed && excluded_ == 0) pending_ = kChangeUser;
}

void ObjActiveUserName::Step() {
    switch (state_) {
        case kIdle:
            if (pending_ == kNoRequest) break;
            if (excluded_ == 0) {
                state_ = pending_;
                pending_ = kNoRequest;
            }
            break;
        case kOpenPicker:
            if (excluded_ == 0 && picker_ != nullptr && picker_->Open()) {
                savedUserId_ = picker_->GetCurrentUserId();
                TellScreens(true);
                state_ = kPickerRunning;
            } else {
                state_ = kIdle;
            }
            break;
        case kPickerRunning: {
            const uint32_t picker = picker_ != nullptr ? picker_->GetState() : 0;
            if (picker == ActiveUserPicker::kRunning) break;
            bool closed = false;
            for (uint32_t state : kPickerClosedStates) closed = closed || picker == state;
            if (closed) {
                Finish();
            } else {
                state_ = kCheckUser;
            }
            break;
        }
        case kCheckUser:
            if (picker_ == nullptr || picker_->GetCurrentUserId() == savedUserId_) {
                Finish();
            } else {
                state_ = kIdle;
            }
            break;
        case kUserChanged:
            savedDisplayed_ = displayed_;
            SetDisplay(false);
            state_ = kRefresh;
            break;
        case kRefresh:
            if (!IsQueueIdle()) break;
            WriteName();
            ApplyUserColorSettings();
            SetDisplay(savedDisplayed_ != 0);
            state_ = kWaitShown;
            break;
        case kWaitShown:
            if (IsQueueIdle()) Finish();
            break;
        default:
            break;
    }
}

bool ObjActiveUserName::IsQueueIdle() const { return layer_ == nullptr || layer_->IsQueueIdle(); }

void ObjActiveUserName::ApplyUserColorSettings() { ColorUniversalManager::ApplySavedSettings(); }

void ObjActiveUserName::Finish() {
    TellScreens(false);
    state_ = kIdle;
}

void ObjActiveUserName::TellScreens(bool exclude) {
    rk::game::GameManager* manager = GetManager();
    if (manager == nullptr) return;
    MsgActiveUserNameExcludeReceiver message(exclude);
    manager->SendMessageToLayer(kScreenLayer, message);
}

}  // namespace app::ui
