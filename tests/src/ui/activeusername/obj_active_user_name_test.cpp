// The active user's name apart from its layout: the change action, the user picker's states
// and the refresh after another user signed in, with the messages to the screens.
#include "src/ui/activeusername/obj_active_user_name.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/game/goc_input.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/run/framework_services.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

class FakePicker final : public ActiveUserPicker {
public:
    bool Open() override {
        ++opened;
        return available;
    }
    [[nodiscard]] uint32_t GetState() const override { return state; }
    [[nodiscard]] uint64_t GetCurrentUserId() const override { return user; }
    bool available = true;
    uint32_t state = kRunning;
    uint64_t user = 7;
    int opened = 0;
};

// A screen on the layer the name tells to ignore input.
class ScreenRecorder final : public rk::game::GameObject {
public:
    explicit ScreenRecorder(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
        SetLayer(ObjActiveUserName::kScreenLayer);
    }
    bool DispatchMessage(rk::fnd::Message& message) override {
        if (message.GetId() == MsgActiveUserNameExcludeReceiver::kId) {
            excludes.push_back(static_cast<const MsgActiveUserNameExcludeReceiver&>(message).flag);
            return true;
        }
        return rk::game::GameObject::DispatchMessage(message);
    }
    std::vector<uint8_t> excludes;
};

class ObjActiveUserNameTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        if (HasFatalFailure()) return;
        screen_ = new (&heap_) ScreenRecorder(&heap_);
        game_->AddGameObject(screen_);
        name_ = static_cast<ObjActiveUserName*>(ObjActiveUserName::Create(&heap_));
        name_->SetPicker(&picker_);
        game_->AddGameObject(name_);
        name_->SetDisplay(true);
    }
    void TearDown() override {
        ColorUniversalManager::Destroy();
        GameState::Reset();
        UiGameWorld::TearDown();
    }
    // Presses the change action and steps until the picker runs.
    void OpenPicker() {
        name_->TakeInput(true, false);
        name_->Step();
        name_->Step();
    }

    FakePicker picker_;
    ScreenRecorder* screen_ = nullptr;
    ObjActiveUserName* name_ = nullptr;
};

TEST_F(ObjActiveUserNameTest, TheChangeActionOpensThePickerAndTheScreensIgnoreInput) {
    OpenPicker();
    EXPECT_EQ(picker_.opened, 1);
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kPickerRunning);
    EXPECT_EQ(screen_->excludes, std::vector<uint8_t>{1});
    name_->Step();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kPickerRunning) << "the picker still runs";
}

// A press while another menu action is active, a hidden name and an excluded name leave the
// picker closed; the excluded name keeps the request until it is allowed again.
TEST_F(ObjActiveUserNameTest, ThePressCountsOnlyAloneOnAShownIncludedName) {
    name_->TakeInput(true, true);
    EXPECT_EQ(name_->GetPendingRequest(), ObjActiveUserName::kNoRequest);
    name_->SetDisplay(false);
    name_->TakeInput(true, false);
    EXPECT_EQ(name_->GetPendingRequest(), ObjActiveUserName::kNoRequest);
    name_->SetDisplay(true);

    MsgActiveUserNameExcludeThis exclude(true);
    name_->DispatchMessage(exclude);
    name_->TakeInput(true, false);
    EXPECT_EQ(name_->GetPendingRequest(), ObjActiveUserName::kNoRequest);
    name_->SetChangeButton(true);
    EXPECT_TRUE(name_->IsChangeButtonShown());
    EXPECT_TRUE(name_->IsExcluded());

    MsgActiveUserNameExcludeThis include(false);
    name_->DispatchMessage(include);
    OpenPicker();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kPickerRunning);
}

struct PickerEnd {
    const char* name;
    uint32_t pickerState;
    uint64_t userAfter;
    uint32_t expectedState;
};

// Cancelling (picker states 0, 3, 4) or choosing the same user ends at once and lets the
// screens take input again; another user waits for the sign-in event.
TEST_F(ObjActiveUserNameTest, ThePickersEndDecidesWhatFollows) {
    const PickerEnd cases[] = {
        {"cancelled", 0, 7, ObjActiveUserName::kIdle},
        {"closed", 3, 7, ObjActiveUserName::kIdle},
        {"failed", 4, 9, ObjActiveUserName::kIdle},
        {"the same user chosen", 2, 7, ObjActiveUserName::kIdle},
        {"another user chosen", 2, 9, ObjActiveUserName::kIdle},
    };
    for (const PickerEnd& test : cases) {
        SCOPED_TRACE(test.name);
        screen_->excludes.clear();
        picker_.state = ActiveUserPicker::kRunning;
        picker_.user = 7;
        OpenPicker();
        picker_.state = test.pickerState;
        picker_.user = test.userAfter;
        name_->Step();
        name_->Step();
        EXPECT_EQ(name_->GetState(), test.expectedState);
        const bool changed = test.pickerState == 2 && test.userAfter != 7;
        // Another user keeps the screens waiting until the refresh has run.
        EXPECT_EQ(screen_->excludes, changed ? std::vector<uint8_t>{1} : std::vector<uint8_t>({1, 0}));
    }
}

TEST_F(ObjActiveUserNameTest, WithoutAPickerThePressIsDropped) {
    picker_.available = false;
    OpenPicker();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kIdle);
    EXPECT_TRUE(screen_->excludes.empty());
}

// After another user signed in the name hides, takes that user's colour filter settings
// (strength 0 meaning full), shows as it did before, and only then lets the screens go on.
TEST_F(ObjActiveUserNameTest, AnotherUserSignedInRefreshesTheNameAndTheFilter) {
    ColorUniversalManager* colours = ColorUniversalManager::Create();
    colours->SetOffContext();
    SaveMainBlock* main = GetPrimarySaveMain();
    ASSERT_NE(main, nullptr);
    main->colorFilterOn = 1;
    main->colorFilterType = 3;
    main->colorFilterStrength = 0;
    name_->NotifyActiveUserChanged();
    name_->Step();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kUserChanged);
    name_->Step();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kRefresh);
    EXPECT_FALSE(name_->IsDisplayed());
    name_->Step();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kWaitShown);
    EXPECT_TRUE(name_->IsDisplayed());
    EXPECT_EQ(colours->GetFilterType(), 3u);
    EXPECT_EQ(colours->GetDrawParam().strength, 10);
    EXPECT_TRUE(colours->IsTargetOn(0));
    EXPECT_TRUE(screen_->excludes.empty());
    name_->Step();
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kIdle);
    EXPECT_EQ(screen_->excludes, std::vector<uint8_t>{0});
}

// The name over a screen that takes the menu's decide action, both bound to keys of an input
// manager.
class ObjActiveUserNameInputTest : public rk::ui::test::UiGameWorld {
protected:
    static constexpr uint32_t kKeyAdvance = rk::ui::test::kKeyEnter;
    static constexpr uint32_t kKeyChange = rk::ui::test::kKeyA;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        UiGameWorld::SetUp();
        devices_.keyboard = &keys_;
        rk::fw::GetFrameworkServices().input = &devices_;
        input_ = rk::ui::test::AddKeyboardInput(game_, &heap_,
                                                {{"MenuAdvance", kKeyAdvance}, {"MenuChangeActiveUser", kKeyChange}});
        ASSERT_NE(input_, nullptr);
        // The screen first: the name, bound after it, is handed the input before it.
        screen_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(screen_);
        constexpr const char* kScreenActions[] = {"MenuAdvance"};
        screenInput_ = menu_layers::MakeInput(screen_, kScreenActions, 1, true);
        ASSERT_NE(screenInput_, nullptr);
        name_ = static_cast<ObjActiveUserName*>(ObjActiveUserName::Create(&heap_));
        name_->SetPicker(&picker_);
        game_->AddGameObject(name_);
        name_->SetDisplay(true);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(input_);
        rk::fw::GetFrameworkServices().input = nullptr;
        UiGameWorld::TearDown();
    }
    // One frame: the keys into the actions, then the name's update in the given phase.
    void Frame(std::initializer_list<uint32_t> held, uint32_t phase = 0) {
        keys_.values.clear();
        for (uint32_t key : held) keys_.values[key] = 1.0f;
        input_->Update(kFrame, false);
        name_->Update(rk::game::StepTiming{kFrame}, phase);
    }
    [[nodiscard]] uint8_t ScreenAdvance() const { return screenInput_->GetReceiver()->GetActionValue(0); }

    rk::ui::test::FakeKeys keys_;
    rk::ui::test::FakeKeyboardDevices devices_;
    rk::game::InputManager* input_ = nullptr;
    rk::game::GameObject* screen_ = nullptr;
    rk::game::GOCInput* screenInput_ = nullptr;
    ObjActiveUserName* name_ = nullptr;
    FakePicker picker_;
};

// The name only watches the menu actions: the screen behind it still gets its decide, and a
// change pressed while decide is held is dropped.
TEST_F(ObjActiveUserNameInputTest, TheMenuActionsReachTheScreenBehindTheName) {
    Frame({kKeyAdvance});
    EXPECT_NE(ScreenAdvance() & rk::game::kActionPressed, 0);
    Frame({kKeyAdvance, kKeyChange});
    EXPECT_NE(ScreenAdvance() & rk::game::kActionDown, 0);
    EXPECT_EQ(name_->GetPendingRequest(), ObjActiveUserName::kNoRequest);
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kIdle);
    EXPECT_EQ(picker_.opened, 0);
}

// The name takes its input and steps once a frame, in the first update phase only.
TEST_F(ObjActiveUserNameInputTest, OnlyTheFirstPhaseTakesInputAndSteps) {
    Frame({});
    Frame({kKeyChange}, 2);
    EXPECT_EQ(name_->GetPendingRequest(), ObjActiveUserName::kNoRequest);
    name_->Update(rk::game::StepTiming{kFrame}, 1);
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kIdle);
    Frame({});
    Frame({kKeyChange});
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kOpenPicker);
    name_->Update(rk::game::StepTiming{kFrame}, 1);
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kOpenPicker);
    name_->Update(rk::game::StepTiming{kFrame}, 0);
    EXPECT_EQ(name_->GetState(), ObjActiveUserName::kPickerRunning);
}

}  // namespace
}  // namespace app::ui
