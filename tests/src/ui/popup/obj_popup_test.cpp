#include "src/ui/popup/obj_popup.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/run/framework_services.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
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

// The scrolling pop-up's layout: the window's message and the scroll bar's knob each moved
// by their own 1000-frame pose, the message by one unit a frame, the knob by a tenth.
class ObjPopupScrollLayoutTest : public rk::ui::test::UiObjectWorld {
protected:
    static constexpr float kKnobTravel = 100.0f;
    static constexpr float kMessageTravel = 1000.0f;

    [[nodiscard]] layout_writer::LayoutModel Model() const override {
        layout_writer::LayoutModel model;
        model.projectName = "ui_window03_popup";
        layout_writer::SceneModel scene;
        scene.name = "ui_window03_popup";
        scene.width = 320;
        scene.height = 180;
        scene.layers.push_back(Layer("window_popup_bg", 1, "msg", "PRM_pos_1000f_normal", kMessageTravel));
        scene.layers.push_back(Layer("ok_button", 2, "btn", nullptr, 0.0f));
        scene.layers.push_back(Layer("scrollbar", 3, "knob", "PRM_pos_1000f", kKnobTravel));
        model.scenes.push_back(scene);
        return model;
    }

    // A layer of one cast with the pop-up's short animations and, when named, a pose that
    // moves the cast down by `travel` over 1000 frames.
    static layout_writer::LayerModel Layer(const char* name, uint32_t id, const char* cast, const char* pose, float travel) {
        layout_writer::LayerModel layer;
        layer.name = name;
        layer.id = id;
        layer.casts.push_back(Orvanite::test::ImageCast(cast, 1, 40.0f, 10.0f, 0));
        layer.animations = {{"in", 1, 2, 0, {}}, {"loop", 2, 30, 1, {}}, {"out", 3, 2, 0, {}}, {"press", 4, 2, 0, {}}};
        if (pose != nullptr) {
            layer.animations.push_back(
                {pose, 5, 1000, 0, {{1, {Orvanite::test::FloatTrack(1, Orvanite::kInterpolationLinear, {{0, 0.0f}, {1000, travel}})}}}});
        }
        return layer;
    }

    void SetUp() override {
        UiObjectWorld::SetUp();
        popup_ = static_cast<ObjPopupScroll*>(ObjPopupScroll::Create(&heap_));
        popup_->SetProject(resource_);
        popup_->SetRange(25.0f, 10.0f);
        game_->AddGameObject(popup_);
        popup_->Request(ObjPopupScroll::kRequestStart);
        for (int i = 0; i < 8 && popup_->GetPhase() != ObjPopupScroll::Phase::kInput; ++i) Frame();
        ASSERT_EQ(popup_->GetPhase(), ObjPopupScroll::Phase::kInput);
    }

    void Frame() {
        popup_->Update(rk::game::StepTiming{kFrame}, 0);
        if (auto* sprite = static_cast<rk::ui::GOCSprite*>(popup_->GetComponent(rk::ui::GOCSprite::GetStaticClass()))) {
            sprite->Step(kFrame);
        }
    }

    // Where the pose has put a cast of the layer with the given controller id.
    [[nodiscard]] float CastY(uint16_t controller, const char* cast) const {
        auto* sprite = static_cast<rk::ui::GOCSprite*>(popup_->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
        if (sprite == nullptr || sprite->GetLayerController(controller) == nullptr) return -1.0f;
        return sprite->GetLayerController(controller)->FindCastDeep(cast)->GetTransform().position[1];
    }

    ObjPopupScroll* popup_ = nullptr;
};

// The bar shows how far through its range the message is (10 of 25: 0.4 of its travel),
// while the message itself moves by its position in its 1000-frame pose.
TEST_F(ObjPopupScrollLayoutTest, TheBarFollowsTheRangeAndTheMessageItsPosition) {
    constexpr uint16_t kWindow = 0;
    constexpr uint16_t kBar = 2;
    struct Step {
        int scrollsDown;
        float position;
    };
    for (const Step& step : {Step{1, 10.0f}, Step{1, 20.0f}, Step{1, 25.0f}}) {
        for (int i = 0; i < step.scrollsDown; ++i) {
            popup_->OnAxis({nullptr, 0, 1.0f});
            Frame();
        }
        ASSERT_FLOAT_EQ(popup_->GetPosition(), step.position);
        EXPECT_NEAR(CastY(kBar, "knob"), kKnobTravel * step.position / 25.0f, 0.01f) << step.position;
        EXPECT_NEAR(CastY(kWindow, "msg"), kMessageTravel * step.position / 1000.0f, 0.01f) << step.position;
    }
}

}  // namespace
}  // namespace app::ui
