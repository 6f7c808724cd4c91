#include "src/overlay/internet_menu/internet_room_making_cancel_popup.h"

#include "engine/framework/game/game_object_class.h"

namespace app::ui {
namespace {

const TwoButtonPopup::Look kRoomCancelLook{"ui_int_window02_popup",
                                           "ui_int_window02_popup",
                                           50,
                                           "window_popup_bg",
                                           {"window02__button", "window02__button1"},
                                           true,
                                           {"pos_window02__button1", "pos_window02__button2"},
                                           "multiplay_exit_01_black1",
                                           "window02_button_shadow"};

const rk::game::GameObjectClass kRoomCancelClass("InternetRoomMakingCancelPopup", sizeof(InternetRoomMakingCancelPopup),
                                                 &InternetRoomMakingCancelPopup::Create);

}  // namespace

rk::game::GameObject* InternetRoomMakingCancelPopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetRoomMakingCancelPopup(allocator);
}

const rk::game::GameObjectClass* InternetRoomMakingCancelPopup::GetStaticClass() { return &kRoomCancelClass; }

InternetRoomMakingCancelPopup::InternetRoomMakingCancelPopup(qel::fnd::IAllocator* allocator)
    : TwoButtonPopup(allocator, kRoomCancelLook) {}

void InternetRoomMakingCancelPopup::ApplySetup() {
    SetHelpText("WINDOW_roomcreation_cancel");
    SetButtonTexts("window_NO", "window_YES");
    SetSelection(kNo);
}

}  // namespace app::ui
