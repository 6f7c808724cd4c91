// The menu screens' shared widgets from the game image, drawn by the UI manager in the main
// pipeline's HUD group and compared with golden images, and the layouts every built screen
// asks for found in the image with their textures:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='OutgameWidget*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/goc_tiny_fsm2.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/overlay/error/error_inet.h"
#include "src/system/task_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/disconnected_device_notice.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/popup/obj_hint.h"
#include "src/ui/popup/obj_popup.h"
#include "src/ui/outgameobject/resource_lookup.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/mouse/ui_mouse_cursor.h"
#include "tests/src/app/layout_screen_picture.h"

namespace outgame_widget_picture {

constexpr uint32_t kMenuBackground = 0;
constexpr int32_t kStageBackgrounds = 42;

// Drawn at 640 x 360: the 1280 x 720 layouts are fitted whole, their texts in the image's fonts.
class OutgameWidgetPicture : public app_picture::LayoutScreenPicture {
protected:
    app::ui::MenuBg* AddMenuBackground() {
        auto* background = new (&heap_) app::ui::MenuBg(&heap_);
        background->SetBackground(kMenuBackground);
        return Add(background);
    }

    // Frames from the OK button's tap until the hint has gone, tapped again after
    // `secondTapAt` frames (not when negative); the limit when it never goes.
    int HintLifetime(int secondTapAt) {
        auto* hint = static_cast<app::ui::ObjHint*>(app::ui::ObjHint::Create(&heap_));
        EXPECT_TRUE(hint->SetHintParams({1, 0}));
        Add(hint);
        Frames(kHintOpenFrames);
        const rk::game::GameObjectHandle handle(hint);
        rk::fnd::Message tap(rk::ui::UIPointerMessage::kTapped);
        (void)hint->DispatchMessage(tap);
        int frames = 0;
        for (; frames < kHintFrameLimit && handle.Get() != nullptr && !handle.Get()->IsKilled(); ++frames) {
            if (frames == secondTapAt) (void)handle.Get()->DispatchMessage(tap);
            Frames(1);
        }
        return frames;
    }
    static constexpr int kHintOpenFrames = 30;
    static constexpr int kHintFrameLimit = 600;
};

// Every layout the built screens and backgrounds ask for is in the image, and each finds
// every texture it crops from.
TEST_F(OutgameWidgetPicture, EveryLayoutTheScreensAskForIsInTheImage) {
    std::vector<std::string> names = {"ui_int_window01_popup", "ui_window03_popup", "ui_hint",
                                      "ui_button",             "ui_menubtnguide",   "ui_bg_change",
                                      "ui_int_window_error_icon", "ui_sys_window02", "ui_multi_window02_popup",
                                      "ui_com_select", "ui_device_command", "ui_int_loading_logo",
                                      "ui_int_window02_popup", "ui_index", "ui_savecheck", "ui_title_demo"};
    // The save icon's sheet.
    EXPECT_NE(app::ui::GetTextureResource("saveing_gumo"), nullptr);
    // The mouse pointer's picture.
    EXPECT_NE(app::ui::GetTextureResource("mouse"), nullptr);
    // Packs by their file stem; a pack the image lacks is no pack.
    EXPECT_NE(app::ui::GetPackfileResource("ui_common"), nullptr);
    EXPECT_EQ(app::ui::GetPackfileResource("ui_gumo_skin"), nullptr);
    for (uint32_t i = 0; i < app::ui::MenuBg::kBackgroundCount; ++i) {
        names.push_back(app::ui::MenuBg::GetBackgroundProject(i));
    }
    // The stage backgrounds the match scene plays, "ui_ingame_bg_0001" to "ui_ingame_bg_0042".
    for (int32_t stage = 1; stage <= kStageBackgrounds; ++stage) {
        char name[32];
        std::snprintf(name, sizeof(name), "ui_ingame_bg_%04d", stage);
        names.push_back(name);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(name.c_str());
        ASSERT_NE(project, nullptr);
        EXPECT_NE(project->GetLayoutData(), nullptr);
        EXPECT_TRUE(project->AreTexturesResolved());
    }
}

// The hint's OK button is the layer its reference cast shows, as the hint finds it to play
// the press and to hit-test it.
TEST_F(OutgameWidgetPicture, TheHintFindsItsOkButtonThroughTheReferenceCast) {
    auto* object = new (&heap_) rk::game::GameObject(&heap_);
    Add(object);
    auto* sprite = static_cast<rk::ui::GOCSprite*>(object->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    object->AddComponent(sprite);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = rk::ui::GetProjectResource("ui_hint");
    ASSERT_NE(desc.project, nullptr);
    sprite->Setup(desc);
    rk::ui::LayerController* window = sprite->CreateLayerController("ui_hint", "window_hint", 1);
    ASSERT_NE(window, nullptr);
    rk::ui::LayerController* button = window->GetRefCastLayer("ref_ok_button", 2);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->FindCastDeep("img_button"), nullptr);
}

// The OK button's word is drawn on the button, in the window as it loops and while the
// button presses.
TEST_F(OutgameWidgetPicture, TheHintsOkWordIsDrawnOnItsButton) {
    auto* hint = static_cast<app::ui::ObjHint*>(app::ui::ObjHint::Create(&heap_));
    ASSERT_TRUE(hint->SetHintParams({1, 0}));
    Add(hint);
    Frames(kHintOpenFrames);
    rk::ui::LayerController* button = hint->GetOkButton();
    ASSERT_NE(button, nullptr);
    Orvanite::Cast* picture = button->FindCastDeep("img_button");
    Orvanite::Cast* word = button->FindCastDeep("sysf_btn_base");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(app_picture::BoxOf(*picture).Holds(app_picture::BoxOf(*word))) << "looping";
    hint->PressOk();
    Frames(4);
    EXPECT_TRUE(app_picture::BoxOf(*picture).Holds(app_picture::BoxOf(*word))) << "pressed";
}

// The demonstration's prompt runs along the bottom edge under every two-player field layout's
// score plates, on either side and for either rule set.
TEST_F(OutgameWidgetPicture, TheDemonstrationPromptLeavesEveryScorePlateClear) {
    struct ScoreLayers {
        const char* project;
        std::vector<const char*> layers;
    };
    const std::vector<const char*> classic = {"gumo_l_score", "gumo_r_score", "klot_l_score", "klot_r_score"};
    const ScoreLayers layouts[] = {{"layout_classic_2p", classic},
                                   {"layout_party_2p", classic},
                                   {"layout_bigbang_2p", classic},
                                   {"layout_ability_duel_2p", classic},
                                   {"layout_mix_2p", {"mix_l_score", "mix_r_score"}}};
    rk::ui::GOCSprite* prompt = AddProjectSprite("ui_title_demo");
    rk::ui::LayerController* line = prompt->CreateLayerController("ui_title_demo", "press_start", 0);
    ASSERT_NE(line, nullptr);
    Orvanite::Cast* band = line->FindCastDeep("img_band");
    ASSERT_NE(band, nullptr);
    const app_picture::DrawnBox bandBox = app_picture::BoxOf(*band);
    EXPECT_LE(bandBox.bottom, 1.0f) << "on the screen";
    uint16_t id = 1;
    for (const ScoreLayers& layout : layouts) {
        rk::ui::GOCSprite* field = AddProjectSprite(layout.project);
        const std::string scene = std::string(layout.project) + "_user";
        for (const char* name : layout.layers) {
            rk::ui::LayerController* score = field->CreateLayerController(scene.c_str(), name, id++);
            ASSERT_NE(score, nullptr) << layout.project << " " << name;
            Orvanite::Cast* plate = score->FindCastDeep("back");
            ASSERT_NE(plate, nullptr) << layout.project << " " << name;
            EXPECT_FALSE(bandBox.Overlaps(app_picture::BoxOf(*plate))) << layout.project << " " << name;
        }
    }
}

// The one-button pop-up opened over the menu background, once it has grown in.
TEST_F(OutgameWidgetPicture, APopupOverTheMenuBackground) {
    AddMenuBackground();
    auto* popup = static_cast<app::ui::ObjPopup*>(app::ui::ObjPopup::Create(&heap_));
    Add(popup);
    Frames(20);
    ASSERT_TRUE(popup->IsOpen());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_popup_over_menu_bg"), "");
}

// The footer bar along the bottom of the menu background, on a pad and after a key was used.
TEST_F(OutgameWidgetPicture, TheFooterForAPadAndForTheKeyboard) {
    AddMenuBackground();
    app::ui::ObjFooter* footer = AddFooter(0);
    Frames(4);
    EXPECT_EQ(footer->GetHelpKey(), "operationguide_00");
    DrawFrame();
    EXPECT_EQ(Match("outgame_footer_pad"), "");

    app::input::MsgChangeLastInputDevice keyboard(1);
    footer->DispatchMessage(keyboard);
    Frames(2);
    EXPECT_EQ(footer->GetHelpKey(), "operationguide_00_pc");
    DrawFrame();
    EXPECT_EQ(Match("outgame_footer_keyboard"), "");
}

// The pointer shown over the footer's back button, as a mouse that moved leaves it.
app::ui::CursorPointer PointerOverTheFooter() { return {true, false, 300.0f, 1030.0f}; }

// The mouse cursor over the menu background and its footer, once it has faded in.
TEST_F(OutgameWidgetPicture, TheMouseCursorOverTheMenu) {
    TaskManager::Init();
    AddMenuBackground();
    AddFooter(0);
    auto* cursor = static_cast<app::ui::UIMouseCursor*>(app::ui::UIMouseCursor::Create(&heap_));
    cursor->SetPointerReader(&PointerOverTheFooter);
    Add(cursor);
    auto* machine = static_cast<rk::game::GOCTinyFsm2*>(cursor->GetComponent(rk::game::GOCTinyFsm2::GetStaticClass()));
    ASSERT_NE(machine, nullptr);
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        machine->Update(0, rk::game::StepTiming{kFrame});
        TaskManager::Execute();
    }
    ASSERT_NE(cursor->GetTask(), nullptr);
    EXPECT_FLOAT_EQ(cursor->GetTask()->GetCursor()->GetOpacity(), 1.0f);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_mouse_cursor"), "");
    TaskManager::KillAll();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

// The header of an online room: the room's title, its rule on the online tag and the
// password the room waits for.
TEST_F(OutgameWidgetPicture, TheHeaderOfARoomWithItsRuleAndPassword) {
    constexpr uint32_t kRoom = 32;
    constexpr uint32_t kVersus = 3;
    AddMenuBackground();
    auto* header = static_cast<app::ui::UIIndex*>(app::ui::UIIndex::Create(&heap_));
    header->Setup(kRoom, kVersus, app::ui::UIIndex::kKindOnline, "4321");
    Add(header);
    Frames(20);
    ASSERT_NE(header->GetMainLayer(), nullptr);
    ASSERT_TRUE(header->GetMainLayer()->IsCurrentAnimation("loop"));
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_header_room"), "");
}

// The internet error screen for a lost room, waiting for the player's OK.
TEST_F(OutgameWidgetPicture, TheErrorScreenForALostRoom) {
    app::ui::SetErrorInetKind(3, 0);
    auto* screen = static_cast<app::ui::ErrorInet*>(app::ui::ErrorInet::Create(&heap_));
    Add(screen);
    Frames(30);
    ASSERT_EQ(screen->GetScreenState(), 5u);
    EXPECT_STREQ(screen->GetMessage(), "error_room_lost");
    EXPECT_TRUE(screen->IsOkEnabled());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("outgame_error_room_lost"), "");
}

// The unplugged-pad banner comes in, loops its count of times and goes out; with a count of
// none it goes straight out.
TEST_F(OutgameWidgetPicture, TheUnpluggedBannerLoopsItsCountOfTimesBetweenInAndOut) {
    auto* notice = static_cast<app::ui::DisconnectedDeviceNotice*>(app::ui::DisconnectedDeviceNotice::Create(&heap_));
    Add(notice);
    rk::ui::LayerController* banner = notice->GetBanner();
    ASSERT_NE(banner, nullptr);
    for (const uint8_t loops : {uint8_t{0}, uint8_t{2}}) {
        notice->Play(loops);
        std::vector<std::string> played;
        for (int frame = 0; frame < 2000 && !banner->IsAnimationSettled(); ++frame) {
            for (const char* name : {"in", "loop", "out"}) {
                const std::string entry = name + std::string(" ") + std::to_string(banner->GetQueuePosition());
                if (banner->IsCurrentAnimation(name) && (played.empty() || played.back() != entry)) played.push_back(entry);
            }
            Frames(1);
        }
        const std::vector<std::string> expected =
            loops == 0 ? std::vector<std::string>{"in 0", "out 1"}
                       : std::vector<std::string>{"in 0", "loop 1", "loop 2", "out 3"};
        EXPECT_EQ(played, expected) << static_cast<int>(loops);
    }
}

// A second tap while the OK button presses or the window goes out changes nothing: the hint
// goes on the same frame as with one tap.
TEST_F(OutgameWidgetPicture, ASecondTapOnTheHintChangesNothing) {
    const int alone = HintLifetime(-1);
    ASSERT_GT(alone, 4);
    ASSERT_LT(alone, kHintFrameLimit) << "the hint went";
    EXPECT_EQ(HintLifetime(1), alone) << "tapped again while the button presses";
    EXPECT_EQ(HintLifetime(alone - 2), alone) << "tapped again while the window goes out";
}

}  // namespace outgame_widget_picture
