#include "src/ui/topmenu/obj_connect_internet_popup.h"

#include "engine/framework/game/game_object_class.h"

namespace app::ui {
namespace {

constexpr uint32_t kPopupFirst = 0;
constexpr uint32_t kPopupSecond = 1;
constexpr const char* kPopupNoKey = "window_NO";
constexpr const char* kPopupYesKey = "window_YES";

const TwoButtonPopup::Look kConnectLook{"ui_int_window02_popup",
                                        "ui_int_window02_popup",
                                        50,
                                        "window_popup_bg",
                                        {"window02__button", "window02__button1"},
                                        true,
                                        {"pos_window02__button1", "pos_window02__button2"},
                                        "multiplay_exit_01_black1",
                                        "window02_button_shadow"};
const TwoButtonPopup::Look kMinnadeLook{"ui_multi_popup",
                                        "ui_multi_popup",
                                        50,
                                        "window_popup_bg",
                                        {"btn_01", "btn_02"},
                                        false,
                                        {nullptr, nullptr},
                                        "mode_select_box_black",
                                        "on_panel_shadow"};

const rk::game::GameObjectClass kConnectClass("ObjConnectInternetPopup", sizeof(ObjConnectInternetPopup),
                                              &ObjConnectInternetPopup::Create);
const rk::game::GameObjectClass kMinnadeClass("ObjMinnadePopupNx", sizeof(ObjMinnadePopupNx), &ObjMinnadePopupNx::Create);

}  // namespace

rk::game::GameObject* ObjConnectInternetPopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjConnectInternetPopup(allocator);
}
const rk::game::GameObjectClass* ObjConnectInternetPopup::GetStaticClass() { return &kConnectClass; }
ObjConnectInternetPopup::ObjConnectInternetPopup(qel::fnd::IAllocator* allocator)
    : TwoButtonPopup(allocator, kConnectLook) {}

void ObjConnectInternetPopup::ApplySetup() {
    if (mode_ == kModeConnect) SetHelpText("WINDOW_connect");
    SetButtonTexts(kPopupNoKey, kPopupYesKey);
    SetSelection(kPopupSecond);
}

rk::game::GameObject* ObjMinnadePopupNx::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjMinnadePopupNx(allocator);
}
const rk::game::GameObjectClass* ObjMinnadePopupNx::GetStaticClass() { return &kMinnadeClass; }
ObjMinnadePopupNx::ObjMinnadePopupNx(qel::fnd::IAllocator* allocator) : TwoButtonPopup(allocator, kMinnadeLook) {}

void ObjMinnadePopupNx::ApplySetup() {
    SetButtonTexts(nullptr, lan_ ? "arcade_NX_LAN" : "arcade_NX_local");
    SetSelection(kPopupFirst);
}

void ObjMinnadePopupNx::SetSelection(uint32_t index) {
    TwoButtonPopup::SetSelection(index);
    if (GetSelection() == kPopupFirst) SetHelpText("arcade_NX_multi_MSG");
    else SetHelpText(lan_ ? "arcade_NX_LAN_MSG" : "arcade_NX_local_MSG");
}

void ObjMinnadePopupNx::ClickButton(uint32_t /*index*/) { Decide(); }

}  // namespace app::ui
