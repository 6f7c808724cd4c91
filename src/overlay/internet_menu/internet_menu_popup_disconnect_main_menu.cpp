#include "src/overlay/internet_menu/internet_menu_popup_disconnect_main_menu.h"

#include "engine/framework/game/game_object_class.h"

namespace app::ui {
namespace {

const TwoButtonPopup::Look kLeaveLook{"ui_int_window02_popup",
                                      "ui_int_window02_popup",
                                      50,
                                      "window_popup_bg",
                                      {"window02__button", "window02__button1"},
                                      true,
                                      {"pos_window02__button1", "pos_window02__button2"},
                                      "multiplay_exit_01_black1",
                                      "window02_button_shadow"};

const rk::game::GameObjectClass kLeaveClass("InternetMenuPopupDisconnectMainMenu",
                                            sizeof(InternetMenuPopupDisconnectMainMenu),
                                            &InternetMenuPopupDisconnectMainMenu::Create);

}  // namespace

rk::game::GameObject* InternetMenuPopupDisconnectMainMenu::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetMenuPopupDisconnectMainMenu(allocator);
}

const rk::game::GameObjectClass* InternetMenuPopupDisconnectMainMenu::GetStaticClass() { return &kLeaveClass; }

InternetMenuPopupDisconnectMainMenu::InternetMenuPopupDisconnectMainMenu(qel::fnd::IAllocator* allocator)
    : TwoButtonPopup(allocator, kLeaveLook) {}

void InternetMenuPopupDisconnectMainMenu::ApplySetup() {
    SetHelpText("WINDOW_disconnect");
    SetButtonTexts("window_NO", "window_YES");
    SetSelection(kNo);
}

}  // namespace app::ui
