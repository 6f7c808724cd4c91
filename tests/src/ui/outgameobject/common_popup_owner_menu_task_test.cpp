#include "src/ui/outgameobject/common_popup_owner_menu_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/msg/res_text.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/src/ui/outgameobject/scripted_input.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

namespace button = Input::button;

std::vector<std::string>* g_log = nullptr;

void Log(const std::string& entry) {
    if (g_log != nullptr) g_log->push_back(entry);
}

// Items 0 and 1 of a pop-up, linked both ways in every direction, with repeat.
constexpr OutgameNavItem kPopupLinks[] = {{"yes", {1, 1, 1, 1}, {1, 1, 1, 1}}, {"no", {0, 0, 0, 0}, {1, 1, 1, 1}}};
constexpr OutgameNavTable kPopupTable{kPopupLinks, 2};
constexpr OutgameNavItem kOwnerLinks[] = {{"a", {-1, -1, -1, 1}, {}}, {"b", {-1, -1, 0, 2}, {}}, {"c", {-1, -1, 1, -1}, {}}};
constexpr OutgameNavTable kOwnerTable{kOwnerLinks, 3};

// A pop-up without a layout (its window animations end on the next update) whose two items
// are two rectangles left and right of the screen's centre: pixels 760..960 and 960..1160 x
// 440..540.
class YesNoPopup final : public PopupController {
public:
    explicit YesNoPopup(int32_t id) : PopupController(nullptr, &kPopupTable, 0, false), id_(id) {
        constexpr float kSize[2] = {200.0f, 100.0f};
        constexpr float kCorners[2][2] = {{-200.0f, 100.0f}, {0.0f, 100.0f}};
        InitItems(2);
        for (int32_t i = 0; i < 2; ++i) ItemAt(i)->Place(kCorners[i], kSize, false);
    }
    ~YesNoPopup() override { Log("deleted " + std::to_string(id_)); }
    void OnOpened() override { Log("opened " + std::to_string(id_)); }
    void OnClosed() override { Log("closed " + std::to_string(id_)); }
    void OnAction(int32_t action, int32_t item) override {
        Log("popup " + std::to_string(id_) + " action " + std::to_string(action) + " " + std::to_string(item));
        Close();
    }

private:
    int32_t id_;
};

class OwnerTask final : public CommonPopupOwnerMenuTask {
public:
    explicit OwnerTask(app::ui::CommonInput* input) : CommonPopupOwnerMenuTask(nullptr) {
        SetInput(input);
        SetNavigationTable(&kOwnerTable);
    }
    void OnPopupOpened(int32_t index) override { Log("owner opened " + std::to_string(index)); }
    void OnPopupClosed(int32_t index, int32_t) override { Log("owner closed " + std::to_string(index)); }
    void OnAction(int32_t action, int32_t item) override {
        Log("owner action " + std::to_string(action) + " " + std::to_string(item));
    }
};

class CommonPopupOwnerMenuTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log_;
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        OutgameTask::ResetSharedPointer();
        owner_ = new OwnerTask(&input_);
        owner_->InitPopups(3);
        for (int32_t i = 0; i < 2; ++i) {
            popups_[i] = new YesNoPopup(i);
            owner_->SetPopup(i, popups_[i]);
        }
        Frames(2);  // started: the input state
        owner_->SetCursorIndex(2);
    }
    void TearDown() override {
        owner_->DeletePopups();
        g_log = nullptr;
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) owner_->Update();
    }
    void Tap(uint32_t mask) {
        input_.Release();
        input_.Press(mask);
        Frames(1);
        input_.Release();
    }

    std::vector<std::string> log_;
    app::ui::test::ScriptedInput input_;
    OwnerTask* owner_ = nullptr;
    YesNoPopup* popups_[2] = {};
};

TEST_F(CommonPopupOwnerMenuTaskTest, APopupTakesThePadAndGivesTheCursorAndTableBack) {
    owner_->OpenPopup(0);
    EXPECT_EQ(owner_->GetActivePopup(), 0);
    EXPECT_EQ(owner_->GetNavigationTable(), &kPopupTable);
    Frames(2);
    Tap(button::kDown);
    EXPECT_EQ(popups_[0]->GetCursor(), 1);
    EXPECT_EQ(popups_[0]->GetInputSource(), PopupController::kSourcePad);
    Tap(button::kDecide);
    EXPECT_TRUE(popups_[0]->IsDecidedByButton());
    Frames(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"opened 0", "owner opened 0", "popup 0 action 0 1", "closed 0", "closed 0",
                                              "owner closed 0"}));
    EXPECT_EQ(owner_->GetActivePopup(), -1);
    EXPECT_EQ(owner_->GetCursor(), 2);
    EXPECT_EQ(owner_->GetNavigationTable(), &kOwnerTable);
    // The owner's input state reads no buttons of its own: a derived screen drives them.
    log_.clear();
    Tap(button::kDecide);
    EXPECT_TRUE(log_.empty());
}

TEST_F(CommonPopupOwnerMenuTaskTest, AChainOpensTheNextPopupAndTheOwnerCursorComesBackAtTheEnd) {
    owner_->OpenPopup(0);
    Frames(2);
    popups_[0]->CloseAndOpenPopup(1);
    Frames(3);
    EXPECT_EQ(owner_->GetActivePopup(), 1);
    EXPECT_TRUE(popups_[1]->IsOpen());
    EXPECT_EQ(owner_->GetCursorStackDepth(), 2);
    Tap(button::kCancel);
    Frames(3);
    EXPECT_EQ(owner_->GetActivePopup(), -1);
    EXPECT_EQ(owner_->GetCursor(), 2);
    EXPECT_EQ(owner_->GetCursorStackDepth(), 0);
}

// The pointer reaches the pop-up through the owner (as the derived screen's pointer step
// delivers it); without a window, a click beside the items is no cancel.
TEST_F(CommonPopupOwnerMenuTaskTest, APopupTakesClicksOnItsItemsAndIgnoresClicksBesideThem) {
    owner_->OpenPopup(0);
    Frames(2);
    log_.clear();
    const float beside[2] = {100.0f, 100.0f};
    owner_->OnPointer(beside, app::ui::kPointerPress);
    owner_->OnPointer(beside, app::ui::kPointerClick);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(popups_[0]->IsOpen());
    const float no[2] = {1000.0f, 500.0f};
    owner_->OnPointer(no, app::ui::kPointerPress);
    EXPECT_EQ(popups_[0]->GetCursor(), 1);
    owner_->OnPointer(no, app::ui::kPointerClick);
    EXPECT_EQ(log_, (std::vector<std::string>{"popup 0 action 0 1"}));
}

TEST_F(CommonPopupOwnerMenuTaskTest, NinePopupsAtMostAndResultsSwitchTheOwnersInput) {
    owner_->DeletePopups();
    EXPECT_EQ(log_, (std::vector<std::string>{"deleted 0", "deleted 1"}));
    owner_->InitPopups(CommonPopupOwnerMenuTask::kPopupEntries);
    EXPECT_EQ(owner_->GetPopupCount(), 0);
    owner_->InitPopups(CommonPopupOwnerMenuTask::kPopupEntries - 1);
    EXPECT_EQ(owner_->GetPopupCount(), 9);
    owner_->OpenPopup(4);  // within the count but never set
    EXPECT_EQ(owner_->GetActivePopup(), -1);

    auto* popup = new YesNoPopup(8);
    owner_->SetPopup(8, popup);
    owner_->OpenPopup(8);
    Frames(2);
    log_.clear();
    popup->SetResultValue(1);
    popup->SetResultState(PopupController::kResultReported);
    Frames(2);
    EXPECT_FALSE(owner_->IsInputEnabled());
    EXPECT_EQ(popup->GetResultState(), 0);
    popup->SetResultValue(2);
    popup->SetResultState(PopupController::kResultReported);
    Frames(1);
    EXPECT_TRUE(owner_->IsInputEnabled());
}

// A cast's width on screen becomes the message's scale; a cast of no width, or none, leaves it.
TEST_F(CommonPopupOwnerMenuTaskTest, ACastSizesItsMessageByItsWidthOnly) {
    layout_writer::CastModel box = Orvanite::test::ImageCast("box", 1, 40, 20, 4);
    box.nextSibling = 1;
    std::vector<uint8_t> file =
        layout_writer::WriteLayout(Orvanite::test::OneLayer({box, Orvanite::test::ImageCast("flat", 2, 0, 20, 4)}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    Orvanite::Layer& layer = *project->GetScenes()[0]->FindLayer("ui");
    layer.Update(0.0f);
    auto* message = new MessageManager(nullptr, 1);
    message->SetScale(3.0f);
    popups_[0]->ApplyCastText(message, OrvaniteCastRef(layer.FindCast("flat")));
    popups_[0]->ApplyCastText(message, OrvaniteCastRef());
    popups_[0]->ApplyCastFont(message, OrvaniteCastRef(layer.FindCast("box")));
    EXPECT_FLOAT_EQ(message->GetScale(), 3.0f);
    popups_[0]->ApplyCastText(message, OrvaniteCastRef(layer.FindCast("box")));
    EXPECT_FLOAT_EQ(message->GetScale(), 40.0f);
    popups_[0]->ApplyCastText(nullptr, OrvaniteCastRef(layer.FindCast("box")));
}

}  // namespace
