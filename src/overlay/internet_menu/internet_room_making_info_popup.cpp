#include "src/overlay/internet_menu/internet_room_making_info_popup.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr const char* kOptionsProject = "ui_int_clubmake";
constexpr const char* kOptionsScene = "ui_int_roomoption_popup";
constexpr uint8_t kOptionsPriority = 50;
constexpr const char* kOptionsActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                        "MenuDown",    "MenuLeft", "MenuRight"};
constexpr const char* kOptionCaptions[RoomOptions::kOptionRows] = {"popup_roomsettings00", "popup_roomsettings01",
                                                                   "popup_roomsettings02", "popup_roomsettings03"};
constexpr const char* kOptionLabel = "sysf_roomoption_button_logo_on";
constexpr const char* kOptionPicture = "roomoption_button_logo_on";

const rk::game::GameObjectClass kOptionsClass("InternetRoomMakingInfoPopup", sizeof(InternetRoomMakingInfoPopup),
                                              nullptr);

std::string OptionPlaceName(int32_t place) { return "roomoption_button" + std::to_string(place); }

}  // namespace

rk::game::GameObject* InternetRoomMakingInfoPopup::Create(qel::fnd::IAllocator* allocator, RoomOptions::Network network,
                                                          int32_t roomRule) {
    return new (allocator) InternetRoomMakingInfoPopup(allocator, network, roomRule);
}

const rk::game::GameObjectClass* InternetRoomMakingInfoPopup::GetStaticClass() { return &kOptionsClass; }

InternetRoomMakingInfoPopup::InternetRoomMakingInfoPopup(qel::fnd::IAllocator* allocator, RoomOptions::Network network,
                                                         int32_t roomRule)
    : rk::game::GameObject(allocator), options_(network, roomRule), network_(network), roomRule_(roomRule) {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up, and its owner would
    // wait for it for ever.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void InternetRoomMakingInfoPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kOptionsActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kOptionsProject, kOptionsPriority);
    uint16_t id = 0;
    window_ = layers::MakeLayer(sprite_, kOptionsScene, "window_popup_bg", id++, true);
    for (int32_t place = 0; place < RoomOptions::kOptionRows; ++place) {
        places_[place] = layers::MakeLayer(sprite_, kOptionsScene, OptionPlaceName(place).c_str(), id++, false);
    }
    okButton_ = layers::MakeLayer(sprite_, kOptionsScene, "hometown_ok_button", id++, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::ApplyPattern(window_, RoomOptions::LayoutVariant(network_, roomRule_));
    for (int32_t row = 0; row < RoomOptions::kOptionRows; ++row) {
        if (options_.IsOptionShown(row)) ShowRow(row);
    }
    layers::Play(window_, "in");
    LightCursor();
    phase_ = Phase::kOpening;
}

void InternetRoomMakingInfoPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

// Rows take the window's places from the top in the order they are shown.
rk::ui::LayerController* InternetRoomMakingInfoPopup::PlaceOf(int32_t row) const {
    if (row < 0 || row >= RoomOptions::kOptionRows || !options_.IsOptionShown(row)) return nullptr;
    return places_[options_.ShownPlace(row)];
}

void InternetRoomMakingInfoPopup::ShowRow(int32_t row) {
    rk::ui::LayerController* place = PlaceOf(row);
    if (place == nullptr) return;
    layers::SetVisible(place, true);
    const std::string group = OptionPlaceName(options_.ShownPlace(row));
    layers::SetTextPreferIn(composition_, group, "sysf_roomoption_name", kOptionCaptions[row]);
    const char* label = RoomOptions::GetOptionLabelKey(row, options_.GetValue(row));
    // The connection shows its level as bars, the other options in words.
    layers::SetCastVisible(place, kOptionLabel, label != nullptr);
    layers::SetCastVisible(place, kOptionPicture, label == nullptr);
    if (label != nullptr) {
        layers::SetTextPreferIn(composition_, group, kOptionLabel, label);
    } else {
        (void)place->SetCastCropIndex(kOptionPicture, 0, options_.GetValue(row));
    }
}

void InternetRoomMakingInfoPopup::LightCursor() {
    for (int32_t row = 0; row < RoomOptions::kOptionRows; ++row) {
        if (rk::ui::LayerController* place = PlaceOf(row)) layers::Play(place, row == options_.GetCursor() ? "on" : "off");
    }
    layers::Play(okButton_, options_.GetCursor() == RoomOptions::kRowOk ? "on" : "off");
}

void InternetRoomMakingInfoPopup::Step(uint32_t pressedSlots) {
    switch (phase_) {
        case Phase::kOpening:
            if (layers::IsEnded(window_)) phase_ = Phase::kOpen;
            return;
        case Phase::kOpen: StepOpen(pressedSlots); return;
        case Phase::kPressing:
            if (layers::IsEnded(okButton_)) Close(false);
            return;
        case Phase::kClosing:
            if (layers::IsEnded(window_)) {
                phase_ = Phase::kClosed;
                layers::SetInputEnabled(input_, false);
            }
            return;
        case Phase::kClosed: return;
    }
}

void InternetRoomMakingInfoPopup::StepOpen(uint32_t pressedSlots) {
    using action::Pressed;
    if (Pressed(pressedSlots, action::kAdvance)) {
        if (options_.GetCursor() == RoomOptions::kRowOk) {
            layers::Play(okButton_, "press");
            PlayMenuCue(sounds_, kCueDecide);
            phase_ = Phase::kPressing;
            return;
        }
        options_.SetCursor(RoomOptions::kRowOk);
        LightCursor();
        return;
    }
    if (Pressed(pressedSlots, action::kBack)) {
        PlayMenuCue(sounds_, kCueCancel);
        Close(true);
        return;
    }
    if (Pressed(pressedSlots, action::kUp) || Pressed(pressedSlots, action::kDown)) {
        options_.MoveCursor(Pressed(pressedSlots, action::kUp) ? -1 : 1);
        LightCursor();
        PlayMenuCue(sounds_, kCueCursor);
        return;
    }
    if (Pressed(pressedSlots, action::kLeft) || Pressed(pressedSlots, action::kRight)) {
        // The cue plays on OK as well, where nothing changes.
        if (options_.StepOption(Pressed(pressedSlots, action::kRight))) ShowRow(options_.GetCursor());
        PlayMenuCue(sounds_, kCueCursor);
    }
}

void InternetRoomMakingInfoPopup::Close(bool cancelled) {
    cancelled_ = cancelled ? 1 : 0;
    layers::SetInputEnabled(input_, false);
    layers::Play(window_, "out");
    for (rk::ui::LayerController* place : places_) layers::SetVisible(place, false);
    layers::SetVisible(okButton_, false);
    phase_ = Phase::kClosing;
}

}  // namespace app::ui
