#include "src/overlay/internet_menu/internet_menu_popup_home_town.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/league/league_save.h"
#include "src/network/network_manager.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

using HomeTownPopup = InternetMenuPopupHomeTown;

constexpr const char* kHomeTownActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                         "MenuDown",    "MenuLeft", "MenuRight"};
constexpr const char* kHomeTownRowLayers[] = {"hometown_button0", "hometown_button1", "hometown_ok_button"};
constexpr const char* kHomeTownArrowLayers[] = {"right_arrow_button0", "left_arrow_button0", "right_arrow_button1",
                                                "left_arrow_button1"};

const rk::game::GameObjectClass kHomeTownClass("InternetMenuPopupHomeTown", sizeof(HomeTownPopup), nullptr);

// The sign-in object is busy while it publishes the player's profile.
bool IsHomeTownSignInBusy() {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    const net::NetworkObject* signIn = network != nullptr ? network->GetSignIn() : nullptr;
    return signIn != nullptr && signIn->IsBusy();
}

}  // namespace

rk::game::GameObject* HomeTownPopup::Create(qel::fnd::IAllocator* allocator, int32_t localeRegion) {
    return new (allocator) HomeTownPopup(allocator, localeRegion);
}

const rk::game::GameObjectClass* HomeTownPopup::GetStaticClass() { return &kHomeTownClass; }

HomeTownPopup::InternetMenuPopupHomeTown(qel::fnd::IAllocator* allocator, int32_t localeRegion)
    : rk::game::GameObject(allocator), choice_(localeRegion) {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void HomeTownPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kHomeTownActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    uint16_t id = 0;
    window_ = layers::MakeLayer(sprite_, kScene, "window_popup_bg", id++, true);
    for (size_t row = 0; row < rowButtons_.size(); ++row) {
        rowButtons_[row] = layers::MakeLayer(sprite_, kScene, kHomeTownRowLayers[row], id++, true);
    }
    veil_ = layers::MakeLayer(sprite_, kScene, "region_veil", id++, false);
    for (size_t arrow = 0; arrow < arrows_.size(); ++arrow) {
        arrows_[arrow] = layers::MakeLayer(sprite_, kScene, kHomeTownArrowLayers[arrow], id++, false);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::SetText(composition_, "sysf_popup_text", "region_choice");
    layers::SetText(composition_, "sysf_region", "region_area");
    layers::SetText(composition_, "sysf_origin", "region_location");
    Open();
}

void HomeTownPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(layers::PressedSlots(input_)); }

void HomeTownPopup::Open() {
    row_ = kRowArea;
    layers::SetInputEnabled(input_, true);
    layers::SetVisible(window_, true);
    layers::Play(window_, "in");
    for (size_t row = 0; row < rowButtons_.size(); ++row) {
        layers::SetVisible(rowButtons_[row], true);
        layers::Play(rowButtons_[row], static_cast<int32_t>(row) == row_ ? "in_on" : "in_off");
    }
    ShowRows();
    phase_ = Phase::kOpening;
}

// The arrows of the current row (the region row's only with regions to step through), the
// lit row, the grey veil over the region row while the area is "none", and the row texts.
void HomeTownPopup::ShowRows() {
    for (size_t arrow = 0; arrow < arrows_.size(); ++arrow) {
        const int32_t row = static_cast<int32_t>(arrow / 2);
        const bool shown = row == row_ && (row == kRowArea || choice_.HasRegionArrows());
        layers::SetVisible(arrows_[arrow], shown);
        if (shown && !layers::IsCurrent(arrows_[arrow], "loop")) layers::Play(arrows_[arrow], "loop");
    }
    layers::SetVisible(veil_, !choice_.IsAreaChosen());
    RefreshRowTexts();
}

void HomeTownPopup::RefreshRowTexts() {
    layers::SetTextPreferIn(composition_, kHomeTownRowLayers[kRowArea], "sysf_hometown_button_deco",
                            choice_.GetAreaKey().c_str());
    layers::SetTextPreferIn(composition_, kHomeTownRowLayers[kRowRegion], "sysf_hometown_button_deco",
                            choice_.GetRegionKey().c_str());
}

void HomeTownPopup::Step(uint32_t pressedSlots) {
    switch (phase_) {
        case Phase::kOpening:
            if (!layers::IsEnded(window_)) return;
            layers::Play(window_, "loop");
            phase_ = Phase::kOpen;
            return;
        case Phase::kOpen: StepOpen(pressedSlots); return;
        case Phase::kPressing:
            if (layers::IsEnded(rowButtons_[kRowOk])) Close();
            return;
        case Phase::kClosing:
            if (!layers::IsEnded(window_)) return;
            layers::SetVisible(window_, false);
            for (rk::ui::LayerController* row : rowButtons_) layers::SetVisible(row, false);
            StoreChoice();
            phase_ = Phase::kStoring;
            return;
        case Phase::kStoring:
            // The save is written only once the sign-in object has finished publishing.
            if (IsHomeTownSignInBusy()) return;
            StoreChoice();
            (void)net::WriteNetworkSave();
            phase_ = Phase::kClosed;
            return;
        case Phase::kClosed: return;
    }
}

void HomeTownPopup::StepOpen(uint32_t pressedSlots) {
    using action::Pressed;
    if (Pressed(pressedSlots, action::kAdvance)) {
        PlayMenuCue(sounds_, kCueDecide);
        layers::Play(rowButtons_[row_], "press");
        if (row_ == kRowOk) phase_ = Phase::kPressing;
        return;
    }
    if (Pressed(pressedSlots, action::kBack)) {
        PlayMenuCue(sounds_, kCueCancel);
        Close();
        return;
    }
    if (Pressed(pressedSlots, action::kUp) || Pressed(pressedSlots, action::kDown)) {
        MoveRow(Pressed(pressedSlots, action::kUp));
        return;
    }
    if ((Pressed(pressedSlots, action::kLeft) || Pressed(pressedSlots, action::kRight)) && row_ != kRowOk) {
        StepChoice(Pressed(pressedSlots, action::kRight));
    }
}

// Up and down stop at the area row and at OK, and pass the region row while the area is none.
void HomeTownPopup::MoveRow(bool up) {
    int32_t next = row_ + (up ? -1 : 1);
    if (next == kRowRegion && !choice_.IsAreaChosen()) next += up ? -1 : 1;
    if (next < kRowArea || next > kRowOk) return;
    layers::Play(rowButtons_[row_], "off");
    row_ = next;
    layers::Play(rowButtons_[row_], "on");
    PlayMenuCue(sounds_, kCueCursor);
    ShowRows();
}

void HomeTownPopup::StepChoice(bool right) {
    const bool changed = row_ == kRowArea ? choice_.StepArea(right, false) : choice_.StepRegion(right, false);
    if (!changed) return;
    rk::ui::LayerController* arrow = arrows_[static_cast<size_t>(row_ * 2 + (right ? 0 : 1))];
    layers::Play(arrow, right ? "press_r" : "press_l");
    PlayMenuCue(sounds_, kCueCursor);
    ShowRows();
}

void HomeTownPopup::Close() {
    layers::SetInputEnabled(input_, false);
    layers::Play(window_, "out");
    for (size_t row = 0; row < rowButtons_.size(); ++row) {
        layers::Play(rowButtons_[row], static_cast<int32_t>(row) == row_ ? "out_on" : "out_off");
    }
    for (rk::ui::LayerController* arrow : arrows_) layers::SetVisible(arrow, false);
    layers::SetVisible(veil_, false);
    phase_ = Phase::kClosing;
}

void HomeTownPopup::StoreChoice() const {
    net::LeagueBlock block = net::ReadSavedLeagueBlock();
    net::SetRegionOrCountry(block, choice_.GetRegionCode());
    net::StoreLeagueBlock(block);
}

}  // namespace app::ui
