#include "src/ui/outgameobject/obj_footer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "platform/input/dik_key.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/system/input_test_support.h"

namespace app::ui {
namespace {

TEST(ObjFooterLabels, KeysFollowTheGuideNumbering) {
    struct Case {
        int32_t label;
        const char* key;
    };
    for (const Case& c : {Case{0, "operationguide_00"}, Case{18, "operationguide_18"}, Case{19, "operationguide_18_1"},
                          Case{20, "operationguide_19"}, Case{33, "operationguide_32_pad"}, Case{39, "operationguide_38_alt"},
                          Case{41, "operationguide_40"}, Case{42, "operationguide_42"}, Case{48, "operationguide_48"}}) {
        ASSERT_NE(ObjFooter::GetLabelKey(c.label), nullptr) << c.label;
        EXPECT_EQ(std::string(ObjFooter::GetLabelKey(c.label)), c.key) << c.label;
    }
    EXPECT_EQ(ObjFooter::GetLabelKey(-1), nullptr);
    EXPECT_EQ(ObjFooter::GetLabelKey(49), nullptr);
    // No text of a keyboard wording: the plain key; no label: no text.
    EXPECT_EQ(ObjFooter::GetHelpTextKey(19, ObjFooter::kDeviceKeyboard), "operationguide_18_1");
    EXPECT_EQ(ObjFooter::GetHelpTextKey(49, ObjFooter::kDevicePad), "");
}

class ObjFooterTest : public rk::ui::test::UiGameWorld {};

TEST_F(ObjFooterTest, ChangingToTheCurrentLabelRewritesNothing) {
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
    ObjFooter::Labels labels;
    labels.label = 3;
    footer->SetLabels(labels);
    game_->AddGameObject(footer);
    EXPECT_EQ(footer->GetHelpKey(), "operationguide_03");
    EXPECT_EQ(footer->GetTextWriteCount(), 1u);

    MsgFooterChangeTextLabel same({3, false});
    EXPECT_TRUE(footer->DispatchMessage(same));
    EXPECT_EQ(footer->GetTextWriteCount(), 1u);
    EXPECT_TRUE(footer->IsDeviceFollow());

    MsgFooterChangeTextLabel other({42, false});
    footer->DispatchMessage(other);
    EXPECT_EQ(footer->GetHelpKey(), "operationguide_42");
    EXPECT_FALSE(footer->IsDeviceFollow());
    // Not following the device: a device change leaves the text.
    app::input::MsgChangeLastInputDevice keyboard(1);
    footer->DispatchMessage(keyboard);
    EXPECT_EQ(footer->GetTextWriteCount(), 2u);

    MsgFooterChangeTextLabel none({ObjFooter::kNoLabel, true});
    footer->DispatchMessage(none);
    EXPECT_EQ(footer->GetLabel(), ObjFooter::kNoLabel);
    EXPECT_EQ(footer->GetTextWriteCount(), 2u);
}

// A screen that takes the footer's buttons it knows and declines the others.
class Receiver final : public ObjFooterTouchListener {
public:
    explicit Receiver(std::vector<uint32_t> known) : known_(std::move(known)) {}
    bool OnFooterButton(uint32_t button) override {
        heard.push_back(button);
        for (uint32_t code : known_) {
            if (code == button) return true;
        }
        return false;
    }
    std::vector<uint32_t> heard;

private:
    std::vector<uint32_t> known_;
};

class ObjFooterTouchTest : public ObjFooterTest {
protected:
    ObjFooter* AddFooter(int32_t label) {
        auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
        ObjFooter::Labels labels;
        labels.label = label;
        footer->SetLabels(labels);
        game_->AddGameObject(footer);
        return footer;
    }
    // A tap on a shape of the button's code, as the collision world reports it.
    static void Tap(ObjFooter* footer, uint32_t code) {
        rk::ui::PolygonShape shape(nullptr, 0);
        shape.SetKindId(code);
        rk::ui::UIPointerMessage tap(rk::ui::UIPointerMessage::kTapped, shape);
        EXPECT_TRUE(footer->DispatchMessage(tap));
    }
    void Keys(std::initializer_list<uint8_t> keys) {
        input_.hid.backend.ReleaseAllKeys();
        for (uint8_t key : keys) input_.hid.backend.SetKey(key, true);
        input_.Frame();
    }

    // One pad plugged in: the device in use is the pad until a key is pressed.
    ::test::AppInputFixture input_{"", 1};
};

// The receiver hears a tapped button first; what it declines, or any tap while no receiver
// is registered, is pressed on the input layer for the next frame.
TEST_F(ObjFooterTouchTest, TheReceiverHearsATapFirstAndTheInputLayerGetsWhatItDeclines) {
    ObjFooter* footer = AddFooter(0);
    Receiver screen({1});
    RegisterFooterTouchListener(game_, &screen);
    ASSERT_EQ(footer->GetReceiver(), &screen);

    Tap(footer, 1);
    input_.Frame();
    EXPECT_EQ(screen.heard, std::vector<uint32_t>{1});
    EXPECT_EQ(Input::GetHold(0) & Input::button::kDecide, 0u) << "taken by the screen";

    Tap(footer, 0);
    input_.Frame();
    EXPECT_EQ(screen.heard, (std::vector<uint32_t>{1, 0}));
    EXPECT_NE(Input::GetHold(0) & Input::button::kCancel, 0u) << "declined: pressed as the back key";

    // Another listener's removal leaves this one; its own drops it.
    Receiver other({});
    UnregisterFooterTouchListener(game_, &other);
    EXPECT_EQ(footer->GetReceiver(), &screen);
    UnregisterFooterTouchListener(game_, &screen);
    EXPECT_EQ(footer->GetReceiver(), nullptr);
    Tap(footer, 1);
    input_.Frame();
    EXPECT_EQ(screen.heard.size(), 2u);
    EXPECT_NE(Input::GetHold(0) & Input::button::kDecide, 0u);
}

// The buttons a guide names are the input layer's keys while it shows: V for the voice
// button of label 4, not under label 13, which names only decide and back; none once the
// footer is gone.
TEST_F(ObjFooterTouchTest, TheGuidesButtonsAreKeysWhileItShows) {
    ObjFooter* footer = AddFooter(4);
    Keys({platform::input::dik::kV});
    EXPECT_EQ(Input::GetHold(0), Input::button::kFaceTop);

    MsgFooterChangeTextLabel fewer({13, true});
    footer->DispatchMessage(fewer);
    Keys({platform::input::dik::kV});
    EXPECT_EQ(Input::GetHold(0), 0u);

    MsgFooterChangeTextLabel again({4, true});
    footer->DispatchMessage(again);
    footer->Kill();
    game_->RemoveKilledObjects();
    Keys({platform::input::dik::kV});
    EXPECT_EQ(Input::GetHold(0), 0u);
}

// A footer with a collider, so that it makes (and remakes) its touch shapes.
class ObjFooterDeviceTest : public ObjFooterTouchTest {
protected:
    void SetUp() override {
        ObjFooterTouchTest::SetUp();
        collision_ = static_cast<rk::ui::UICollisionWorld*>(
            rk::game::GameServiceClass::Instantiate(rk::ui::UICollisionWorld::GetStaticClass(), &heap_));
        ASSERT_NE(collision_, nullptr);
        game_->AddService(collision_);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(collision_);
        ObjFooterTouchTest::TearDown();
    }
    ObjFooter* AddFooter(const ObjFooter::Labels& labels) {
        auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(&heap_));
        footer->SetLabels(labels);
        game_->AddGameObject(footer);
        footer->UpdateColliders();
        return footer;
    }

    rk::ui::UICollisionWorld* collision_ = nullptr;
};

// The input layer tells the footer when the keyboard or a pad takes over: a footer that
// follows the device words its guide anew and, unless the screen keeps them, remakes the
// shapes over the names; one that does not follow leaves both.
TEST_F(ObjFooterDeviceTest, TheInputLayersDeviceChangeRewordsTheGuide) {
    struct Case {
        const char* name;
        uint8_t deviceFollow;
        uint8_t keepShapes;
        uint32_t writes;
        bool rebuilds;
    };
    const Case cases[] = {
        {"following", 1, 0, 2, true},
        {"following, shapes kept", 1, 1, 2, false},
        {"not following", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys({});
        ObjFooter::Labels labels;
        labels.label = 0;
        labels.deviceFollow = c.deviceFollow;
        labels.keepShapes = c.keepShapes;
        ObjFooter* footer = AddFooter(labels);
        ASSERT_EQ(footer->GetTextWriteCount(), 1u);
        ASSERT_FALSE(footer->IsRebuildingShapes());

        Keys({platform::input::dik::kDown});
        EXPECT_EQ(footer->GetTextWriteCount(), c.writes);
        EXPECT_EQ(footer->IsRebuildingShapes(), c.rebuilds);
        Keys({platform::input::dik::kUp});
        EXPECT_EQ(footer->GetTextWriteCount(), c.writes) << "no change, nothing told";

        footer->Kill();
        game_->RemoveKilledObjects();
        // Back on the pad: the footer is gone and must not be told.
        Keys({});
        input_.Pf().SetLastInputDevice(0);
        ASSERT_FALSE(Input::GetLastInputDevice());
    }
}

// Only the menus' player moves the guide.
TEST_F(ObjFooterDeviceTest, AnotherPlayersDeviceChangeLeavesTheGuide) {
    ObjFooter::Labels labels;
    labels.label = 0;
    ObjFooter* footer = AddFooter(labels);
    footer->OnInputEvent({0, 1, 1});
    EXPECT_EQ(footer->GetTextWriteCount(), 1u);
    EXPECT_FALSE(footer->IsRebuildingShapes());
    footer->OnInputEvent({0, 1, 0});
    EXPECT_EQ(footer->GetTextWriteCount(), 2u);
    EXPECT_TRUE(footer->IsRebuildingShapes());
}

}  // namespace
}  // namespace app::ui
