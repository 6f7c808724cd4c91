#include "src/ui/outgameobject/popup_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app::ui {
namespace {

namespace button = Input::button;

std::vector<std::string>* g_log = nullptr;

void Log(const std::string& entry) {
    if (g_log != nullptr) g_log->push_back(entry);
}

// A pop-up without a layout: its window animations end on the next update. Items 0 and 1
// linked both ways in every direction, with repeat.
const TitleItemRecord kPopupLinks[] = {{nullptr, 1, 1, 1, 1, 1, 1, 1, 1}, {nullptr, 0, 0, 0, 0, 1, 1, 1, 1}};
const NavigationTable kPopupLinksTable{kPopupLinks, 2};

class ProbePopup final : public PopupController {
public:
    explicit ProbePopup(int32_t kind) : PopupController(nullptr, &kPopupLinksTable, kind, false) {}
    ~ProbePopup() override { Log("deleted " + std::to_string(GetKind())); }
    void OnOpened() override { Log("opened " + std::to_string(GetKind())); }
    void OnClosed() override { Log("closed " + std::to_string(GetKind())); }
    void OnAction(int32_t action, int32_t item) override {
        Log("popup " + std::to_string(GetKind()) + " action " + std::to_string(action) + " " + std::to_string(item));
        if (closeOnAction) Close();
    }
    void OnPointer(const float point[2], int32_t kind) override {
        Log("pointer " + std::to_string(kind) + " at " + std::to_string(static_cast<int>(point[0])) + "," +
            std::to_string(static_cast<int>(point[1])));
        PopupController::OnPointer(point, kind);
    }
    bool closeOnAction = true;
};

class OwnerMenu final : public ObjCommonPopupOwnerMenu {
public:
    using ObjCommonPopupOwnerMenu::ObjCommonPopupOwnerMenu;
    void OnPopupOpened(int32_t index) override { Log("owner opened " + std::to_string(index)); }
    void OnPopupClosed(int32_t index, int32_t) override { Log("owner closed " + std::to_string(index)); }
    void OnPopupResult(int32_t index, int32_t value) override {
        Log("result " + std::to_string(index) + " " + std::to_string(value));
        ObjCommonPopupOwnerMenu::OnPopupResult(index, value);
    }
    void OnAction(int32_t action, int32_t item) override {
        Log("owner action " + std::to_string(action) + " " + std::to_string(item));
    }
};

const TitleItemRecord kOwnerRow[] = {{nullptr, -1, -1, -1, 1, 0, 0, 0, 0}, {nullptr, -1, -1, 0, 2, 0, 0, 0, 0},
                                    {nullptr, -1, -1, 1, -1, 0, 0, 0, 0}};
const NavigationTable kOwnerTable{kOwnerRow, 3};

class PopupOwnerTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        g_log = &log_;
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        OutgameObject::ResetSharedPointer();
        owner_ = new (&heap_) OwnerMenu(&heap_);
        owner_->SetInput(&input_);
        owner_->SetItemTable(&kOwnerTable);
        owner_->SetState(OutgameObject::kStateStart);
        game_->AddGameObject(owner_);
        owner_->InitPopups(3);
        for (int32_t i = 0; i < 2; ++i) {
            popups_[i] = new ProbePopup(i);
            owner_->SetPopup(i, popups_[i]);
        }
        Frame();
        owner_->SetCursorIndex(2);
    }
    void TearDown() override {
        owner_->DeletePopups();
        g_log = nullptr;
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    void Frame() { owner_->UpdateScreen(1.0f / 60.0f); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Tap(uint32_t mask) {
        input_.Release();
        input_.Press(mask);
        Frame();
        input_.Release();
    }

    std::vector<std::string> log_;
    test::ScriptedInput input_;
    OwnerMenu* owner_ = nullptr;
    ProbePopup* popups_[2] = {};
};

TEST_F(PopupOwnerTest, APopupTakesThePadAndGivesTheCursorBack) {
    owner_->OpenPopup(0);
    EXPECT_EQ(owner_->GetActivePopup(), 0);
    EXPECT_EQ(owner_->GetCursor(), 0);  // the pop-up's cursor
    Frames(2);
    Tap(button::kDown);
    EXPECT_EQ(popups_[0]->GetCursor(), 1);
    Tap(button::kDecide);
    Frames(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"opened 0", "owner opened 0", "popup 0 action 0 1", "closed 0", "closed 0",
                                              "owner closed 0"}));
    EXPECT_EQ(owner_->GetActivePopup(), -1);
    EXPECT_EQ(owner_->GetCursor(), 2);
    EXPECT_EQ(owner_->GetItemTable(), &kOwnerTable);
    // The owner has its input again.
    log_.clear();
    Tap(button::kDecide);
    EXPECT_EQ(log_, (std::vector<std::string>{"owner action 0 2"}));
}

TEST_F(PopupOwnerTest, OpeningAnotherPopupClosesTheFirstAndKeepsTheOwnerCursorForTheEnd) {
    owner_->OpenPopup(0);
    Frames(2);
    owner_->OpenPopup(1);
    EXPECT_FALSE(popups_[1]->IsOpen());
    Frames(3);
    EXPECT_TRUE(popups_[1]->IsOpen());
    EXPECT_FALSE(popups_[0]->IsOpen());
    EXPECT_EQ(owner_->GetActivePopup(), 1);
    EXPECT_EQ(owner_->GetCursorStackDepth(), 2);
    Tap(button::kCancel);
    Frames(3);
    EXPECT_EQ(owner_->GetActivePopup(), -1);
    EXPECT_EQ(owner_->GetCursor(), 2);
    EXPECT_EQ(owner_->GetCursorStackDepth(), 0);
}

TEST_F(PopupOwnerTest, AChainedPopupOpensWhenTheFirstHasClosed) {
    owner_->OpenPopup(0);
    Frames(2);
    popups_[0]->CloseAndOpenPopup(1);
    Frames(3);
    EXPECT_EQ(owner_->GetActivePopup(), 1);
    EXPECT_TRUE(popups_[1]->IsOpen());
    EXPECT_FALSE(popups_[0]->HasChain());
}

TEST_F(PopupOwnerTest, HeldArrowsMoveAPopupAtMostOnceEveryEightFrames) {
    owner_->OpenPopup(0);
    Frames(2);
    std::vector<int32_t> cursors;
    input_.Press(button::kRight);
    Frame();
    cursors.push_back(popups_[0]->GetCursor());
    for (int frame = 0; frame < 17; ++frame) {
        input_.Hold(button::kRight, true);  // a repeat pulse every frame
        Frame();
        cursors.push_back(popups_[0]->GetCursor());
    }
    // The press moves; then one pulse in eight gets through.
    std::vector<int32_t> expected(18, 1);
    for (size_t i = 9; i < 17; ++i) expected[i] = 0;
    EXPECT_EQ(cursors, expected);

    input_.Release();
    Frames(8);
    input_.Press(button::kDown | button::kRight);
    Frame();
    EXPECT_EQ(popups_[0]->GetCursor(), 1);  // two arrows at once do not move
}

TEST_F(PopupOwnerTest, AReportedResultReachesTheOwnerOnceAndSwitchesItsInput) {
    owner_->OpenPopup(0);
    Frames(2);
    log_.clear();
    popups_[0]->SetResultValue(1);
    popups_[0]->SetResultState(PopupController::kResultReported);
    Frames(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"result 0 1"}));
    EXPECT_FALSE(owner_->IsInputEnabled());
    popups_[0]->SetResultValue(2);
    popups_[0]->SetResultState(PopupController::kResultReported);
    Frame();
    EXPECT_TRUE(owner_->IsInputEnabled());
}

TEST_F(PopupOwnerTest, InvalidIndexesAreIgnored) {
    owner_->OpenPopup(5);
    owner_->OpenPopup(2);  // within the count but never set
    EXPECT_EQ(owner_->GetActivePopup(), -1);
    owner_->InitPopups(4);  // already set: nothing changes
    EXPECT_EQ(owner_->GetPopupCount(), 3);
}

TEST_F(PopupOwnerTest, DeletePopupsDeletesTheOnesSet) {
    owner_->DeletePopups();
    EXPECT_EQ(log_, (std::vector<std::string>{"deleted 0", "deleted 1"}));
    EXPECT_EQ(owner_->GetPopupCount(), 0);
}

// With the mouse the last device used, the owner hands the pointer to the open pop-up as a
// hover on every frame; with the pad again, nothing is handed on.
TEST_F(PopupOwnerTest, WithTheMouseActiveTheOwnerHandsThePopupAHoverEveryFrame) {
    owner_->OpenPopup(0);
    Frames(3);
    ASSERT_TRUE(popups_[0]->IsOpen());
    log_.clear();
    input_.mouse = true;
    input_.Point(300, 200);
    Frames(3);
    const std::string hover = "pointer " + std::to_string(kPointerHeld) + " at 300,200";
    EXPECT_EQ(log_, (std::vector<std::string>{hover, hover, hover}));
    EXPECT_EQ(popups_[0]->GetInputSource(), PopupController::kSourcePointer);
    log_.clear();
    input_.mouse = false;
    Frames(2);
    EXPECT_TRUE(log_.empty());
}

// A pop-up over the fixture's menu whose window layer holds the window cast "popup_window",
// a plate over the middle of the screen (virtual pixels 480..1440 x 270..810).
class WindowedPopupTest : public rk::ui::test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override {
        layout_writer::LayoutModel model = rk::ui::test::MenuModel(layout_);
        layout_writer::LayerModel window;
        window.name = PopupControllerCore::kWindowLayer;
        window.id = 20;
        constexpr uint32_t kCentre = 4;
        layout_writer::CastModel plate = Orvanite::test::ImageCast("popup_window", 1, 160.0f, 90.0f, kCentre);
        plate.transform2D.x = 160.0f;
        plate.transform2D.y = 90.0f;
        window.casts.push_back(plate);
        model.scenes[0].layers.push_back(window);
        return model;
    }
    void SetUp() override {
        UiObjectWorld::SetUp();
        g_log = &log_;
        owner_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(owner_);
    }
    void TearDown() override {
        popup_.reset();
        g_log = nullptr;
        UiObjectWorld::TearDown();
    }
    void MakePopup(int32_t kind) {
        auto player = std::make_unique<OrvaniteScenePlayer>(owner_, resource_, "main", true);
        popup_ = std::make_unique<WindowedPopup>(std::move(player), kind);
        popup_->SetupWindow();
    }
    void Click(const float point[2]) {
        popup_->OnPointer(point, kPointerPress);
        popup_->OnPointer(point, kPointerClick);
    }

    class WindowedPopup final : public PopupController {
    public:
        WindowedPopup(std::unique_ptr<OrvaniteScenePlayer> player, int32_t kind)
            : PopupController(std::move(player), &kPopupLinksTable, kind, false) {}
        void OnAction(int32_t action, int32_t item) override {
            Log("action " + std::to_string(action) + " " + std::to_string(item));
        }
    };

    std::vector<std::string> log_;
    rk::game::GameObject* owner_ = nullptr;
    std::unique_ptr<WindowedPopup> popup_;
};

// A click beside the items but outside the window cancels the pop-up; inside the window it
// does nothing.
TEST_F(WindowedPopupTest, AClickOutsideTheWindowCancelsAndOneInsideDoesNothing) {
    MakePopup(0);
    ASSERT_TRUE(popup_->HasWindow());
    const float inside[2] = {960.0f, 540.0f};
    Click(inside);
    EXPECT_FALSE(popup_->IsPointerOutside());
    EXPECT_TRUE(log_.empty());
    const float outside[2] = {100.0f, 100.0f};
    Click(outside);
    EXPECT_TRUE(popup_->IsPointerOutside());
    EXPECT_EQ(log_, (std::vector<std::string>{"action " + std::to_string(ObjCommonMenuOV::kActionCancel) + " 0"}));
}

}  // namespace
}  // namespace app::ui
