#include "src/ui/title/obj_title_quit_popup.h"

#include "engine/framework/game/game_object_class.h"

namespace app::ui {
namespace {

const TwoButtonPopup::Look kQuitLook{"ui_window02_popup",
                                     "ui_window02_popup",
                                     106,
                                     "window_popup_bg",
                                     {"window02_button", "window02_button1"},
                                     true,
                                     {"pos_window02_button1", "pos_window02_button2"},
                                     "multiplay_exit_01_black1",
                                     "window02_button_shadow"};

const rk::game::GameObjectClass kClass("ObjTitleQuitPopup", sizeof(ObjTitleQuitPopup), &ObjTitleQuitPopup::Create);

}  // namespace

rk::game::GameObject* ObjTitleQuitPopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTitleQuitPopup(allocator);
}

const rk::game::GameObjectClass* ObjTitleQuitPopup::GetStaticClass() { return &kClass; }

ObjTitleQuitPopup::ObjTitleQuitPopup(qel::fnd::IAllocator* allocator) : TwoButtonPopup(allocator, kQuitLook) {}

void ObjTitleQuitPopup::ApplySetup() {
    SetHelpText("TITLE_exit_pc");
    SetButtonTexts("window_NO", "window_YES");
    SetSelection(kNo);
}

void ObjTitleQuitPopup::Cancel() {
    PlayMenuCue(sounds_, kCueCancel);
    SetFlags(static_cast<uint8_t>(GetFlags() | kFlagCloseRequest));
    if (GetSelection() != kNo) SetSelection(kNo);
    SetFlags(static_cast<uint8_t>(GetFlags() | kFlagAnswered));
}

}  // namespace app::ui
