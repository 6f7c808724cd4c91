#include "src/ui/popup/obj_popup.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/run/framework_services.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A game whose input manager binds the pop-ups' actions to two keys; the pop-ups run without
// a layout, so their animations count as ended at once.
class PopupWorld : public rk::ui::test::UiGameWorld {
public:
    static constexpr uint32_t kKeyAdvance = rk::ui::test::kKeyEnter;
    static constexpr uint32_t kKeyBack = rk::ui::test::kKeyA;

protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        devices_.keyboard = &keys_;
        rk::fw::GetFrameworkServices().input = &devices_;
        auto* map = new (&heap_) InputActionMap(&heap_);
        map->BindAction("MenuAdvance", kKeyAdvance, 2);
        map->BindAction("MenuBack", kKeyBack, 2);
        input_ = static_cast<rk::game::InputManager*>(
            rk::game::GameServiceClass::Instantiate(rk::game::InputManager::GetStaticClass(), &heap_));
        ASSERT_NE(input_, nullptr);
        input_->SetInputMaps({1, 1, map});
        game_->AddService(input_);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(input_);
        rk::fw::GetFrameworkServices().input = nullptr;
        UiGameWorld::TearDown();
    }
    void Frame(rk::game::GameObject* object) {
        input_->Update(kFrame, false);
        object->Update(rk::game::StepTiming{kFrame}, 1);
    }
    void Key(uint32_t code, bool down) { keys_.values[code] = down ? 1.0f : 0.0f; }

    rk::ui::test::FakeKeys keys_;
    rk::ui::test::FakeKeyboardDevices devices_;
    rk::game::InputManager* input_ = nullptr;
};

class ObjPopupTest : public PopupWorld, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ObjPopupTest, EitherActionClosesItOnce) {
    auto* popup = static_cast<ObjPopup*>(ObjPopup::Create(&heap_));
    popup->SetInputSlot(0);
    game_->AddGameObject(popup);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->GetProjectName(), "ui_int_window01_popup");
    Frame(popup);
    EXPECT_FALSE(popup->IsDecided());
    Key(GetParam(), true);
    Frame(popup);
    EXPECT_TRUE(popup->IsDecided());
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(popup->IsKilled());
}

INSTANTIATE_TEST_SUITE_P(Keys, ObjPopupTest, ::testing::Values(PopupWorld::kKeyAdvance, PopupWorld::kKeyBack));

class ObjPopupScrollTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        popup_ = static_cast<ObjPopupScroll*>(ObjPopupScroll::Create(&heap_));
        game_->AddGameObject(popup_);
    }
    void Frame() { popup_->Update(rk::game::StepTiming{kFrame}, 0); }
    void Open() {
        popup_->Request(ObjPopupScroll::kRequestStart);
        Frame();
        Frame();
        ASSERT_EQ(popup_->GetPhase(), ObjPopupScroll::Phase::kInput);
    }
    void Action(int32_t slot, uint32_t bits) { popup_->OnAction({nullptr, slot, bits}); }

    ObjPopupScroll* popup_ = nullptr;
};

TEST_F(ObjPopupScrollTest, WaitsForTheStartRequest) {
    Frame();
    EXPECT_EQ(popup_->GetPhase(), ObjPopupScroll::Phase::kIdle);
    Open();
}

TEST_F(ObjPopupScrollTest, ADecideInTheFirstHalfSecondIsIgnored) {
    Open();
    for (int i = 0; i < 29; ++i) Frame();
    Action(4, rk::game::kActionPressed);
    Frame();
    EXPECT_EQ(popup_->GetPhase(), ObjPopupScroll::Phase::kInput);
    Frame();
    Action(5, rk::game::kActionPressed);
    Frame();
    EXPECT_EQ(popup_->GetPhase(), ObjPopupScroll::Phase::kPress);
    Frame();
    Frame();
    EXPECT_TRUE(popup_->IsFinished());
}

TEST_F(ObjPopupScrollTest, ScrollingStopsAtTheEndsWithoutASound) {
    popup_->SetRange(25.0f, 10.0f);
    Open();
    for (int i = 0; i < 4; ++i) {
        popup_->OnAxis({nullptr, 0, 1.0f});
        Frame();
    }
    EXPECT_FLOAT_EQ(popup_->GetPosition(), 25.0f);
    EXPECT_EQ(popup_->GetScrollSoundCount(), 3u);
    for (int i = 0; i < 4; ++i) {
        Action(0, rk::game::kActionRepeat);
        Frame();
    }
    EXPECT_FLOAT_EQ(popup_->GetPosition(), 0.0f);
    EXPECT_EQ(popup_->GetScrollSoundCount(), 6u);
}

TEST_F(ObjPopupScrollTest, AnEmptyRangeHasNothingToScroll) {
    popup_->SetRange(0.0f, 10.0f);
    Open();
    Action(1, rk::game::kActionRepeat);
    Frame();
    EXPECT_FLOAT_EQ(popup_->GetPosition(), 0.0f);
    EXPECT_EQ(popup_->GetScrollSoundCount(), 0u);
}

TEST_F(ObjPopupScrollTest, InputBeforeTheWindowIsOpenIsIgnored) {
    popup_->OnAxis({nullptr, 0, 1.0f});
    Action(4, rk::game::kActionPressed);
    Open();
    Frame();
    EXPECT_FLOAT_EQ(popup_->GetPosition(), 0.0f);
}

}  // namespace
}  // namespace app::ui
