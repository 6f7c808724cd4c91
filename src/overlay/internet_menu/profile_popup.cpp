#include "src/overlay/internet_menu/profile_popup.h"

#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/overlay/internet_menu/room_member_reader.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr const char* kProfilePopupActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                             "MenuDown",    "MenuLeft", "MenuRight"};
constexpr const char* kProfileLitAnimations[] = {"on", "press", "loop_on", "in_on"};

const rk::game::GameObjectClass kProfilePopupClass("ProfilePopup", sizeof(ProfilePopup), nullptr);

// The buttons and the choice wait while the sign-in object is busy.
bool IsProfileSignInBusy() {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    const net::NetworkObject* signIn = network != nullptr ? network->GetSignIn() : nullptr;
    return signIn != nullptr && signIn->IsBusy();
}

std::string ProfileButtonName(int32_t slot) { return "profile_button" + std::to_string(slot); }

// The lit animation a button plays now, or nothing.
const char* ProfileLitAnimationOf(const rk::ui::LayerController* button) {
    for (const char* name : kProfileLitAnimations) {
        if (layers::IsCurrent(button, name)) return name;
    }
    return "";
}

}  // namespace

rk::game::GameObject* ProfilePopup::Create(qel::fnd::IAllocator* allocator, bool removeMode) {
    return new (allocator) ProfilePopup(allocator, removeMode);
}

const rk::game::GameObjectClass* ProfilePopup::GetStaticClass() { return &kProfilePopupClass; }

ProfilePopup::ProfilePopup(qel::fnd::IAllocator* allocator, bool removeMode)
    : rk::game::GameObject(allocator), removeMode_(removeMode) {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

net::BaseMatching* ProfilePopup::Matching() const {
    if (matching_ != nullptr) return matching_;
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    return network != nullptr ? network->GetMatching() : nullptr;
}

void ProfilePopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kProfilePopupActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    uint16_t id = 0;
    window_ = layers::MakeLayer(sprite_, kScene, "window_popup_bg", id++, true);
    for (int32_t slot = 0; slot < ProfileMemberChoice::kMaxButtons; ++slot) {
        buttons_[slot] = layers::MakeLayer(sprite_, kScene, ProfileButtonName(slot).c_str(), id++, false);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    Open();
}

void ProfilePopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void ProfilePopup::Open() {
    const net::BaseMatching* matching = Matching();
    const int32_t limit = matching != nullptr ? static_cast<int32_t>(matching->GetMaxPlayers()) : 0;
    const std::vector<RoomMemberEntry> members = matching != nullptr ? ReadRoomMembers(*matching) : std::vector<RoomMemberEntry>{};
    if (!choice_.Open(limit, members, matching != nullptr ? matching->GetOwnPlayerNo() : -1)) {
        layers::SetInputEnabled(input_, false);
        phase_ = Phase::kClosed;
        return;
    }
    layers::SetInputEnabled(input_, true);
    layers::SetText(composition_, "sysf_popup_text", removeMode_ ? "waiting_kick00" : "waiting_profile");
    layers::SetVisible(window_, true);
    layers::Play(window_, "in");
    RefreshMemberNames();
    for (int32_t slot = 0; slot < ProfileMemberChoice::kMaxButtons; ++slot) {
        const bool shown = slot < choice_.GetButtonCount();
        layers::SetVisible(buttons_[slot], shown);
        if (shown) layers::Play(buttons_[slot], slot == choice_.GetChosen() ? "in_on" : "in_off");
    }
    phase_ = Phase::kOpening;
}

void ProfilePopup::RefreshMemberNames() {
    if (const net::BaseMatching* matching = Matching()) choice_.Refresh(ReadRoomMembers(*matching), matching->GetOwnPlayerNo());
    for (int32_t slot = 0; slot < choice_.GetButtonCount(); ++slot) {
        SetCompositionTextKeyWithVariable(composition_, ProfileButtonName(slot), "sysf_profile_button_panel",
                                          "User_info_NAME_tag", "user_name", choice_.GetName(slot));
    }
}

void ProfilePopup::RefreshButtonAnimations() {
    for (int32_t slot = 0; slot < choice_.GetButtonCount(); ++slot) {
        layers::Play(buttons_[slot], choice_.ButtonAnimation(slot, ProfileLitAnimationOf(buttons_[slot])));
    }
}

void ProfilePopup::Step(uint32_t pressedSlots) {
    switch (phase_) {
        case Phase::kOpening:
            if (!layers::IsEnded(window_)) return;
            layers::Play(window_, "loop");
            for (int32_t slot = 0; slot < choice_.GetButtonCount(); ++slot) {
                layers::Play(buttons_[slot], slot == choice_.GetChosen() ? "loop_on" : "loop_off");
            }
            phase_ = Phase::kOpen;
            return;
        case Phase::kOpen:
            if (refreshNames_ != 0) {
                refreshNames_ = 0;
                RefreshMemberNames();
                RefreshButtonAnimations();
            }
            if (IsProfileSignInBusy()) return;
            if (action::Pressed(pressedSlots, action::kBack)) {
                PlayMenuCue(sounds_, kCueCancel);
                Close();
            } else if (action::Pressed(pressedSlots, action::kAdvance)) {
                Decide();
            } else if (action::Pressed(pressedSlots, action::kUp) || action::Pressed(pressedSlots, action::kDown)) {
                if (choice_.Move(action::Pressed(pressedSlots, action::kUp))) {
                    RefreshButtonAnimations();
                    PlayMenuCue(sounds_, kCueCursor);
                }
            }
            return;
        case Phase::kClosing:
            if (!layers::IsEnded(window_)) return;
            layers::SetVisible(window_, false);
            for (rk::ui::LayerController* button : buttons_) layers::SetVisible(button, false);
            phase_ = Phase::kClosed;
            return;
        case Phase::kClosed: return;
    }
}

void ProfilePopup::Decide() {
    const int32_t slot = choice_.Decide();
    net::BaseMatching* matching = Matching();
    if (slot < 0 || matching == nullptr) return;
    layers::Play(buttons_[slot], "press");
    if (removeMode_) {
        matching->KickMember(slot);
    } else {
        profileRequest_ = slot;
    }
    PlayMenuCue(sounds_, kCueDecide);
}

void ProfilePopup::Close() {
    layers::SetInputEnabled(input_, false);
    layers::Play(window_, "out");
    for (int32_t slot = 0; slot < choice_.GetButtonCount(); ++slot) {
        layers::Play(buttons_[slot], slot == choice_.GetChosen() ? "out_on" : "out_off");
    }
    phase_ = Phase::kClosing;
}

}  // namespace app::ui
