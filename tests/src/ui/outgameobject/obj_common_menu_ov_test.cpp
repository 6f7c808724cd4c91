#include "src/ui/outgameobject/obj_common_menu_ov.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/scene_sequence.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app::ui {
namespace {

namespace button = Input::button;

// Records the hooks a screen is told of, in order.
class RecordingMenu final : public ObjCommonMenuOV {
public:
    using ObjCommonMenuOV::ObjCommonMenuOV;
    bool OnCursorMove(int32_t item) override {
        log.push_back("move " + std::to_string(item));
        return acceptMoves;
    }
    void OnAction(int32_t action, int32_t item) override {
        log.push_back("action " + std::to_string(action) + " " + std::to_string(item));
    }
    void OnCursorSettled(int32_t item) override { log.push_back("settled " + std::to_string(item)); }
    bool OnAnimationEnd(const char* layer, int32_t kind) override {
        log.push_back(std::string("end ") + layer + " " + std::to_string(kind));
        return keepPending;
    }
    void OnMenuStart() override { log.push_back("start"); }
    std::vector<std::string> log;
    bool acceptMoves = true;
    bool keepPending = false;
};

// Two items side by side: item 0 covers pixels 760..960 x 440..540, item 1 960..1160.
constexpr float kItemSize[2] = {200.0f, 100.0f};
constexpr float kItem0[2] = {-200.0f, 100.0f};
constexpr float kItem1[2] = {0.0f, 100.0f};

const TitleItemRecord kRow[] = {{nullptr, -1, -1, -1, 1, 0, 0, 0, 0}, {nullptr, -1, -1, 0, -1, 0, 0, 0, 0}};
const NavigationTable kRowTable{kRow, 2};

class ObjCommonMenuOVTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        OutgameObject::ResetSharedPointer();
        menu_ = new (&heap_) RecordingMenu(&heap_);
        menu_->SetInput(&input_);
        menu_->SetItemTable(&kRowTable);
        menu_->SetState(OutgameObject::kStateStart);
        game_->AddGameObject(menu_);
        menu_->InitItems(2);
        menu_->SetItemCasts(0, kItem0, kItemSize, false);
        menu_->SetItemCasts(1, kItem1, kItemSize, true);
        Frame();
        menu_->log.clear();
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    void Frame() { menu_->UpdateScreen(1.0f / 60.0f); }
    // A press on the pointer's spot, `held` frames holding it, then the release.
    void Click(int32_t x, int32_t y, int held) {
        input_.Point(x, y);
        input_.Press(button::kMouseDecide);
        Frame();
        for (int i = 0; i < held; ++i) {
            input_.Hold(button::kMouseDecide, false);
            Frame();
        }
        input_.Release();
        Frame();
    }
    [[nodiscard]] std::vector<std::string> Actions() const {
        std::vector<std::string> actions;
        for (const std::string& entry : menu_->log) {
            if (entry.rfind("action", 0) == 0 || entry.rfind("settled", 0) == 0) actions.push_back(entry);
        }
        return actions;
    }

    test::ScriptedInput input_;
    RecordingMenu* menu_ = nullptr;
};

TEST_F(ObjCommonMenuOVTest, StartStateTurnsIntoInputWithTheStartHook) {
    menu_->SetState(OutgameObject::kStateStart);
    Frame();
    EXPECT_EQ(menu_->GetState(), OutgameObject::kStateInput);
    EXPECT_EQ(menu_->log, (std::vector<std::string>{"start"}));
}

TEST_F(ObjCommonMenuOVTest, AClickOnAnItemDecidesIt) {
    Click(860, 500, 2);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"action 0 0"}));
    EXPECT_EQ(menu_->GetState(), OutgameObject::kStateInput);
}

TEST_F(ObjCommonMenuOVTest, HoldingAnAutoRepeatItemDecidesAfterSixteenThenEveryNineFrames) {
    struct Case {
        bool longFirstDelay;
        int held;
        size_t decides;
        const char* release;  // what the release adds, if anything
    };
    // A release after repeats ends the hold; before any repeat it is a plain click; after
    // half a second the press no longer clicks, so its release adds nothing.
    for (const Case c : {Case{true, 15, 0, "action 0 1"}, Case{true, 16, 1, "settled 1"}, Case{true, 34, 3, nullptr},
                         Case{false, 9, 1, "settled 1"}, Case{false, 18, 2, "settled 1"}}) {
        menu_->log.clear();
        menu_->SetItemRepeatDelay(1, c.longFirstDelay);
        Click(1000, 500, c.held);
        std::vector<std::string> expected(c.decides, "action 0 1");
        if (c.release != nullptr) expected.push_back(c.release);
        EXPECT_EQ(Actions(), expected) << c.longFirstDelay << " " << c.held;
    }
}

TEST_F(ObjCommonMenuOVTest, APressThatMovesOrLastsTooLongNeverClicks) {
    // 11 units of movement.
    input_.Point(860, 500);
    input_.Press(button::kMouseDecide);
    Frame();
    input_.Point(871, 500);
    input_.Hold(button::kMouseDecide, false);
    Frame();
    input_.Point(860, 500);
    Frame();
    input_.Release();
    Frame();
    // More than half a second (31 frames) in place.
    Click(860, 500, 31);
    EXPECT_TRUE(Actions().empty());
    // Ten units and half a second still click.
    Click(860, 500, 29);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"action 0 0"}));
}

TEST_F(ObjCommonMenuOVTest, HoverMovesTheCursorWhenTheMouseIsActive) {
    // Hover is only followed while the mouse is the active device.
    input_.Point(1000, 500);
    Frame();
    EXPECT_EQ(menu_->GetCursor(), 0);

    struct HoverInput final : public CommonInput {
        bool IsMouseActive() override { return true; }
        int32_t GetPointerX() override { return 1000; }
        int32_t GetPointerY() override { return 500; }
        void GetPointerPosition(float out[2]) override {
            out[0] = 1000.0f;
            out[1] = 500.0f;
        }
        uint32_t GetHold(uint32_t) override { return 0; }
        uint32_t GetTrigger(uint32_t) override { return 0; }
        uint32_t GetRepeat(uint32_t) override { return 0; }
    } hover;
    menu_->SetInput(&hover);
    Frame();
    EXPECT_EQ(menu_->GetCursor(), 1);
    EXPECT_EQ(menu_->log, (std::vector<std::string>{"move 1"}));
    EXPECT_TRUE(menu_->IsClickCancelled());
    menu_->SetInput(nullptr);
}

TEST_F(ObjCommonMenuOVTest, ARefusedPadMoveIsUndone) {
    menu_->acceptMoves = false;
    input_.Press(button::kRight);
    Frame();
    EXPECT_EQ(menu_->GetCursor(), 0);
    EXPECT_EQ(menu_->log, (std::vector<std::string>{"move 1"}));
    menu_->acceptMoves = true;
    input_.Release();
    Frame();
    input_.Press(button::kRight);
    Frame();
    EXPECT_EQ(menu_->GetCursor(), 1);
}

TEST_F(ObjCommonMenuOVTest, ButtonsBecomeActions) {
    struct Case {
        uint32_t mask;
        const char* action;
    };
    for (const Case& c : {Case{button::kDecide, "action 0 0"}, Case{button::kCancel, "action 1 0"},
                          Case{button::kFaceTop, "action 2 0"}, Case{button::kFaceLeft, "action 3 0"},
                          Case{button::kLeftShoulder, "action 4 0"}, Case{button::kRightShoulder, "action 5 0"}}) {
        menu_->log.clear();
        input_.Release();
        input_.Press(c.mask);
        Frame();
        EXPECT_EQ(Actions(), (std::vector<std::string>{c.action}));
    }
    input_.Release();
    input_.Press(button::kDecide);
    Frame();
    EXPECT_TRUE(menu_->IsDecidedByButton());
}

TEST_F(ObjCommonMenuOVTest, APendingAnimationHoldsInputUntilItsEndIsAccepted) {
    // A player without that layer counts as ended at once; the hook may keep it pending.
    menu_->keepPending = true;
    menu_->RequestAnimationByName(nullptr, "window", 5);
    input_.Press(button::kDecide);
    Frame();
    Frame();
    EXPECT_TRUE(Actions().empty());
    EXPECT_EQ(menu_->log, (std::vector<std::string>{"end window 5", "end window 5"}));
    menu_->keepPending = false;
    Frame();
    EXPECT_FALSE(menu_->IsAnimationPending());
    input_.Release();
    input_.Press(button::kDecide);
    Frame();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"action 0 0"}));
}

TEST_F(ObjCommonMenuOVTest, ALayerNameTooLongIsNotQueued) {
    const std::string longest(28, 'a');
    menu_->RequestAnimationByName(nullptr, (longest + "b").c_str(), 1);
    EXPECT_FALSE(menu_->IsAnimationPending());
    menu_->RequestAnimationByName(nullptr, longest.c_str(), 1);
    EXPECT_TRUE(menu_->IsAnimationPending());
}

TEST_F(ObjCommonMenuOVTest, TouchStateMessageIgnoresSix) {
    MsgSetTouchState six(6);
    EXPECT_TRUE(menu_->DispatchMessage(six));
    EXPECT_EQ(menu_->GetPointerState(), ObjCommonMenuOV::kPointerIdle);
    MsgSetTouchState released(3);
    EXPECT_TRUE(menu_->DispatchMessage(released));
    EXPECT_EQ(menu_->GetPointerState(), ObjCommonMenuOV::kPointerReleased);
}

TEST_F(ObjCommonMenuOVTest, ItemTableIgnoresOutOfRangeIndexesAndIncludesEdges) {
    menu_->InitItems(5);  // the table is not empty: nothing changes
    EXPECT_EQ(menu_->GetItems().size(), 2u);
    menu_->SetItemCasts(2, kItem0, kItemSize, false);
    menu_->SetItemEnabled(-1, false);
    const float leftEdge[2] = {760.0f, 440.0f};
    const float bottomEdge[2] = {959.0f, 540.0f};
    const float outside[2] = {759.0f, 500.0f};
    EXPECT_EQ(menu_->FindItemAt(leftEdge, false), 0);
    EXPECT_EQ(menu_->FindItemAt(bottomEdge, false), 0);
    EXPECT_EQ(menu_->FindItemAt(outside, false), -1);
    // The lower index wins on the shared edge; a disabled item is passed over.
    const float shared[2] = {960.0f, 500.0f};
    EXPECT_EQ(menu_->FindItemAt(shared, false), 0);
    menu_->SetItemEnabled(0, false);
    EXPECT_EQ(menu_->FindItemAt(shared, false), 1);
    EXPECT_EQ(menu_->DisableAllItems(), 2);
    EXPECT_EQ(menu_->FindItemAt(shared, false), -1);
}

// In hit-mask mode the pixel's id finds the first enabled item of that id; without a bitmap
// every point reads id 0.
TEST_F(ObjCommonMenuOVTest, TheHitMaskFindsOnlyAnEnabledItemOfThatId) {
    menu_->ClearItems();
    menu_->InitItemsWithHitMask(nullptr, 3);
    for (int32_t i = 0; i < 3; ++i) menu_->SetItemId(i, i == 0 ? 5 : 0, false);
    const float point[2] = {960.0f, 540.0f};
    EXPECT_EQ(menu_->FindItemAt(point, true), 1);
    menu_->SetItemEnabled(1, false);
    EXPECT_EQ(menu_->FindItemAt(point, true), 2);
    menu_->SetItemEnabled(2, false);
    EXPECT_EQ(menu_->FindItemAt(point, true), -1);
}

TEST_F(ObjCommonMenuOVTest, CastAnchorOffsets) {
    const float size[2] = {40.0f, 20.0f};
    const std::array<float, 2> expected[] = {{0, 0},   {0, 10},   {0, 20},   {-20, 0}, {-20, 10},
                                             {-20, 20}, {-40, 0}, {-40, 10}, {-40, 20}, {0, 0}};
    for (int32_t kind = 0; kind < 10; ++kind) EXPECT_EQ(ObjCommonMenuOV::GetCastAnchorOffset(size, kind), expected[kind]) << kind;
}

// A 40 x 20 cast at (100, 50): its screen rectangle's top-left corner lies half its size to
// the left and above; a handle without a cast has no offset.
TEST_F(ObjCommonMenuOVTest, CastOriginOffsetIsTheRectangleCornerFromTheWorldPosition) {
    layout_writer::CastModel box = Orvanite::test::ImageCast("box", 1, 40, 20, 4);
    box.transform2D.x = 100;
    box.transform2D.y = 50;
    std::vector<uint8_t> file = layout_writer::WriteLayout(Orvanite::test::OneLayer({box}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    Orvanite::Layer& layer = *project->GetScenes()[0]->FindLayer("ui");
    layer.Update(0.0f);
    EXPECT_EQ(ObjCommonMenuOV::GetCastOriginOffset(OrvaniteCastRef(layer.FindCast("box"))),
              (std::array<float, 2>{-20.0f, 10.0f}));
    EXPECT_EQ(ObjCommonMenuOV::GetCastOriginOffset(OrvaniteCastRef()), (std::array<float, 2>{0.0f, 0.0f}));
}

TEST_F(ObjCommonMenuOVTest, HeldArrowsPassTheThrottleOnceEveryEightFramesThenSettle) {
    std::vector<int> accepted;
    menu_->movedByRepeat = false;
    EXPECT_TRUE(menu_->AcceptRepeatMove());
    menu_->movedByRepeat = true;
    input_.hold = button::kRight;  // held, neither pressed nor repeating: no navigation
    for (int frame = 1; frame <= 20; ++frame) {
        Frame();
        if (menu_->AcceptRepeatMove()) accepted.push_back(frame);
    }
    EXPECT_EQ(accepted, (std::vector<int>{9, 17}));
    menu_->log.clear();
    input_.Release();
    Frame();
    EXPECT_EQ(menu_->log.back(), "settled 0");
}

}  // namespace
}  // namespace app::ui
