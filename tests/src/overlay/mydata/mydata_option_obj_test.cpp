// The options screen under the pointer: the tab plate, the arrows, the current tab's rows and
// OK, the bars set and dragged where the pointer is, and the pop-up's buttons and dimmer; the
// footer's guide on the tab row and in a list.
#include "src/overlay/mydata/mydata_option_obj.h"

#include <gtest/gtest.h>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_option_input_device_tab.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/menu_selection_state.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using Message = rk::ui::UIPointerMessage;
using namespace MydataOptionTab;
using Obj = MydataOptionObj;

class MemoryAudio final : public AudioSettings {
public:
    [[nodiscard]] Platform::AudioConfig Read() const override { return kept; }
    bool Write(const Platform::AudioConfig& config) override {
        kept = config;
        return true;
    }
    void Apply(uint32_t, float) override {}
    Platform::AudioConfig kept;
};

class MemoryMouse final : public MouseSettings {
public:
    bool Read(Platform::InputConfig* record) const override {
        *record = kept;
        return true;
    }
    bool Write(const Platform::InputConfig& record) override {
        kept = record;
        return true;
    }
    Platform::InputConfig kept;
};

class MemoryDisplay final : public DisplaySettings {
public:
    [[nodiscard]] Platform::GraphicsConfig Read() const override { return {}; }
    bool Write(const Platform::GraphicsConfig&) override { return true; }
    bool WriteDefaults() override { return true; }
    void Apply(const Platform::GraphicsConfig&) override {}
    bool ReadWindow(DisplayWindowState*) const override { return false; }
};

class FixedPointer final : public OptionPointerSource {
public:
    [[nodiscard]] PointerSample Read() const override { return sample; }
    PointerSample sample;
};

// The layout's x of the middle of bar segment n (level n + 1), across the layout.
float SegmentMiddle(int32_t segment) { return (596.0f + 50.0f * static_cast<float>(segment)) / 1280.0f; }

class OptionPointerTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
        mouse_.kept.mouse[0] = 0.5f;
        screen_ = static_cast<Obj*>(Obj::Create(&heap_));
        screen_->SetSaveRecord(&record_);
        screen_->SetAudioSettings(&audio_);
        screen_->SetMouseSettings(&mouse_);
        screen_->SetDisplaySettings(&display_);
        screen_->SetPointerSource(&pointer_);
        game_->AddGameObject(screen_);
        screen_->Step(0, 0);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }

    [[nodiscard]] uint32_t Item(int32_t kind, int32_t index, int32_t tab = -1, int32_t row = -1) const {
        const int32_t id = screen_->FindPointerItem(kind, index, tab, row);
        EXPECT_GE(id, 0) << "no pointer item " << kind << "/" << index;
        return static_cast<uint32_t>(id);
    }
    void Enter(uint32_t item) { screen_->HandlePointer(Message::kEntered, item); }
    void Tap(uint32_t item) {
        screen_->HandlePointer(Message::kEntered, item);
        screen_->HandlePointer(Message::kTapped, item);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) screen_->Step(0, 0);
    }
    void WaitForPopup() {
        for (int i = 0; i < 120 && screen_->GetPopup().IsOpen(); ++i) screen_->Step(0, 0);
        ASSERT_FALSE(screen_->GetPopup().IsOpen());
    }

    MainMenuSeq* sequence_ = nullptr;
    SaveMainBlock record_{};
    MemoryAudio audio_;
    MemoryMouse mouse_;
    MemoryDisplay display_;
    FixedPointer pointer_;
    Obj* screen_ = nullptr;
};

TEST_F(OptionPointerTest, TheScreenHasItsHeaderAndTheFooterFollowsTheList) {
    const UIIndex* header = screen_->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetMainIndex(), Obj::kHeaderMain);
    EXPECT_EQ(screen_->GetFooterLabel(), Obj::kFooterTabRow);
    screen_->Step(1u << menu_action::kAdvance, 0);
    ASSERT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetFooterLabel(), Obj::kFooterList);
    screen_->Step(1u << menu_action::kBack, 0);
    ASSERT_TRUE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetFooterLabel(), Obj::kFooterTabRow);
}

// Moving onto a row from the tab row enters the list there; a tap on OK with nothing changed
// says so. Another tab's rows and OK take nothing.
TEST_F(OptionPointerTest, TheRowsOfTheCurrentTabTakeThePointer) {
    Enter(Item(Obj::kPointerTabItem, 3, kTabGraphic));
    EXPECT_TRUE(screen_->GetState().tabRow) << "the display tab is not shown";
    Enter(Item(Obj::kPointerTabItem, 3, kTabKihon));
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetState().cursor, 3);
    EXPECT_EQ(screen_->GetFooterLabel(), Obj::kFooterList);
    const uint32_t cursorCues = screen_->GetSounds().cursor;
    Enter(Item(Obj::kPointerTabItem, 3, kTabKihon));
    EXPECT_EQ(screen_->GetSounds().cursor, cursorCues) << "resting on the cursor row moves nothing";
    const int32_t ok = screen_->GetCurrentTab().GetOkItem();
    Tap(Item(Obj::kPointerTabItem, ok, kTabKihon));
    EXPECT_EQ(screen_->GetState().cursor, ok);
    Frames(1);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kPopupNothingChanged);
}

// On the tab row the arrows beside the plate switch tabs (round both ways); in a list only
// the cursor row's arrows take the pointer and step its value.
TEST_F(OptionPointerTest, TheArrowsSwitchTabsOnTheTabRowAndStepTheCursorRowInAList) {
    const uint32_t left = Item(Obj::kPointerArrow, 0);
    const uint32_t right = Item(Obj::kPointerArrow, 1);
    Tap(left);
    EXPECT_EQ(screen_->GetCurrentTab().GetKind(), kTabAudio) << "left from the first tab wraps to the last";
    Tap(right);
    Tap(right);
    EXPECT_EQ(screen_->GetCurrentTab().GetKind(), kTabGraphic);
    Tap(left);
    ASSERT_EQ(screen_->GetCurrentTab().GetKind(), kTabKihon);

    Enter(Item(Obj::kPointerTabItem, 1, kTabKihon));
    ASSERT_EQ(screen_->GetState().cursor, 1);
    const int32_t before = screen_->GetCurrentTab().GetRow(1).value;
    Tap(Item(Obj::kPointerArrow, 0, kTabKihon, 2));
    Tap(right);
    EXPECT_EQ(screen_->GetCurrentTab().GetKind(), kTabKihon) << "the tab row's arrows are not shown in a list";
    EXPECT_EQ(screen_->GetCurrentTab().GetRow(1).value, before) << "another row's arrows are not shown";
    EXPECT_FALSE(screen_->GetState().unsavedChanges);
    Frames(1);
    Tap(Item(Obj::kPointerArrow, 1, kTabKihon, 1));
    EXPECT_NE(screen_->GetCurrentTab().GetRow(1).value, before);
    EXPECT_TRUE(screen_->GetState().unsavedChanges);
}

// Moving onto the plate from a list is back: straight to the tab row when nothing changed,
// through the question when something did.
TEST_F(OptionPointerTest, ThePlateLeavesTheList) {
    const uint32_t plate = Item(Obj::kPointerHeader, 0);
    Enter(Item(Obj::kPointerTabItem, 0, kTabKihon));
    ASSERT_FALSE(screen_->GetState().tabRow);
    Enter(plate);
    EXPECT_TRUE(screen_->GetState().tabRow);

    Enter(Item(Obj::kPointerTabItem, 0, kTabKihon));
    Frames(1);
    Tap(Item(Obj::kPointerArrow, 1, kTabKihon, 0));
    ASSERT_TRUE(screen_->GetState().unsavedChanges);
    Enter(plate);
    Frames(1);
    EXPECT_FALSE(screen_->GetState().tabRow);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kPopupDiscard);
}

// Over a pop-up only its parts take the pointer: a button moves the cursor and, tapped,
// answers; the dimmer round the window cancels once the pointer has come onto it.
TEST_F(OptionPointerTest, ThePopupsButtonsAnswerAndTheDimmerCancels) {
    Enter(Item(Obj::kPointerTabItem, 0, kTabKihon));
    Frames(1);
    Tap(Item(Obj::kPointerArrow, 1, kTabKihon, 0));
    Enter(Item(Obj::kPointerHeader, 0));
    Frames(1);
    ASSERT_EQ(screen_->GetPopup().GetKind(), kPopupDiscard);
    Enter(Item(Obj::kPointerTabItem, 2, kTabKihon));
    EXPECT_EQ(screen_->GetState().cursor, 0) << "the list under the pop-up takes nothing";
    Enter(Item(Obj::kPointerPopup, Obj::kPopupOk));
    EXPECT_EQ(screen_->GetPopup().GetAnswer(), MydataOption_Popup::kButtonNo) << "a question has no OK";
    screen_->HandlePointer(Message::kTapped, Item(Obj::kPointerPopup, Obj::kPopupDimmer));
    Frames(1);
    EXPECT_TRUE(screen_->GetPopup().IsOpen()) << "a tap on the dimmer the pointer never came onto";
    Enter(Item(Obj::kPointerPopup, Obj::kPopupYes));
    EXPECT_EQ(screen_->GetPopup().GetAnswer(), MydataOption_Popup::kButtonYes);
    Enter(Item(Obj::kPointerPopup, Obj::kPopupDimmer));
    screen_->HandlePointer(Message::kTapped, Item(Obj::kPointerPopup, Obj::kPopupDimmer));
    WaitForPopup();
    EXPECT_FALSE(screen_->GetState().tabRow) << "cancelled: the changes stay";
    EXPECT_TRUE(screen_->GetState().unsavedChanges);

    Enter(Item(Obj::kPointerHeader, 0));
    Frames(1);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    Tap(Item(Obj::kPointerPopup, Obj::kPopupYes));
    WaitForPopup();
    Frames(1);
    EXPECT_TRUE(screen_->GetState().tabRow) << "yes drops the changes";
    EXPECT_FALSE(screen_->GetState().unsavedChanges);
}

// The mouse tab's bars: a tap sets the level under the pointer, a drag follows it only while
// the button is held.
TEST_F(OptionPointerTest, TheBarsAreSetAndDraggedWhereThePointerIs) {
    for (int i = 0; i < 2; ++i) Tap(Item(Obj::kPointerArrow, 1));
    ASSERT_EQ(screen_->GetCurrentTab().GetKind(), kTabDevice);
    const auto& device = static_cast<const MydataOption_InputDeviceTab&>(screen_->GetCurrentTab());
    const uint32_t movement = Item(Obj::kPointerTabItem, MydataOption_InputDeviceTab::kMovementRow, kTabDevice);
    pointer_.sample = {SegmentMiddle(2), false};
    Tap(movement);
    EXPECT_EQ(device.GetRow(0).value, 13);
    EXPECT_FLOAT_EQ(device.GetWorkingRecord().mouse[0], 3.0f / 9.0f);
    EXPECT_TRUE(screen_->GetState().unsavedChanges);
    pointer_.sample = {SegmentMiddle(6), false};
    Frames(1);
    EXPECT_EQ(device.GetRow(0).value, 13) << "no drag without the button";
    pointer_.sample = {SegmentMiddle(6), true};
    Frames(1);
    EXPECT_EQ(device.GetRow(0).value, 17);
    screen_->HandlePointer(Message::kLeft, movement);
    pointer_.sample = {SegmentMiddle(8), true};
    Frames(1);
    EXPECT_EQ(device.GetRow(0).value, 17) << "the pointer has left the bar";
    EXPECT_EQ(screen_->FindPointerItem(Obj::kPointerArrow, 0, kTabDevice, 0), -1) << "the bars have no arrows";
}

// On the colour tab with the filter off, the rows after the switch do not apply: the pointer
// resting on one keeps the cursor there instead of sending it on to OK, until it leaves.
TEST_F(OptionPointerTest, OnTheColourTabADimmedRowKeepsTheCursorUnderThePointer) {
    for (int i = 0; i < 6; ++i) Tap(Item(Obj::kPointerArrow, 1));
    ASSERT_EQ(screen_->GetCurrentTab().GetKind(), kTabColor);
    screen_->HandlePointer(Message::kLeft, Item(Obj::kPointerArrow, 1));
    const uint32_t strength = Item(Obj::kPointerTabItem, 2, kTabColor);
    EXPECT_FALSE(screen_->IsPointerOverItem());
    Enter(strength);
    EXPECT_TRUE(screen_->IsPointerOverItem());
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetState().cursor, 2);
    screen_->HandlePointer(Message::kLeft, strength);
    EXPECT_FALSE(screen_->IsPointerOverItem());
    EXPECT_EQ(screen_->GetState().pointedItem, -1);
}

// The reset key inside a list asks first; yes puts the tab's settings back to their defaults
// and keeps them, no leaves them. On the tab row it does nothing.
TEST_F(OptionPointerTest, TheResetKeyAsksThenPutsTheTabsDefaultsBack) {
    for (int i = 0; i < 2; ++i) Tap(Item(Obj::kPointerArrow, 1));
    ASSERT_EQ(screen_->GetCurrentTab().GetKind(), kTabDevice);
    mouse_.kept.mouse[0] = 0.0f;
    screen_->Step(1u << Obj::kSlotReset, 0);
    EXPECT_FALSE(screen_->GetPopup().IsOpen()) << "not on the tab row";
    screen_->Step(1u << menu_action::kAdvance, 0);
    ASSERT_FALSE(screen_->GetState().tabRow);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        screen_->Step(1u << Obj::kSlotReset, 0);
        ASSERT_TRUE(screen_->GetPopup().IsOpen());
        ASSERT_EQ(screen_->GetPopup().GetKind(), kPopupReset);
        Tap(Item(Obj::kPointerPopup, yes ? Obj::kPopupYes : Obj::kPopupNo));
        if (yes) {
            // The defaults are kept at once; the saving message, then "saved", follow.
            for (int i = 0; i < 120 && screen_->GetPopup().GetKind() != kPopupSaved; ++i) Frames(1);
            ASSERT_EQ(screen_->GetPopup().GetKind(), kPopupSaved);
            Tap(Item(Obj::kPointerPopup, Obj::kPopupOk));
        }
        WaitForPopup();
        EXPECT_FLOAT_EQ(mouse_.kept.mouse[0], yes ? 0.5f : 0.0f);
    }
}

TEST_F(OptionPointerTest, OnlyTheKeyCellsThatCanTakeAKeyTakeThePointer) {
    for (int i = 0; i < 4; ++i) Tap(Item(Obj::kPointerArrow, 1));
    ASSERT_EQ(screen_->GetCurrentTab().GetKind(), kTabControllerPc);
    Enter(Item(Obj::kPointerTabItem, 0, kTabControllerPc));
    ASSERT_FALSE(screen_->GetState().tabRow);
    const bool custom = screen_->GetCurrentTab().TakesPointerOn(3);
    Enter(Item(Obj::kPointerTabItem, 1, kTabControllerPc));
    EXPECT_EQ(screen_->GetState().cursor, 0) << "the first two cells never take a key";
    Enter(Item(Obj::kPointerTabItem, 3, kTabControllerPc));
    EXPECT_EQ(screen_->GetState().cursor, custom ? 3 : 0);
}

}  // namespace
}  // namespace app::ui
